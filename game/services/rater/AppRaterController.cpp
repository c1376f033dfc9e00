/*
 * Decides whether and when the rating prompt may open, working on one state object that all the
 * static methods share. A configuration text or the build's parameters are first turned into a
 * staged copy, and Apply writes only a complete one into the state, so a rejected text leaves
 * nothing half changed. CanShowRaterForTrigger then reads that state together with the installed
 * hooks and conditions, and ShowAppRater acts on its answer. Hooks belong before Init, which
 * already asks the "already rated" hook whether a download is worthwhile.
 */
#include "game/services/rater/AppRaterController.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/net/WebRequest.h"
#include "game/core/base/ParameterManager.h"
#include "game/services/rater/Condition.h"
#include "game/services/rater/DownloadManager.h"
#include "game/services/rater/ReviewTest.h"

namespace QEL::Rater {

namespace {

// The static reset replaces the whole object with a fresh one, so the default given to a field
// here is also its value after a reset.
struct State {
    engine::Event<> raterWillOpen;
    std::string raterTrigger;
    std::string jsonUrl;
    std::string jsonUrlOverride;
    bool raterEnabled = true;
    std::string currentConfigName;
    std::string reviewUrl;
    std::optional<AnalyticsEvent> analyticsEventLater;
    std::optional<AnalyticsEvent> analyticsEventLow;
    std::optional<AnalyticsEvent> analyticsEventHigh;
    std::optional<AnalyticsEvent> analyticsEventCameBackAfterHigh;
    // Set by ShowAppRater and cleared only by the static reset, which is what limits the prompt to
    // one opening a run.
    bool shownInSession = false;
    std::function<bool()> isRaterWindowReady;
    std::function<void()> launchRaterWindow;
    std::function<bool()> alreadyRated;
    std::function<bool()> skippedTooMuchTimes;
    // Once SetConfigOverride sets this, Init skips both the build's parameters and the download
    // until the static reset.
    bool disableDownload = false;
    int maxSkipsToDisable = 0;
    std::function<void()> onInAppReviewNotFound;
    std::map<std::string, std::unique_ptr<ICondition>> conditions;
    // The transparent comparator lets TargetValueOf search with a string_view without building a
    // string.
    std::map<std::string, TargetValue, std::less<>> targetValues;
    // Starts with the nine default keys and grows in Apply: a target key seen once must be present
    // in later texts too.
    std::vector<std::string> requiredKeys = AppRaterController::DefaultRequiredKeys();
    // Has three states: empty before any answer or while a download runs, true once a text was
    // handed to SetConfig, even an invalid one, and false when the download failed.
    std::optional<bool> configReceived;
    bool debugConfigDownloadAttempted = false;
    std::optional<bool> debugConfigValid;
    int raterWindowVariant = 0;
    std::string raterFeedbackMail;
    int rateRewardSoft = 0;
    int rateRewardHard = 0;
    bool inAppReviewApiEnabled = false;
    // Condition targets already reported as unusable, so each is logged once.
    std::set<std::string, std::less<>> loggedTargets;
};

// A function-local static is built at its first use, so code that runs during static
// initialisation can reach it in whatever order the files are initialised.
State& S() {
    static State state;
    return state;
}

// Assigning a fresh State also destroys the registered conditions and the target map, so pointers
// obtained from them must not be kept across a reset.
const bool kReset = engine::RegisterStaticReset([] { S() = State{}; });

// The target of a condition as T, or none (logged once per name) when the configuration
// holds none or one of another type.
template <class T>
std::optional<T> TargetAs(const std::string& name) {
    // Looked up anew at each call, so a condition follows the configuration that applies at that
    // moment. There is no conversion between types: an int target of 1 does not serve a bool
    // condition.
    const TargetValue* value = AppRaterController::TargetValueOf(name);
    if (value) {
        if (const T* typed = std::get_if<T>(value)) return *typed;
    }
    // insert reports true only for a name not yet in the set. Without this, each evaluation of a
    // condition with an unusable target would log the same warning again.
    if (S().loggedTargets.insert(name).second) {
        engine::Debug::LogWarning("[Rater] condition " + name +
                                  (value ? " has a target of another type" : " has no target") +
                                  ": not satisfied");
    }
    return std::nullopt;
}

// Keeps "no answer yet" apart from a plain false in the debug text.
const char* OptionalBoolText(const std::optional<bool>& value) {
    return value ? (*value ? "True" : "False") : "-";
}

}  // namespace

const std::vector<std::string>& AppRaterController::DefaultRequiredKeys() {
    static const std::vector<std::string> keys = {"apprater_config_id",
                                                  "apprater_cond_gamesession",
                                                  "apprater_cond_game_counter",
                                                  "apprater_cond_minimum_game_balance",
                                                  "apprater_cond_minimum_win_in_row",
                                                  "apprater_trigger",
                                                  "apprater_enabled",
                                                  "apprater_config_url",
                                                  "apprater_link"};
    return keys;
}

// The event lives in the state, so after a static reset listeners have to subscribe again.
engine::Event<>& AppRaterController::RaterWillOpen() {
    (void)kReset;
    return S().raterWillOpen;
}
std::optional<bool> AppRaterController::ConfigReceived() { return S().configReceived; }
std::optional<bool> AppRaterController::DebugConfigValid() { return S().debugConfigValid; }
bool AppRaterController::DebugConfigDownloadAttempted() { return S().debugConfigDownloadAttempted; }
bool AppRaterController::RaterEnabled() { return S().raterEnabled; }
const std::string& AppRaterController::RaterTrigger() { return S().raterTrigger; }
const std::string& AppRaterController::CurrentConfigName() { return S().currentConfigName; }
const std::string& AppRaterController::JsonUrl() { return S().jsonUrl; }
int AppRaterController::RaterWindowVariant() { return S().raterWindowVariant; }
const std::string& AppRaterController::RaterFeedbackMail() { return S().raterFeedbackMail; }
int AppRaterController::RateRewardSoft() { return S().rateRewardSoft; }
int AppRaterController::RateRewardHard() { return S().rateRewardHard; }
bool AppRaterController::InAppReviewApiEnabled() { return S().inAppReviewApiEnabled; }
int AppRaterController::MaxSkipsToDisable() { return S().maxSkipsToDisable; }
bool AppRaterController::ShownInSession() { return S().shownInSession; }
const std::string& AppRaterController::ReviewUrl() { return S().reviewUrl; }
void AppRaterController::SetReviewUrl(std::string url) { S().reviewUrl = std::move(url); }
const std::vector<std::string>& AppRaterController::RequiredKeys() { return S().requiredKeys; }

// The pointer leads into the map itself: a later Apply can change the value behind it, and the
// static reset leaves it dangling.
const TargetValue* AppRaterController::TargetValueOf(std::string_view name) {
    auto it = S().targetValues.find(name);
    return it == S().targetValues.end() ? nullptr : &it->second;
}

const std::map<std::string, std::unique_ptr<ICondition>>& AppRaterController::Conditions() {
    return S().conditions;
}

void AppRaterController::SetRaterLaunchAction(std::function<void()> action) {
    S().launchRaterWindow = std::move(action);
}
void AppRaterController::SetRaterHasRatedFunc(std::function<bool()> function) {
    S().alreadyRated = std::move(function);
}
void AppRaterController::SetRaterHasSkippedTooMuchTimes(std::function<bool()> function) {
    S().skippedTooMuchTimes = std::move(function);
}
void AppRaterController::SetRaterWindowReadinessGetter(std::function<bool()> function) {
    S().isRaterWindowReady = std::move(function);
}
void AppRaterController::SetConfigUrlOverride(std::string url) { S().jsonUrlOverride = std::move(url); }

// An invalid text needs no extra handling in Init: SetConfig has by then fallen back to the
// build's parameters itself.
void AppRaterController::SetConfigOverride(std::string_view json, std::string_view configSource) {
    S().disableDownload = true;
    SetConfig(json, configSource);
}

// A text has to pass three gates: it parses into entries, it holds the required keys gathered so
// far, and it can be staged. Failing one of them leads to the build's parameters, whose own
// failure throws out of this method.
void AppRaterController::SetConfig(std::string_view json, std::string_view configSource) {
    (void)configSource;
    State& s = S();
    // Means that a text arrived, not that it was good; debugConfigValid tells that. Setting it
    // also ends the ConfigBeingDownloaded answer.
    s.configReceived = true;
    std::optional<StagedRaterConfig> staged;
    if (auto entries = ParseConfigEntries(json)) {
        if (!FirstMissingRequiredKey(*entries, s.requiredKeys)) staged = StageRaterConfig(*entries).config;
    }
    if (staged) {
        Apply(*staged);
        s.debugConfigValid = true;
        return;
    }
    LoadInitialValues();
    s.debugConfigValid = false;
}

void AppRaterController::Apply(const StagedRaterConfig& config) {
    State& s = S();
    for (const auto& [key, target] : config.targets) {
        // The search keeps the list free of duplicates: a target whose key is among the nine
        // defaults leaves it at nine, a new key makes it ten.
        if (std::find(s.requiredKeys.begin(), s.requiredKeys.end(), key) == s.requiredKeys.end())
            s.requiredKeys.push_back(key);
        s.targetValues.insert_or_assign(key, target);
    }
    s.currentConfigName = config.configId;
    s.raterTrigger = config.trigger;
    s.jsonUrl = config.configUrl;
    s.raterEnabled = config.enabled;
    // Overwrites an address given through SetReviewUrl, so a caller's own address lasts only if it
    // is set after the last configuration was applied.
    s.reviewUrl = config.reviewUrl;
    s.maxSkipsToDisable = config.maxSkipsToDisable;
    s.raterWindowVariant = config.windowVariant;
    // A configuration without a mail address keeps the one applied before it.
    if (config.mail) s.raterFeedbackMail = *config.mail;
    s.rateRewardSoft = config.rewardSoft;
    s.rateRewardHard = config.rewardHard;
    s.inAppReviewApiEnabled = config.inAppReviewApiEnabled;
    s.analyticsEventLater = config.later;
    s.analyticsEventLow = config.low;
    s.analyticsEventHigh = config.high;
    s.analyticsEventCameBackAfterHigh = config.cameBackAfterHigh;
}

// Unlike SetConfig, this does not consult requiredKeys: only what StageRaterConfig itself insists
// on must be present, so the build's parameters may lack a condition target that a downloaded text
// needs.
void AppRaterController::LoadInitialValues() {
    using QEL::ProjectPluginParameters::ParameterManager;
    // rfind with start position 0 can match only at the very beginning, so this is a prefix test:
    // "apprater_link" passes, "my_apprater_link" does not.
    const auto parameters = ParameterManager::Instance().GetAll(
        [](const std::string& key) { return key.rfind("apprater_", 0) == 0; });
    const ConfigEntries entries(parameters.begin(), parameters.end());
    StageOutcome outcome = StageRaterConfig(entries);
    // Throws because these parameters are the last resort: no further source of values stands
    // behind them.
    if (!outcome.config) {
        throw std::runtime_error("The build's rating prompt parameters are incomplete: " + outcome.failure);
    }
    Apply(*outcome.config);
}

void AppRaterController::Init() {
    // Must come before the download, which takes its address from the configuration applied here
    // unless an override address is set.
    if (!S().disableDownload) LoadInitialValues();
    if (ShouldTryDownloading()) DownloadConfig();
}

bool AppRaterController::ShouldTryDownloading() {
    const State& s = S();
    // A player who has already rated will not be prompted again, so no request is spent on them. A
    // hook that is not installed counts as "not rated".
    if (s.alreadyRated && s.alreadyRated()) return false;
    return !s.disableDownload;
}

void AppRaterController::DownloadConfig() {
    State& s = S();
    // An empty answer together with the attempted flag makes CanShowRaterForTrigger report
    // ConfigBeingDownloaded, which holds the prompt back until the download has answered.
    s.configReceived.reset();
    s.debugConfigValid.reset();
    s.debugConfigDownloadAttempted = true;
    const std::string& url = s.jsonUrlOverride.empty() ? s.jsonUrl : s.jsonUrlOverride;
    if (url.empty()) {
        ConfigDownloadFailure("No configuration address");
        return;
    }
    // The three markers have to be set before this call: without a connection GetText reports the
    // failure before it returns, and clearing configReceived after that would leave the prompt
    // waiting for an answer that has already come.
    DownloadManager::GetText(
        engine::WebRequest::Get(url),
        [](const std::string& text) {
            // A reply that is not JSON at all is no configuration: the download failed.
            if (!nlohmann::json::accept(text)) {
                ConfigDownloadFailure("The reply is not a configuration");
                return;
            }
            // JSON that is no valid configuration still goes through SetConfig and so brings back
            // the build's parameters, while a failed download leaves the applied values as they
            // are.
            SetConfig(text, "remote");
        },
        [](const std::string& error) { ConfigDownloadFailure(error); });
}

void AppRaterController::ConfigDownloadFailure(const std::string& error) {
    engine::Debug::LogWarning("[Rater] configuration download failed: " + error);
    // False rather than empty: the prompt is no longer held back and works with the values applied
    // earlier.
    S().configReceived = false;
}

// The name is both the condition's identity and the configuration key of its target. It is
// captured by value because the lambda outlives the caller's string, and since the target is read
// later, a condition may be registered before its configuration arrives.
void AppRaterController::SetCondition(const std::string& name, std::function<bool()> getter,
                                      ConditionOperator op) {
    S().conditions.insert_or_assign(
        name,
        std::make_unique<Condition<bool>>([name] { return TargetAs<bool>(name); }, std::move(getter), op));
}

// A bare lambda returning int or bool converts to both getter types and makes the call ambiguous,
// so callers pass a std::function of the type they mean.
void AppRaterController::SetCondition(const std::string& name, std::function<int()> getter,
                                      ConditionOperator op) {
    S().conditions.insert_or_assign(name, std::make_unique<Condition<int>>(
                                              [name] { return TargetAs<int>(name); }, std::move(getter), op));
}

// The first check that fails names the result, so the order decides which reason is reported when
// several apply. The checks on plain state come first; hooks, connection and conditions are asked
// only after those pass.
RaterShowResult AppRaterController::CanShowRaterForTrigger(std::string_view trigger) {
    const State& s = S();
    // With no download attempted, an empty configReceived does not block: the text handed over or
    // the build's parameters are enough.
    if (!s.configReceived && s.debugConfigDownloadAttempted) return RaterShowResult::ConfigBeingDownloaded;
    if (s.shownInSession) return RaterShowResult::AlreadyShown;
    if (!s.raterEnabled) return RaterShowResult::IsNotEnabled;
    if (trigger != s.raterTrigger) return RaterShowResult::InactiveTrigger;
    // Before the set-up has installed its hooks there is no window to speak of.
    if (!s.alreadyRated || !s.skippedTooMuchTimes) return RaterShowResult::WindowNotReady;
    if (s.alreadyRated()) return RaterShowResult::AlreadyRated;
    if (s.skippedTooMuchTimes()) return RaterShowResult::SkippedTooManyTimes;
    if (!s.launchRaterWindow) return RaterShowResult::WindowNotReady;
    // The readiness hook is optional; without one the window counts as ready.
    if (s.isRaterWindowReady && !s.isRaterWindowReady()) return RaterShowResult::WindowNotReady;
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable)
        return RaterShowResult::NoConnection;
    // All conditions must hold, and they are tried in name order up to the first that does not.
    // With none registered the check passes.
    for (const auto& [name, condition] : s.conditions)
        if (!condition->IsSatisfied()) return RaterShowResult::ConditionsNotSatisfied;
    return RaterShowResult::Ok;
}

bool AppRaterController::ShowAppRater(std::string_view trigger) {
    if (CanShowRaterForTrigger(trigger) != RaterShowResult::Ok) return false;
    // Set before the event and the launch, so a listener that asks for the prompt again gets
    // AlreadyShown instead of a second window.
    S().shownInSession = true;
    S().raterWillOpen.Raise();
    LaunchRater();
    return true;
}

// Makes no checks and does not mark the prompt as shown; ShowAppRater does both before it calls
// this. Without a launch hook it does nothing.
void AppRaterController::LaunchRater() {
    // A copy: the window may install new hooks while it opens.
    if (auto launch = S().launchRaterWindow) launch();
}

void AppRaterController::TryLaunchInAppReview(std::function<void()> onNotFound) {
    // Kept in the state because the review can report its outcome after this method has returned.
    // A second call replaces the handler of the first.
    S().onInAppReviewNotFound = std::move(onNotFound);
    if (ReviewTest* review = ReviewTest::Instance())
        review->StartTest();
    else
        InAppReviewNotFound();
}

void AppRaterController::InAppReviewNotFound() {
    // Runs a copy, so the handler may itself call TryLaunchInAppReview and replace the stored one.
    // The stored handler is not cleared afterwards.
    if (auto fallback = S().onInAppReviewNotFound) fallback();
}

std::optional<AnalyticsEvent> AppRaterController::GetAnalyticsEventFor(RaterResult result) {
    const State& s = S();
    switch (result) {
        case RaterResult::NotShown:
            return std::nullopt;
        case RaterResult::Low:
            return s.analyticsEventLow;
        case RaterResult::High:
            return s.analyticsEventHigh;
        case RaterResult::CameBackAfterHigh:
            return s.analyticsEventCameBackAfterHigh;
        // Results without a case of their own are reported with the "later" event.
        default:
            return s.analyticsEventLater;
    }
}

std::string AppRaterController::GetDebugString() {
    const State& s = S();
    std::string text;
    text += std::string("Config download attempted: ") + (s.debugConfigDownloadAttempted ? "True" : "False") +
            "\n";
    text += std::string("Received config: ") + OptionalBoolText(s.configReceived) + "\n";
    text += std::string("Config valid: ") + OptionalBoolText(s.debugConfigValid) + "\n";
    text += "Config name: " + s.currentConfigName + "\n";
    text += "Review url: " + s.reviewUrl + "\n";
    // The cast is needed: a size_t converts equally well to bool and to int, so the call would be
    // ambiguous without it.
    text += "Condition count: " + ConditionValueText(static_cast<int>(s.conditions.size())) + "\n";
    text += "Trigger: " + s.raterTrigger + "\n";
    // Building these lines runs the game's getters, and a fully set up condition asks its game
    // value twice: once for the text and once for the verdict.
    for (const auto& [name, condition] : s.conditions)
        text += name + " => " + condition->GetDebugString() + "\n";
    text += "Variant: " + ConditionValueText(s.raterWindowVariant) + "\n";
    text += "Mail: " + s.raterFeedbackMail + "\n";
    return text;
}

}  // namespace QEL::Rater
