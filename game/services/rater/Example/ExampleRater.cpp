/*
 * A sample panel that drives the rating prompt by hand. Its buttons change the session counters,
 * the conditions read those counters through getters, and each trigger gets a button and a line
 * with its current result. RaterExample registers itself and then initialises StandardRater, whose
 * hooks find the panel, and through it the window, at the moment they are called.
 */
#include "game/services/rater/Example/ExampleRater.h"

#include "engine/core/Gui.h"
#include "engine/core/StaticReset.h"
#include "engine/storage/Preferences.h"
#include "game/services/rater/Condition.h"

namespace QEL::Rater::Example {

namespace {

// The inner static registers the reset once, at the first call. The reset clears the counters
// along with the handle, so a new run starts from zero.
engine::Handle<RaterExample>& Panel() {
    static engine::Handle<RaterExample> panel;
    [[maybe_unused]] static const bool registered = engine::RegisterStaticReset([] {
        panel.Reset();
        SessionInfo::Reset();
    });
    return panel;
}

constexpr float kRowHeight = 40.0f;
constexpr float kLabelWidth = 260.0f;
constexpr float kButtonWidth = 200.0f;

// Rows are 40 apart and 36 high, which leaves a gap of 4: row 2 starts at y = 10 + 2 * 40 = 90.
engine::Rect Row(int row, float x, float width) {
    return engine::Rect(x, 10.0f + kRowHeight * static_cast<float>(row), width, kRowHeight - 4.0f);
}

}  // namespace

void SessionInfo::Reset() { Session = GameCounter = GameBalance = WonInARow = 0; }

void StandardRater::Init() {
    SetConfigOverride(kConfigText, "firebase_remote");
    // The getters read the counters at each call, so a press of a button shows in the next
    // evaluation. The two window hooks look the panel up each time and cope with its absence.
    RaterBaseCommon::Init([] { return SessionInfo::Session; }, [] { return SessionInfo::GameCounter; },
                          [] { return SessionInfo::GameBalance; }, [] { return SessionInfo::WonInARow; },
                          [] {
                              RaterExample* panel = RaterExample::Instance();
                              return panel && panel->raterWindow;
                          },
                          [] {
                              RaterExample* panel = RaterExample::Instance();
                              if (panel && panel->raterWindow) panel->raterWindow->SetActive(true);
                          });
    // Looks the rater up when an event is reported instead of capturing this, so the action does
    // nothing once there is no instance.
    SetAnalyticsAction([](const std::string& category, const std::string& action) {
        if (StandardRater* rater = Instance()) rater->ReportToAnalytics(category, action);
    });
}

void StandardRater::ReportToAnalytics(const std::string&, const std::string&) {}

void RaterWindow::RateAction(int i) {
    StandardRater* rater = StandardRater::Instance();
    switch (i) {
        case 2:
            rater->HighAction();
            break;
        case 1:
            rater->LowAction();
            break;
        case 0:
            rater->NoAction();
            break;
        default:
            // An unknown number returns before the window is hidden, so only 0, 1 and 2 close it.
            return;
    }
    gameObject().SetActive(false);
}

RaterExample* RaterExample::Instance() { return Panel().Get(); }

void RaterExample::Start() {
    // Has to precede Init, because the window hooks installed there reach the window through this
    // handle.
    Panel() = engine::Handle<RaterExample>(this);
    StandardRater::Instance()->Init();
}

void RaterExample::OnDestroy() {
    // Clears the handle only when it still refers to this panel, so an older panel that is
    // destroyed late does not unregister its successor.
    if (Panel().Raw() == this) Panel().Reset();
}

void RaterExample::OnGUI() {
    int row = 0;
    if (engine::GUI::Button(Row(row++, 10.0f, kButtonWidth), "Reset")) {
        SessionInfo::Reset();
        // The sample wipes the whole preferences store: a game never ships it.
        engine::Preferences::DeleteAll();
    }
    struct Counter {
        const char* label;
        int value;
    };
    for (const Counter& counter :
         {Counter{"session: ", SessionInfo::Session}, Counter{"gameCounter: ", SessionInfo::GameCounter},
          Counter{"gameBalance: ", SessionInfo::GameBalance}, Counter{"wonInARow: ", SessionInfo::WonInARow}})
        engine::GUI::Box(Row(row++, 10.0f, kLabelWidth), counter.label + ConditionValueText(counter.value));
    if (engine::GUI::Button(Row(row++, 10.0f, kButtonWidth), "Add")) ++SessionInfo::Session;
    if (engine::GUI::Button(Row(row++, 10.0f, kButtonWidth), "Add game win")) {
        ++SessionInfo::GameCounter;
        ++SessionInfo::GameBalance;
        ++SessionInfo::WonInARow;
    }
    if (engine::GUI::Button(Row(row++, 10.0f, kButtonWidth), "Add game lose")) {
        ++SessionInfo::GameCounter;
        // The balance is wins minus losses and may fall below zero, while one loss sets the
        // winning streak back to 0.
        --SessionInfo::GameBalance;
        SessionInfo::WonInARow = 0;
    }
    StandardRater* rater = StandardRater::Instance();
    for (const std::string& trigger : triggers) {
        // The row is not advanced here because the result box beside the button shares it; the box
        // starts at x = 20 + 260 = 280 and moves the row on.
        if (engine::GUI::Button(Row(row, 10.0f, kLabelWidth), "rater trigger: " + trigger))
            rater->Show(trigger);
        engine::GUI::Box(
            Row(row++, 20.0f + kLabelWidth, kLabelWidth * 2.0f),
            "trigger " + trigger + ": " + std::string(NameOf(rater->GetDebugResultForTrigger(trigger))));
    }
    // Uses the first row left free, so the debug text moves down as triggers are added.
    engine::GUI::Box(engine::Rect(10.0f, 10.0f + kRowHeight * static_cast<float>(row), 800.0f, 400.0f),
                     rater->GetDebugString());
}

}  // namespace QEL::Rater::Example
