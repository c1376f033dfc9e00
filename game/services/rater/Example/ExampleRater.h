#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/services/rater/StandardRaterBase.h"

// The library's sample scene: how a game wires its rater, its window and its triggers. No
// scene of the game holds it.
namespace QEL::Rater::Example {

// The sample's four play counters, in memory only.
struct SessionInfo {
    static inline int Session = 0;
    static inline int GameCounter = 0;
    static inline int GameBalance = 0;
    static inline int WonInARow = 0;
    static void Reset();
};

class RaterExample;

// The sample rater: its handed-over text is not a configuration, so the build's parameters
// apply; the sample counters are its game values and the sample window its window.
class StandardRater : public StandardRaterBase<StandardRater> {
public:
    static constexpr const char* kConfigText = "FIREBASE_CONFIG";
    void Init() override;
    // Sends nothing.
    void ReportToAnalytics(const std::string& category, const std::string& action);
    using RaterBaseCommon::ReportToAnalytics;
};

// The sample window: 2 a high rating, 1 a low one, 0 later; each closes the window.
class RaterWindow : public engine::Behaviour {
public:
    void RateAction(int i);
};

// The sample panel: buttons for the counters, the triggers and a reset, and the rater's state.
class RaterExample : public engine::Behaviour {
public:
    static inline const std::vector<std::string> triggers = {"show_apprater_1", "show_apprater_2"};
    engine::Handle<engine::GameObject> raterWindow;

    // The panel of the run, or none.
    static RaterExample* Instance();
    void Start() override;
    void OnDestroy() override;
    void OnGUI() override;
};

}  // namespace QEL::Rater::Example
