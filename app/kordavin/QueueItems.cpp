/*
 * Queue items that press a control, press the back key or send the game away for a while. Make
 * checks the text and builds the item, Begin prepares it, and Advance is called until it returns
 * true; Pending words the reason when that never came. Ordinary presses are handed to the engine's
 * ScriptedPresses, whereas the back key and the absence are carried out here.
 */
#include "app/kordavin/QueueItems.h"

#include <charconv>
#include <string>

#include "app/kordavin/PressValue.h"
#include "engine/core/Time.h"
#include "engine/format/DateTime.h"
#include "engine/input/Input.h"
#include "engine/ui/UiFind.h"
#include "game/menus/framework/MenuController.h"
#include "sdk/android/NotificationPlugin.h"

std::unique_ptr<RunnerItem> PressItem::Make(std::string_view value, std::string& reason) {
    if (value.empty()) {
        reason = "--press needs an object path";
        return nullptr;
    }
    // A value after the path sets a dropdown, a slider or an input field.
    if (value.find(':') != std::string_view::npos) return PressValueItem::Make(value, reason);
    return std::make_unique<PressItem>(std::string(value));
}

void PressItem::Begin(RunnerContext& context, bool) {
    // The back key is left out because it is no object path; AdvanceBack handles it.
    if (path_ != kBackKey) context.game.GetSystem<engine::ScriptedPresses>().Add(path_);
}

bool PressItem::Advance(RunnerContext& context) {
    if (path_ == kBackKey) return AdvanceBack(context);
    return context.game.GetSystem<engine::ScriptedPresses>().done();
}

bool PressItem::AdvanceBack(RunnerContext& context) {
    // Once the key is pressed, a stack change ends the item at the next call. Without one, the
    // 60th call after the press ends it, so a back key that nothing answers does not block the
    // queue.
    if (backPressed_) return stackChanged_ || ++framesSinceBack_ >= kBackAnswerFrames;
    if (!context.firstSceneLoaded) return false;
    // Subscribed before the press so that no answer to it can be missed.
    stackChanges_ = MenuController::StackChanged().Subscribe([this] { stackChanged_ = true; });
    engine::InputSimulator::PressBack();
    backPressed_ = true;
    // The key is down in the next frame.
    context.say("pressed: @back, the back key (frame " + std::to_string(engine::Time::frameCount() + 1) +
                ")");
    return false;
}

std::string PressItem::Pending(const RunnerContext& context) const {
    if (path_ == kBackKey) return "could not press the back key: the first scene did not load";
    return "could not press '" + path_ +
           "': " + context.game.GetSystem<engine::ScriptedPresses>().lastFailure();
}

std::int64_t AwayItem::ParseDuration(std::string_view text) {
    // A valid text has at least one digit and a unit.
    if (text.size() < 2) return -1;
    std::int64_t unit = 0;
    switch (text.back()) {
        case 's':
            unit = 1;
            break;
        case 'm':
            unit = 60;
            break;
        case 'h':
            unit = 3600;
            break;
        default:
            return -1;
    }
    const std::string_view digits = text.substr(0, text.size() - 1);
    std::int64_t count = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    // Dividing the limit by the unit keeps the multiplication below from overflowing. For hours
    // the limit is 315360000 / 3600 = 87600, so "87600h" passes and "87601h" does not; "30m" gives
    // 1800. A sign or a fraction such as "-5m" or "1.5h" fails too.
    if (ec != std::errc() || end != digits.data() + digits.size() || count < 0 || count > kMaxSeconds / unit)
        return -1;
    return count * unit;
}

std::unique_ptr<RunnerItem> AwayItem::Make(std::string_view value, std::string& reason) {
    const std::int64_t seconds = ParseDuration(value);
    if (seconds < 0) {
        reason = "--away needs a time away such as 90s, 30m or 25h (at most ten years)" +
                 (value.empty() ? std::string() : ", not '" + std::string(value) + "'");
        return nullptr;
    }
    return std::make_unique<AwayItem>(std::string(value), seconds);
}

void AwayItem::Begin(RunnerContext&, bool first) { first_ = first; }

bool AwayItem::Advance(RunnerContext& context) {
    // Just the first item of the queue waits for the scene and the delay; a later one leaves at
    // its first call.
    if (first_ &&
        (!context.firstSceneLoaded ||
         context.game.time().realtimeSinceStartup - context.firstSceneRealtime < kFirstDelaySeconds))
        return false;
    engine::Engine& game = context.game;
    context.say("away for " + text_ + ": the game goes to the background");
    // The whole absence happens inside this one call, so no frame can run between leaving and
    // returning. Focus goes before the pause and comes back after the resume.
    game.SendApplicationFocus(false);
    game.SendApplicationPause(true);
    // The clock has to jump before DeliverDue, which is given the new time and would otherwise
    // miss what fell due meanwhile.
    context.utcClock.AdvanceSeconds(static_cast<double>(seconds_));
    context.say("the clock is now " + engine::DateTime::Now().ToString("yyyy-MM-dd HH:mm") + " local");
    sdk::android::NotificationPlugin::DeliverDue(engine::DateTime::UtcNow().ToUnixMilliseconds());
    game.SendApplicationPause(false);
    game.SendApplicationFocus(true);
    context.say("back after " + text_);
    return true;
}

std::string AwayItem::Pending(const RunnerContext& context) const {
    if (!context.firstSceneLoaded) return "--away " + text_ + " did not run: the first scene did not load";
    return "--away " + text_ + " did not run: the run ended before its time";
}
