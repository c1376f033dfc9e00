/*
 * Decides whether interstitials may be shown, from the configuration and a set of stored counters.
 * RefreshSubConfig picks a country group for the locale and, within it, the first
 * sub-configuration whose conditions hold; the queries then read that choice. Because conditions
 * depend on counters, changes made through ChangeCounters save what must last and then choose
 * again. Counters are loaded and saved only while prefsReady is set, through the preferences or
 * the functions the game supplied. Once the first scene has loaded, Update counts play time and
 * periodically saves and refreshes.
 */
#include "game/ads/mediation/AdConfigHandler.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "game/ads/mediation/Logger.h"

namespace QEL::Ads::Internal {

namespace {
constexpr std::string_view kTag = "[AdConfigHandler] ";

bool Contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    // The size test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the suffix.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The run and time counters live across runs whatever a configuration says.
bool IsReservedName(const std::string& name) {
    return name == AdConfigHandler::SessionCounterName || name == AdConfigHandler::SessionTimeCounterName;
}
}  // namespace

// The downloader lives on a child object. Init must run before the copy, so that config starts
// with the stored or shipped document; a download that ends later reaches config only through
// RefreshConfig.
AdConfigHandler* AdConfigHandler::Create(engine::GameObject& parent) {
    engine::GameObject& object = engine::GameObject::Create("AdConfigHandler");
    object.transform().SetParent(&parent.transform());
    auto* handler = object.AddComponent<AdConfigHandler>();
    handler->downloader_ = engine::Handle<AdConfigDownloader>(AdConfigDownloader::Create(&object));
    handler->downloader().Init();
    handler->config = handler->downloader().currentConfig;
    handler->sessionDurationInfo.Refresh();
    return handler;
}

// Clearing prefsReady makes LoadAdPrefs and SaveAdPrefs do nothing until it is set again, so no
// counters pass through the supplied functions before their storage is ready.
void AdConfigHandler::SetCustomPrefsMethods(SaveFunction save, LoadFunction load) {
    isUsingCustomPrefs = true;
    prefsReady = false;
    customSaveDelegate_ = std::move(save);
    customLoadDelegate_ = std::move(load);
}

// Replaces the document only. The chosen group and sub-configuration are copies and stay as they
// are until the next RefreshSubConfig.
void AdConfigHandler::RefreshConfig() { config = downloader().currentConfig; }

void AdConfigHandler::LogOnce(const std::string& message) const {
    // insert reports true only for a new text. Refreshing repeats throughout a run, so the same
    // complaint would otherwise fill the log.
    if (logged_.insert(message).second) Logger::LogWarning(kTag, message);
}

// ---- choice

int AdConfigHandler::FindCountryGroup(const AdConfig& config, const std::string& locale) {
    const auto& groups = config.countryGroups;
    const int count = static_cast<int>(groups.size());
    if (locale.size() == 5 && locale[2] == '-') {
        for (int i = 0; i < count; ++i)
            if (Contains(groups[i].countries, locale)) return i;
        const std::string suffix = locale.substr(2);
        for (int i = 0; i < count; ++i)
            for (const std::string& entry : groups[i].countries)
                if (entry == "all" || EndsWith(entry, suffix)) return i;
        return -1;
    }
    for (int i = 0; i < count; ++i)
        if (Contains(groups[i].countries, "all")) return i;
    return -1;
}

// Tests without creating anything, so rejected candidates leave no counters behind. Disabled
// counters are tested too; nameless ones are passed over.
bool AdConfigHandler::IsUsable(const SubConfig& subConfig) const {
    for (const Counter& counter : subConfig.counters) {
        if (counter.name.empty()) continue;
        if (counter.sessionOnly && IsReservedName(counter.name)) {
            LogOnce("a sub-configuration declares \"" + counter.name + "\" per run: skipped");
            return false;
        }
        if (!counterStatus.CounterExistsOrCanBeCreated(counter.name, counter.sessionOnly)) return false;
    }
    return true;
}

bool AdConfigHandler::ConditionsHold(const SubConfig& subConfig) const {
    // A counter that does not exist reads as 0, so "new>=0" holds even before anything was
    // counted. The first failing condition ends the test.
    for (const SubConfigCondition& condition : subConfig.requiredCounters)
        if (!CompareCounter(condition.condition, GetCounterValue(condition.counterName), condition.value))
            return false;
    return true;
}

// Chooses again from scratch on each call, so a changed counter can move the run to another
// sub-configuration. The group is copied out of config, which may be replaced meanwhile.
void AdConfigHandler::RefreshSubConfig() {
    const int group = FindCountryGroup(config, currentLocale);
    if (group < 0) {
        currentCountryGroup.reset();
        return;
    }
    currentCountryGroup = config.countryGroups[static_cast<std::size_t>(group)];
    currentSubConfigLocale.clear();
    for (const std::string& entry : currentCountryGroup->countries) {
        if (!currentSubConfigLocale.empty()) currentSubConfigLocale += ",";
        currentSubConfigLocale += entry;
    }
    currentSubConfig.reset();
    // -1 together with a set currentSubConfig means the group's default; CurrentSubConfigName and
    // GetDebugString rely on this.
    currentSubConfigIndex_ = -1;
    const auto& subconfigs = currentCountryGroup->subconfigs;
    for (std::size_t i = 0; i < subconfigs.size(); ++i) {
        // List order is priority: the first match ends the search. Conditions come first, so the
        // warning about a reserved name appears only for an entry that would otherwise be chosen.
        if (ConditionsHold(subconfigs[i]) && IsUsable(subconfigs[i])) {
            currentSubConfig = subconfigs[i];
            currentSubConfigIndex_ = static_cast<int>(i);
            break;
        }
    }
    // The default's own requiredCounters are not consulted, but its counters must still pass
    // IsUsable.
    if (!currentSubConfig && currentCountryGroup->defaultConfig &&
        IsUsable(*currentCountryGroup->defaultConfig))
        currentSubConfig = currentCountryGroup->defaultConfig;
    if (!currentSubConfig) return;
    bool created = false;
    for (const Counter& counter : currentSubConfig->counters) {
        if (!counter.enabled) continue;
        if (counter.name.empty()) {
            LogOnce("a counter without a name: skipped");
            continue;
        }
        // Existing counters keep their values when the choice changes; only those not seen before
        // are created.
        if (counterStatus.CounterExists(counter.name)) continue;
        counterStatus.EnsureCounterCreated(counter.name, counter.sessionOnly);
        created = true;
    }
    // Before the stored counters are loaded, saving here would overwrite them with the newly
    // created ones.
    if (created && prefsLoaded) SaveAdPrefs();
}

std::string AdConfigHandler::CurrentSubConfigName() const {
    if (!currentSubConfig) return "none";
    if (currentSubConfigIndex_ < 0) return "default";
    return "subconfig " + std::to_string(currentSubConfigIndex_ + 1);
}

// ---- counters

int AdConfigHandler::GetCounterValue(const std::string& name) const {
    auto it = counterStatus.counters.find(name);
    return it == counterStatus.counters.end() ? 0 : it->second->value;
}

// Common path of the counter changes below: `matches` selects the counters of the current
// sub-configuration and `change` is applied to each. A name listed twice is changed twice. Without
// a current sub-configuration nothing happens.
template <class Matches>
void AdConfigHandler::ChangeCounters(Matches matches, int amount, Change change) {
    if (!currentSubConfig) return;
    // The sub-configuration may be chosen again below; work on its list as it is now.
    const std::vector<Counter> counters = currentSubConfig->counters;
    bool matched = false;
    bool lastingChanged = false;
    for (const Counter& counter : counters) {
        if (!matches(counter)) continue;
        if (counter.name.empty()) {
            LogOnce("a counter without a name: skipped");
            continue;
        }
        // A missing counter is created with the scope its configuration gives it.
        if (!counterStatus.CounterExists(counter.name))
            counterStatus.EnsureCounterCreated(counter.name, counter.sessionOnly);
        change(counterStatus, counter, amount);
        matched = true;
        // Per-run values are reset on loading, so a change to those alone is not worth a write.
        if (!counter.sessionOnly) lastingChanged = true;
    }
    // Saved before refreshing, so the new values are written even if the refresh creates no
    // counter. One save covers all the matches.
    if (lastingChanged) SaveAdPrefs();
    if (matched) RefreshSubConfig();
}

void AdConfigHandler::IncrementCountersForTrigger(const std::string& triggerName, int amount) {
    ChangeCounters(
        [&](const Counter& c) { return c.enabled && Contains(c.triggers, triggerName); }, amount,
        [](AdCounterStatus& s, const Counter& c, int n) { s.IncrementCounter(c.name, n, c.sessionOnly); });
}

// Selected by the flag alone: unlike the triggers above, this also reaches disabled counters, as
// do both resets below.
void AdConfigHandler::DecrementCountersOnVideoShow() {
    ChangeCounters(
        [](const Counter& c) { return c.decrementedByRewardedVideo; }, 1,
        [](AdCounterStatus& s, const Counter& c, int n) { s.DecrementCounter(c.name, n, c.sessionOnly); });
}

void AdConfigHandler::ResetCountersOnIngameShow() {
    // A reset needs no amount; the 0 only fills the parameter and the lambda ignores it.
    ChangeCounters([](const Counter& c) { return c.resetOnShow; }, 0,
                   [](AdCounterStatus& s, const Counter& c, int) { s.ResetCounter(c.name, c.sessionOnly); });
}

void AdConfigHandler::ResetCountersOnEntryShow() {
    ChangeCounters([](const Counter& c) { return c.resetOnEntryShow; }, 0,
                   [](AdCounterStatus& s, const Counter& c, int) { s.ResetCounter(c.name, c.sessionOnly); });
}

void AdConfigHandler::IncrementSessionCounter() {
    // Counts a run once, however often this is called. The refresh follows at once, because
    // conditions may depend on the number of runs.
    if (alreadyIncrementedSessionCounter) return;
    alreadyIncrementedSessionCounter = true;
    counterStatus.EnsureCounterCreated(SessionCounterName, false);
    counterStatus.IncrementCounter(SessionCounterName, 1);
    SaveAdPrefs();
    RefreshSubConfig();
}

// Neither saves nor refreshes, since it runs repeatedly during play; Update does both on their own
// intervals.
void AdConfigHandler::IncrementSessionTimeCounter(int count) {
    counterStatus.EnsureCounterCreated(SessionTimeCounterName, false);
    counterStatus.IncrementCounter(SessionTimeCounterName, count);
}

// ---- queries

bool AdConfigHandler::AreAnyIngameInterstitialsActive() const {
    return currentSubConfig && !currentSubConfig->showTriggers.empty();
}

bool AdConfigHandler::IsIngameInterstitialActive(const std::string& trigger) const {
    return currentSubConfig && Contains(currentSubConfig->showTriggers, trigger);
}

bool AdConfigHandler::CounterSatisfied(const Counter& counter) const {
    // With firstCounter 3, counter 5 and ">=", a value of 4 is enough for the run's first in-game
    // interstitial but not for the next one.
    const int threshold = firstGameInterstitialShown ? counter.counter : counter.firstCounter;
    return CompareCounter(counter.comparison, GetCounterValue(counter.name), threshold);
}

bool AdConfigHandler::AreAllCountersSatisfied() const {
    if (!currentSubConfig) return false;
    // Every enabled, named counter must hold. A sub-configuration without any is satisfied at
    // once, so its show triggers alone decide.
    for (const Counter& counter : currentSubConfig->counters) {
        if (!counter.enabled || counter.name.empty()) continue;
        if (!CounterSatisfied(counter)) return false;
    }
    return true;
}

bool AdConfigHandler::CanShowIngameInterstitial(const std::string& trigger) const {
    return IsIngameInterstitialActive(trigger) && AreAllCountersSatisfied();
}

bool AdConfigHandler::IsEntryInterstitialEnabled() const {
    return currentSubConfig && currentSubConfig->entryEnabled;
}

// ---- storage

void AdConfigHandler::LoadAdPrefs() {
    if (!prefsReady) return;
    std::string text;
    if (isUsingCustomPrefs) {
        if (customLoadDelegate_) text = customLoadDelegate_(counterPrefsKey);
    } else {
        text = engine::Preferences::GetString(counterPrefsKey);
    }
    counterStatus = AdCounterStatus{};
    if (!text.empty()) {
        std::string why;
        if (auto loaded = AdCounterStatus::FromJson(text, &why)) {
            counterStatus = std::move(*loaded);
            // Per-run counters are written along with the others, so their values from the earlier
            // run must be cleared here.
            counterStatus.ResetAllSessionCounters();
        } else {
            Logger::LogWarning(kTag, "the stored counters do not parse (" + why + "): starting without any");
        }
    }
    // A store from before the run counters were reserved may hold them per run.
    for (const char* name : {SessionCounterName, SessionTimeCounterName}) {
        auto counter = counterStatus.GetCounter(name, false);
        if (counter && counter->sessionOnly) {
            Logger::LogWarning(kTag, std::string("the stored \"") + name + "\" was per run: now lasting");
            counter->sessionOnly = false;
        }
    }
    // Set before the refresh, so that counters which the refresh creates are saved straight away.
    prefsLoaded = true;
    RefreshSubConfig();
}

void AdConfigHandler::SaveAdPrefs() {
    if (!prefsReady) return;
    const std::string json = counterStatus.ToJson();
    if (isUsingCustomPrefs) {
        // The supplied function gets the key and the complete text, and no preferences are flushed
        // on this path.
        if (customSaveDelegate_) customSaveDelegate_(counterPrefsKey, json);
        return;
    }
    engine::Preferences::SetString(counterPrefsKey, json);
    engine::Preferences::Save();
}

// ---- frame step

void AdConfigHandler::SetSessionDurationTimings(float incrementTime, float refreshTime, float sendTime) {
    sessionDurationInfo.incrementTime = incrementTime;
    sessionDurationInfo.configRefreshTime = refreshTime;
    // sendTime is the interval between saves of the counters.
    sessionDurationInfo.saveTime = sendTime;
    sessionDurationInfo.Refresh();
}

void AdConfigHandler::Update() {
    if (!firstSceneLoaded || !sessionDurationEnabled_) return;
    // Counting starts on the frame after the first scene has loaded.
    if (!counting_) {
        counting_ = true;
        return;
    }
    // Real time, capped: the frame after a resume counts at most a second.
    const float dt = std::min(engine::Time::unscaledDeltaTime(), 1.0f);
    SessionDurationInfo& info = sessionDurationInfo;
    info.duration += dt;
    info.timeUntilIncrement -= dt;
    if (info.timeUntilIncrement <= 0.0f) {
        // The order within a frame matters: a save or refresh due on the same frame already
        // includes the new count.
        IncrementSessionTimeCounter(info.timeUnitsToIncrement);
        // Adding the interval instead of assigning it carries the overshoot: with an interval of
        // 10, reaching -0.2 leaves 9.8, so late frames do not slow the count. At most one step is
        // made per frame.
        info.timeUntilIncrement += info.incrementTime;
    }
    info.timeUntilSave -= dt;
    if (info.timeUntilSave <= 0.0f) {
        SaveAdPrefs();
        info.timeUntilSave += info.saveTime;
    }
    info.timeUntilRefresh -= dt;
    if (info.timeUntilRefresh <= 0.0f) {
        RefreshSubConfig();
        info.timeUntilRefresh += info.configRefreshTime;
    }
}

// ---- status

std::string AdConfigHandler::GetDebugString() const {
    std::string out = "config handler: locale " + currentLocale + ", counter storage " +
                      (prefsReady ? "ready" : "not ready") + "\n";
    if (!currentCountryGroup) return out + "  no country group\n";
    out += "  group " + currentSubConfigLocale + ", chosen " + CurrentSubConfigName() + "\n";
    std::set<std::string> used;
    // Lists each sub-configuration, marking the chosen one with "*". Counters show [s] for per run
    // or [g] for lasting, [e] or [!e] for enabled, then value, operator, threshold and result,
    // such as "4>=3 true". The result is worked out even for disabled counters, which the show
    // decision ignores.
    auto describe = [&](const SubConfig& sub, const std::string& title, bool current) {
        out += std::string(current ? "  * " : "    ") + title + ":";
        for (const auto& condition : sub.requiredCounters) out += " " + condition.ToString();
        out += std::string(", entry ") + (sub.entryEnabled ? "on" : "off") + ", triggers";
        for (const auto& trigger : sub.showTriggers) out += " " + trigger;
        out += "\n";
        for (const Counter& counter : sub.counters) {
            used.insert(counter.name);
            const int threshold = firstGameInterstitialShown ? counter.counter : counter.firstCounter;
            out += std::string("      ") + (counter.sessionOnly ? "[s]" : "[g]") +
                   (counter.enabled ? "[e]" : "[!e]") + " " + counter.name + " " +
                   std::to_string(GetCounterValue(counter.name)) + counter.comparison +
                   std::to_string(threshold) + " " + (CounterSatisfied(counter) ? "true" : "false") + "\n";
        }
    };
    const auto& subconfigs = currentCountryGroup->subconfigs;
    for (std::size_t i = 0; i < subconfigs.size(); ++i)
        describe(subconfigs[i], "subconfig " + std::to_string(i + 1),
                 currentSubConfigIndex_ == static_cast<int>(i));
    if (currentCountryGroup->defaultConfig)
        describe(*currentCountryGroup->defaultConfig, "default",
                 currentSubConfig && currentSubConfigIndex_ < 0);
    // Stored counters that no sub-configuration of this group declares. The run counters appear
    // here too unless one declares them.
    for (const auto& [name, counter] : counterStatus.counters)
        if (!used.count(name)) out += "    unused " + counter->ToString() + "\n";
    return out;
}

}  // namespace QEL::Ads::Internal
