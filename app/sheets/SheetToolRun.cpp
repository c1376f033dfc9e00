/*
 * Plays a list of actions on the panel, frame by frame, and reports what the panel shows. Each
 * turn steps the engine, prints the sign-in state and the lines that changed, then checks whether
 * the pressed action has settled and presses the next. PanelView only reads widgets, taking a
 * line's state from its indicator's colour; Run remembers between frames what it is waiting for. A
 * failure is noted and the remaining actions still run, so the exit code covers the whole list.
 */
#include "app/sheets/SheetToolRun.h"

#include <map>
#include <optional>

#include "app/sheets/SheetPanel.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFind.h"
#include "game/services/sheets/auth/AuthManager.h"
#include "game/services/sheets/ui/Control.h"
#include "game/services/sheets/ui/TSVFileItem.h"
#include "game/services/sheets/ui/TSVFileItemList.h"

namespace sheets_tool {

namespace {

using QEL::GoogleDriveAccess::AuthManager;
using QEL::GoogleDriveAccess::AuthStatus;
using QEL::GoogleDriveAccess::UI::Control;
using QEL::GoogleDriveAccess::UI::TSVFileItem;
using QEL::GoogleDriveAccess::UI::TSVFileItemList;

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// The panel as a person reads it.
class PanelView {
public:
    // The sign-in line: the state, with the seconds left or the reason.
    static std::string AuthLine() {
        auto* status = engine::FindWidget<engine::Text>(kAuthStatus);
        if (status == nullptr) return "auth: (no panel)";
        const std::string& text = status->text();
        const auto firstBreak = text.find('\n');
        const std::string state = text.substr(0, firstBreak);
        if (state == "Authd") {
            // Everything after the first ": " is taken as the seconds: "Authd\nLeft: 3600" reads
            // "auth: Authd, expiring in 3600 s", and a text with no such mark shows "?".
            const auto colon = text.find(": ");
            return "auth: Authd, expiring in " + (colon == std::string::npos ? "?" : text.substr(colon + 2)) +
                   " s";
        }
        if (state == "AuthFailed") {
            // The 8 skipped below is the length of "Reason:" and its line break; a reason over
            // several lines is joined into one.
            const auto reason = text.find("Reason:\n");
            return "auth: AuthFailed, " +
                   (reason == std::string::npos ? "" : OneLine(text.substr(reason + 8)));
        }
        return "auth: " + state;
    }
    // The state of the sign-in alone, to print only when it changes (not every second).
    static std::string AuthState() {
        auto* status = engine::FindWidget<engine::Text>(kAuthStatus);
        if (status == nullptr) return {};
        const std::string& text = status->text();
        // With a reason present the whole text is added, so a new reason counts as a change. A
        // text without one gives only its first line, so a countdown below it changes nothing.
        return text.substr(0, text.find('\n')) + (text.find("Reason:") != std::string::npos ? text : "");
    }

    static std::vector<TSVFileItem*> Lines() {
        std::vector<TSVFileItem*> lines;
        auto* list = engine::FindWidget<TSVFileItemList>(kList);
        if (list == nullptr || !list->anchor) return lines;
        for (engine::Transform* child : list->anchor.Get()->children())
            if (auto* line = child->gameObject().GetComponent<TSVFileItem>()) lines.push_back(line);
        return lines;
    }
    // Colours are compared exactly, and any other tint gives an empty state, which Settled counts
    // as ended but not as success.
    static std::string StateOf(const TSVFileItem& line) {
        const engine::Image* indicator = line.statusIndicator.Get();
        if (indicator == nullptr) return {};
        const engine::Color c = indicator->color();
        if (c == TSVFileItem::ReadyTint) return "Ready";
        if (c == TSVFileItem::WorkingTint) return "Working";
        if (c == TSVFileItem::ErrorTint) return "Error";
        return {};
    }
    static std::string LineText(const TSVFileItem& line) {
        const engine::Text* date = line.lastModifiedDateDisplay.Get();
        const std::string state = StateOf(line);
        return line.internalName + ": " + (state.empty() ? "" : state + ", ") +
               (date ? OneLine(date->text()) : "");
    }
};

class Run {
public:
    Run(const RunOptions& options, const std::function<void(const std::string&)>& say)
        : options_(options), say_(say) {}

    // An action that needs no waiting takes one frame, so two cache clearings are pressed in
    // frames 1 and 2 and the loop leaves in frame 3. A waiting action is first checked one frame
    // after its press, and once it settles the next is pressed in that same frame.
    int Go(const std::function<void()>& beforeFrame) {
        engine::SceneManager::LoadScene(kPanelScene);
        std::size_t next = 0;
        bool waiting = false;
        int frame = 0;
        // Two frames first: the panel's components start, and the list is laid out.
        for (; frame < options_.frames; ++frame) {
            if (beforeFrame) beforeFrame();
            engine::Engine::Current().Step();
            Observe();
            if (frame < 1) continue;
            if (waiting && Settled()) {
                waiting = false;
                ++next;
            }
            if (!waiting) {
                if (next == options_.actions.size()) break;
                waiting = Press(options_.actions[next]);
                if (!waiting) ++next;
            }
        }
        // The index moves on only when an action is done, so one still waited for in the last
        // frame counts as unfinished, while an instant one pressed in that frame does not.
        if (next < options_.actions.size()) {
            say_("the run ended after " + std::to_string(options_.frames) +
                 " frames before every action had settled");
            failed_ = true;
        }
        return failed_ ? 3 : 0;
    }

private:
    void Observe() {
        const std::string state = PanelView::AuthState();
        if (state != lastAuth_) {
            lastAuth_ = state;
            say_(PanelView::AuthLine());
        }
        for (TSVFileItem* line : PanelView::Lines()) {
            std::string text = PanelView::LineText(*line);
            // A line seen for the first time gets an empty entry here, which its text, holding at
            // least a colon, never equals, so it is printed.
            std::string& last = lastLines_[line->internalName];
            if (text != last) {
                last = text;
                say_(text);
            }
        }
    }

    // Presses the action's controls; true when it has to be waited for.
    bool Press(const PanelAction& action) {
        switch (action.kind) {
            case PanelAction::Kind::Auth: {
                Report("Auth", engine::Press(kAuthButton));
                authPressed_ = true;
                return true;
            }
            case PanelAction::Kind::Refresh:
            case PanelAction::Kind::RefreshAll: {
                refreshing_.clear();
                // Names are gathered before the first press and each button is then found by path,
                // so no line pointer is held while the clicks run.
                for (TSVFileItem* line : PanelView::Lines())
                    if (action.kind == PanelAction::Kind::RefreshAll || line->internalName == action.name)
                        refreshing_.push_back(line->internalName);
                if (refreshing_.empty()) {
                    say_(action.kind == PanelAction::Kind::Refresh
                             ? action.name + ": no such line in the panel"
                             : "refresh-all: the panel has no lines");
                    failed_ = true;
                    return false;
                }
                for (const std::string& name : refreshing_)
                    Report("Refresh " + name, engine::Press(RefreshButtonOf(name)));
                return true;
            }
            case PanelAction::Kind::TestLoad: {
                auto* input = engine::FindWidget<engine::InputField>(kTestLoadInput);
                if (input == nullptr || !Report("the test-load field", input->Type(action.name)))
                    return false;
                if (!Report("Test load", engine::Press(kTestLoadButton))) return false;
                auto* control = engine::FindWidget<Control>("SheetPanel");
                // The result is read right after the press, without a wait. A held count of 0
                // still prints "0 rows" and is no failure; the lack of a count is one.
                if (control != nullptr && control->lastTestLoadRows) {
                    say_("test-load " + action.name + ": " + std::to_string(*control->lastTestLoadRows) +
                         " rows");
                } else {
                    say_("test-load " + action.name + ": no table");
                    failed_ = true;
                }
                return false;
            }
            case PanelAction::Kind::ClearCache:
                Report("Clear cache", engine::Press(kClearCacheButton));
                return false;
        }
        return false;
    }

    bool Report(const std::string& what, const engine::UiResult& result) {
        if (!result) {
            say_("could not press " + what + ": " + result.reason);
            failed_ = true;
        }
        return static_cast<bool>(result);
    }

    // Called only while an action is waited for. The first check comes a frame after the press, so
    // a refreshed line must show the working tint by then, or the wait ends on its old colour.
    bool Settled() {
        if (authPressed_) {
            AuthManager* auth = AuthManager::Instance();
            if (auth != nullptr && auth->Status == AuthStatus::Authing) return false;
            authPressed_ = false;
            // Success is judged by the token, not by the status: however the sign-in ended, a
            // valid token passes.
            if (auth == nullptr || !auth->IsTokenValid()) failed_ = true;
            return true;
        }
        if (!refreshing_.empty()) {
            std::map<std::string, std::string> states;
            for (TSVFileItem* line : PanelView::Lines())
                states[line->internalName] = PanelView::StateOf(*line);
            // One working line holds back the whole group. A line gone from the panel reads as an
            // empty state, so it does not hold the wait but fails the check after it.
            for (const std::string& name : refreshing_)
                if (states[name] == "Working") return false;
            for (const std::string& name : refreshing_)
                if (states[name] != "Ready") failed_ = true;
            refreshing_.clear();
        }
        return true;
    }

    const RunOptions& options_;
    const std::function<void(const std::string&)>& say_;
    std::string lastAuth_;
    std::map<std::string, std::string> lastLines_;
    std::vector<std::string> refreshing_;
    bool authPressed_ = false;
    bool failed_ = false;
};

}  // namespace

// Registering comes first because Go loads the scene by name. The frame callback may be empty, but
// the printing one is called without a test, and an empty one would throw.
int RunPanel(const RunOptions& options, const std::function<void(const std::string&)>& say,
             const std::function<void()>& beforeFrame) {
    RegisterPanelScene();
    Run run(options, say);
    return run.Go(beforeFrame);
}

}  // namespace sheets_tool
