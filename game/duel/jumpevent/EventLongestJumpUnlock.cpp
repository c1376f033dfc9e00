// The jump event's door: opening by the time service's time, and the end timer.
#include <optional>

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/data/Prefs.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/core/util/EditorFix.h"
#include "game/core/util/InternetTime.h"
#include "game/core/util/TextIds.h"
#include "game/duel/jumpevent/EventLongestJumpController.h"
#include "game/duel/jumpevent/EventLongestJumpDifficulties.h"

namespace {

constexpr const char* kLog = "[EventLongestJumpController] ";
constexpr float kEndTimerPeriod = 10.0f;
constexpr float kNoResetDatePeriod = 1.0f;

// The weekly reset the profile carries, as the device's local date and time.
std::optional<engine::DateTime> ResetDate() {
    const auto& profile = QEL::Firebase::Prefs::data;
    if (!profile) return std::nullopt;
    return engine::DateTime::Parse(profile->longestJumpResetDate);
}

}  // namespace

void EventLongestJumpController::Awake() {
    engine::Handle<EventLongestJumpController> self(this);
    stateSubscription_ = OnSetEventState.Subscribe(*this, [self](bool open) {
        if (auto* controller = self.Get()) controller->SetEventState(open);
    });
}

void EventLongestJumpController::Start() {
    // Every listener takes the state known so far; a main menu built after a ride finds
    // the event open and asks for no time.
    OnSetEventState.Raise(isUnlocked);
    if (!isUnlocked) RequestInternetTime();
    StartCoroutine(EndTimer());
}

void EventLongestJumpController::OnDestroy() { stateSubscription_.Reset(); }

void EventLongestJumpController::SetEventState(bool open) {
    isUnlocked = open;
    if (auto* button = eventButton.Get()) button->SetInteractable(open);
    if (open)
        if (auto* list = difficultiesController.Get()) list->RefreshDifficulties();
    if (auto* title = eventEndTitle.Get())
        title->Refresh(open ? TextId("event_time_to_finish") : TextId("event_time_to_start"));
}

void EventLongestJumpController::RequestInternetTime() {
    if (getTimeRequested) return;
    getTimeRequested = true;
    engine::Handle<EventLongestJumpController> self(this);
    InternetTime::GetTime([self](engine::DateTime time) { OnTimeReceived(self, time); },
                          [self](std::string error) { OnTimeFailed(self, error); });
}

void EventLongestJumpController::OnTimeReceived(engine::Handle<EventLongestJumpController> self,
                                                engine::DateTime time) {
    if (auto* controller = self.Get()) controller->getTimeRequested = false;
    // Both are wall-clock values of the device's zone; the time service only gates the
    // client, the backend keeps its own rules.
    OnSetEventState.Raise(time > FbRemoteConfig::longestJumpConfig.startDateTime());
}

void EventLongestJumpController::OnTimeFailed(engine::Handle<EventLongestJumpController> self,
                                              const std::string& error) {
    engine::Debug::Log(std::string(kLog) + "no internet time: " + error);
    auto* controller = self.Get();
    if (controller) controller->getTimeRequested = false;
    OnSetEventState.Raise(false);
    if (controller)
        if (auto* button = controller->eventButton.Get()) button->SetInteractable(false);
}

engine::Routine EventLongestJumpController::EndTimer() {
    for (;;) {
        const std::optional<engine::DateTime> reset = ResetDate();
        if (!reset) {
            // Without a reset date there is nothing to count down, and no re-check either.
            co_await engine::WaitForSecondsRealtime{kNoResetDatePeriod};
            continue;
        }
        if (auto* text = textEventEndTime.Get())
            text->SetText(EditorFix::ToDaysTimeString(*reset - engine::DateTime::Now()));
        co_await engine::WaitForSecondsRealtime{kEndTimerPeriod};
        if (!isUnlocked && engine::DateTime::UtcNow() > FbRemoteConfig::longestJumpConfig.startDateTime())
            RequestInternetTime();
    }
}
