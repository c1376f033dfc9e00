#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sheets_tool {

// What the tool's run presses on its panel, in the order given.
struct PanelAction {
    enum class Kind { Auth, Refresh, RefreshAll, TestLoad, ClearCache };
    Kind kind;
    std::string name;  // the tab of Refresh and TestLoad
};

struct RunOptions {
    std::vector<PanelAction> actions;
    // Frames the run may take at most.
    int frames = 60 * 90;
};

// Loads the panel's scene in the running engine and presses it as a person would, each
// action once the one before has settled: a sign-in has ended, every refreshed line has
// turned green or red. Prints (through `say`) the sign-in state and each line whenever
// they change ("auth: Authd, expiring in 3600 s", "PartsData: Ready, 2026/12/27 17:40:02").
// `beforeFrame` runs before every frame (pacing, or a test's wait for transfers).
// Returns 0 when every action succeeded (every refresh green, the sign-in done, a table
// found), 3 otherwise or when the frames ran out.
int RunPanel(const RunOptions& options, const std::function<void(const std::string&)>& say,
             const std::function<void()>& beforeFrame);

}  // namespace sheets_tool
