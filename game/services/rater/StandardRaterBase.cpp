/*
 * Connects one rater object to the static AppRaterController. Init hands the controller hooks that
 * call back into this object, and the window's answers come in through NoAction, LowAction and
 * HighAction. Each answer is reported to analytics; the skip count goes to the device preferences,
 * while the rated flag lives in the profile. A high rating also leads to a review and is followed
 * up when the player returns to the app.
 */
#include "game/services/rater/StandardRaterBase.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "game/core/data/Prefs.h"
#include "game/services/rater/Condition.h"
#include "game/services/rater/RaterLinks.h"

namespace QEL::Rater {

using QEL::Firebase::Prefs;

void RaterBaseCommon::Init(std::function<int()> sessionGetter, std::function<int()> gameCounterGetter,
                           std::function<int()> gameBalanceGetter, std::function<int()> wonInARowGetter,
                           std::function<bool()> canLaunchWindowFunc,
                           std::function<void()> launchWindowAction) {
    // Loaded before the hooks are installed, so that the skip hook answers from the stored count.
    Load();
    // The controller keeps the hooks statically, so they hold a handle instead of `this`: once the
    // rater is gone they answer false.
    engine::Handle<RaterBaseCommon> self(this);
    AppRaterController::SetRaterHasRatedFunc([self] { return self && self->HasRatedAlready(); });
    AppRaterController::SetRaterHasSkippedTooMuchTimes(
        [self] { return self && self->HasSkippedTooMuchTimes(); });
    AppRaterController::Init();
    // The getter itself is handed over, not its present value. With a target of 3, a value of 3
    // already satisfies the condition and 2 does not.
    AppRaterController::SetCondition("apprater_cond_gamesession", std::move(sessionGetter),
                                     ConditionOperator::GEqualThan);
    AppRaterController::SetCondition("apprater_cond_game_counter", std::move(gameCounterGetter),
                                     ConditionOperator::GEqualThan);
    AppRaterController::SetCondition("apprater_cond_minimum_game_balance", std::move(gameBalanceGetter),
                                     ConditionOperator::GEqualThan);
    AppRaterController::SetCondition("apprater_cond_minimum_win_in_row", std::move(wonInARowGetter),
                                     ConditionOperator::GEqualThan);
    AppRaterController::SetRaterWindowReadinessGetter(std::move(canLaunchWindowFunc));
    AppRaterController::SetRaterLaunchAction(std::move(launchWindowAction));
}

void RaterBaseCommon::SetParent(engine::Transform* parent) { transform().SetParent(parent); }

void RaterBaseCommon::NoAction() {
    // Reported before the limit is looked at, so the answer counts in analytics even when skips
    // are not limited.
    ReportToAnalytics(RaterResult::Later);
    const int max = MaxSkips();
    if (max <= 0) return;
    ++skips;
    // The counter doubles as the off switch. With a limit of 3, two refusals store 1 and 2, and
    // the third reaches 3 and stores -1, the value HasSkippedTooMuchTimes looks for.
    if (skips >= max) skips = DisabledBySkipsValue;
    Save();
}

void RaterBaseCommon::LowAction() {
    // WithData gives false when there is no profile to change. The flag is the one HasRatedAlready
    // reads, so without a profile the player still counts as not having rated.
    if (!Prefs::WithData([](PrefsData& data) { data.ratedGame = true; }))
        engine::Debug::LogWarning("[Rater] no profile: the rating is not recorded");
    ReportToAnalytics(RaterResult::Low);
    Save();
}

void RaterBaseCommon::HighAction() {
    if (!Prefs::WithData([](PrefsData& data) { data.ratedGame = true; }))
        engine::Debug::LogWarning("[Rater] no profile: the rating is not recorded");
    ReportToAnalytics(RaterResult::High);
    // Set before the review or store page is started, so that the next return to the app finds it.
    ratedHighAndMinimized = true;
    if (AppRaterController::InAppReviewApiEnabled()) {
        engine::Handle<RaterBaseCommon> self(this);
        // The callback may run after this method has ended, so it holds a handle and does nothing
        // if the rater no longer exists.
        AppRaterController::TryLaunchInAppReview([self] {
            if (self) self->OpenReviewURL();
        });
    } else {
        OpenReviewURL();
    }
    Save();
}

bool RaterBaseCommon::HasRatedAlready() const { return Prefs::data && Prefs::data->ratedGame; }

void RaterBaseCommon::OpenReviewURL() {
    const std::string link = ReviewLinkToOpen(ReviewUrl());
    // An empty link means that neither the configured page nor the build's is usable, and nothing
    // is opened.
    if (!link.empty()) engine::Application::OpenURL(link);
}

void RaterBaseCommon::ReportToAnalytics(RaterResult result) {
    if (!analyticsAction) return;
    // A result with no configured label sends nothing.
    if (auto event = AppRaterController::GetAnalyticsEventFor(result))
        analyticsAction(event->category, event->action);
}

void RaterBaseCommon::Save() {
    engine::Preferences::SetInt(SkippedTimesPrefsKey, skips);
    engine::Preferences::Save();
}

void RaterBaseCommon::Load() { skips = engine::Preferences::GetInt(SkippedTimesPrefsKey, 0); }

std::string RaterBaseCommon::GetDebugString() const {
    std::string text = AppRaterController::GetDebugString() + "\nSkips to disable: ";
    const int max = MaxSkips();
    // Tested before the limit, so that -1 shows as disabled and not as a count such as "-1/3".
    if (skips == DisabledBySkipsValue)
        text += "Disabled (" + ConditionValueText(max) + ")";
    else if (max <= 0)
        text += "Not used";
    else
        text += ConditionValueText(skips) + "/" + ConditionValueText(max);
    return text;
}

void RaterBaseCommon::OnApplicationPause(bool paused) {
    // The engine calls this on leaving and on returning; only the return matters here.
    if (paused) return;
    if (ratedHighAndMinimized) ReportToAnalytics(RaterResult::CameBackAfterHigh);
    // Cleared at the first return, so one high rating reports at most one comeback.
    ratedHighAndMinimized = false;
}

}  // namespace QEL::Rater
