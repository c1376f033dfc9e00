#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "game/services/rater/ConditionOperator.h"
#include "game/services/rater/ICondition.h"
#include "game/services/rater/RaterConfig.h"
#include "game/services/rater/RaterTypes.h"

namespace QEL::Rater {

// The rating prompt's decision core: the prompt's configuration (a flat table of keys
// beginning "apprater_"), its named show conditions and the hooks a game installs. For a
// trigger it answers whether the prompt may show now and opens the window at most once a
// run. The configuration comes from a text the game hands over, else a download from the
// address the configuration names, else the build's project parameters, which also stand in
// for any text that is not wholly valid. Static state, emptied with every engine; main
// thread only.
class AppRaterController {
public:
    static const std::vector<std::string>& DefaultRequiredKeys();

    // Raised just before the window is launched.
    static engine::Event<>& RaterWillOpen();

    static std::optional<bool> ConfigReceived();
    static std::optional<bool> DebugConfigValid();
    static bool DebugConfigDownloadAttempted();
    static bool RaterEnabled();
    static const std::string& RaterTrigger();
    static const std::string& CurrentConfigName();
    static const std::string& JsonUrl();
    static int RaterWindowVariant();
    static const std::string& RaterFeedbackMail();
    static int RateRewardSoft();
    static int RateRewardHard();
    static bool InAppReviewApiEnabled();
    static int MaxSkipsToDisable();
    static bool ShownInSession();
    static const std::string& ReviewUrl();
    static void SetReviewUrl(std::string url);
    static const std::vector<std::string>& RequiredKeys();
    // The configured target of a condition key, or none.
    static const TargetValue* TargetValueOf(std::string_view name);
    static const std::map<std::string, std::unique_ptr<ICondition>>& Conditions();

    static void SetRaterLaunchAction(std::function<void()> action);
    static void SetRaterHasRatedFunc(std::function<bool()> function);
    static void SetRaterHasSkippedTooMuchTimes(std::function<bool()> function);
    static void SetRaterWindowReadinessGetter(std::function<bool()> function);
    static void SetConfigUrlOverride(std::string url);

    // Hands over a configuration text: no download follows.
    static void SetConfigOverride(std::string_view json, std::string_view configSource);
    // Applies a configuration text when it is wholly valid, else the project parameters.
    // `configSource` only labels where it came from.
    static void SetConfig(std::string_view json, std::string_view configSource);
    // The start values, and the download when due.
    static void Init();
    // Applies the build's "apprater_" parameters. A set lacking one of the five fixed keys
    // (or holding an analytics label without '|') is a set-up error of the build: throws
    // std::runtime_error.
    static void LoadInitialValues();
    static bool ShouldTryDownloading();
    static void DownloadConfig();
    static void ConfigDownloadFailure(const std::string& error);

    // Registers (or replaces) a condition whose target is read from the configuration at
    // every evaluation. A target that is absent or of another type does not satisfy it.
    static void SetCondition(const std::string& name, std::function<bool()> getter, ConditionOperator op);
    static void SetCondition(const std::string& name, std::function<int()> getter, ConditionOperator op);

    static RaterShowResult CanShowRaterForTrigger(std::string_view trigger);
    // True when the window was launched (at most once a run).
    static bool ShowAppRater(std::string_view trigger);
    static void LaunchRater();

    // Starts the store's in-app review; `onNotFound` runs when its sheet did not appear.
    static void TryLaunchInAppReview(std::function<void()> onNotFound);
    static void InAppReviewNotFound();

    static std::optional<AnalyticsEvent> GetAnalyticsEventFor(RaterResult result);
    static std::string GetDebugString();

private:
    static void Apply(const StagedRaterConfig& config);
};

}  // namespace QEL::Rater
