#include "game/core/remote/FbRemoteConfig.h"

#include <atomic>
#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/Executor.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"
#include "game/core/config/AssetLoader.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/remote/Encryption.h"
#include "game/core/util/CoroutineManager.h"
#include "sdk/auth/App.h"

namespace {

using sdk::auth::DependencyStatus;

const bool kReset = engine::RegisterStaticReset([] {
    FbRemoteConfig::defaults.clear();
    FbRemoteConfig::RaterConfig.clear();
    FbRemoteConfig::tutorialConfig = {};
    FbRemoteConfig::snuaConfig = {};
    FbRemoteConfig::notificationsConfig = {};
    FbRemoteConfig::dailyRewardsConfig = {};
    FbRemoteConfig::adStreakConfig = {};
    FbRemoteConfig::controlsConfig = {};
    FbRemoteConfig::botsConfig = {};
    FbRemoteConfig::leagueConfig = {};
    FbRemoteConfig::abTestConfig = {};
    FbRemoteConfig::longestJumpConfig = {};
    FbRemoteConfig::longestJumpDifficultiesConfig = {};
    FbRemoteConfig::lootboxOpenTime.reset();
    FbRemoteConfig::boostersConfig.reset();
    FbRemoteConfig::botLeagueChances = {};
    FbRemoteConfig::divisionsGeoConfig = {};
    FbRemoteConfig::specialPacksConfig.reset();
    FbRemoteConfig::loginPopupEnabled = false;
    FbRemoteConfig::dailyRewardsData.clear();
    FbRemoteConfig::adStreakData.clear();
    FbRemoteConfig::longestJumpData.clear();
    FbRemoteConfig::longestJumpDifficultiesData.clear();
    FbRemoteConfig::lootboxOpenTimeData.clear();
    FbRemoteConfig::boostersConfigData.clear();
    FbRemoteConfig::divisionsGeoConfigData.clear();
    FbRemoteConfig::Log = nullptr;
});

// The keys with a text resource as their default, in the order they are handled.
struct KeyDefault {
    const char* key;
    const char* resource;
};
constexpr KeyDefault kTextKeys[] = {
    {"app_rater_config", "app_rater_config"},
    {"tutorial_config", "tutorial_config"},
    {"snua_config", "snua_config"},
    {"notifications_config", "notifications_config"},
    {"daily_rewards", "daily_rewards"},
    {"ad_streak_config", "ad_streak_config"},
    {"controls_config", "controls_config"},
    {"bots_and_matchmaking_config", "bots_and_matchmaking_config"},
    {"league_config", "league_config"},
    {"ab_test_config", "ab_test_config"},
    {"event_longest_jump_config_new", "event_longest_jump_config"},
    {"event_longest_jump_difficulties", "event_longest_jump_difficulties"},
    {"lootbox_open_time", "lootbox_open_time"},
    {"boosters_config", "boosters_config"},
    {"bot_league_chances", "bot_league_chances"},
    {"divisions_geo_config", "divisions_geo_config"},
    {"special_packs_config", "special_packs_config"},
};
constexpr const char* kLoginPopupKey = "login_popup";

void Say(std::string_view line) {
    if (FbRemoteConfig::Log) FbRemoteConfig::Log(line);
}

// Checks beyond the JSON shape: values that would make the game misbehave.
template <class R>
std::string Check(const R&) {
    return {};
}
std::string Check(const ControlsConfig& c) {
    return c.controls_id >= 0 && c.controls_id <= 7 ? std::string{} : "controls_id names no control scheme";
}
std::string Check(const LootboxOpenTime& t) {
    for (auto minutes : t.time) {
        if (minutes < 0) return "a crate opening time is negative";
    }
    return {};
}
// The jump event shows at most four crates a difficulty (four road bands and colours), wins
// the farthest threshold passed and plays on a map of the maps table.
std::string Check(const LongestJumpDifficultiesConfig& c) {
    constexpr std::size_t kMostCrates = 4;
    for (const auto& d : c.difficulties) {
        if (d.distances.size() != d.boxes.size())
            return "\"" + d.difficulty + "\" has not one crate per distance";
        if (d.boxes.size() > kMostCrates) return "\"" + d.difficulty + "\" has more than four crates";
        for (std::size_t i = 0; i < d.distances.size(); ++i) {
            if (d.distances[i] < 0) return "\"" + d.difficulty + "\" has a negative distance";
            if (i > 0 && d.distances[i] <= d.distances[i - 1])
                return "\"" + d.difficulty + "\" has distances that do not increase";
        }
    }
    if (!AssetLoader::Load<MapDataSO>("Tuning/MapData")->GetMap(c.map_id)) return "map_id names no map";
    return {};
}

// Reads `text` with the field-name utility: a missing key, a null or a value of the wrong
// type leaves only that field at its default and the rest of the section loads. Text that
// is empty or not a JSON object, and values that fail the checks above, are refused with
// the reason.
template <class R>
std::optional<R> ReadSection(const std::string& key, const std::string& text, std::string& reason) {
    if (text.empty()) {
        reason = "the value is empty";
        return std::nullopt;
    }
    auto read = engine::JsonUtility::FromJson<R>(text);
    if (!read) {
        reason = read.error();
        return std::nullopt;
    }
    reason = Check(*read);
    if (!reason.empty()) return std::nullopt;
    // The object mapper stops at the first field it cannot take: said, so that a field left
    // at its default is found.
    if (auto strict = engine::JsonMapper::Deserialize<R>(text); !strict) {
        engine::Debug::LogWarning("FbRemoteConfig: in \"" + key + "\", " + strict.error() +
                                  "; that value keeps its default");
    }
    return read.take();
}

std::string DefaultText(const std::string& key) {
    auto it = FbRemoteConfig::defaults.find(key);
    if (it == FbRemoteConfig::defaults.end()) return {};
    if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
    return std::to_string(std::get<std::int64_t>(it->second));
}

// One key: its value if it reads well, else its shipped default. Gives the record and
// the text it came from; a bad value costs only its own key.
template <class R>
R ReadKey(const std::string& key, const std::string& value, std::string& usedText) {
    std::string reason;
    if (auto record = ReadSection<R>(key, value, reason)) {
        usedText = value;
        return std::move(*record);
    }
    std::string fallback = DefaultText(key);
    if (fallback != value) {
        engine::Debug::LogWarning("FbRemoteConfig: the value of \"" + key + "\" was refused (" + reason +
                                  "); the shipped default is used");
        if (auto record = ReadSection<R>(key, fallback, reason)) {
            usedText = fallback;
            return std::move(*record);
        }
    }
    engine::Debug::LogError("FbRemoteConfig: no usable value for \"" + key + "\" (" + reason + ")");
    usedText.clear();
    return R{};
}

// Set for each load: without the payload key nothing is encrypted (said once).
bool gCanEncrypt = false;

std::string Encrypt(const std::string& key, const std::string& text) {
    if (text.empty() || !gCanEncrypt) return {};
    try {
        return Encryption::EncryptStringAES(text);
    } catch (const std::exception& e) {
        engine::Debug::LogError("FbRemoteConfig: the section \"" + key +
                                "\" could not be encrypted: " + e.what());
        return {};
    }
}

template <class R>
void Report(const std::string& key, const R& record) {
    if (FbRemoteConfig::Log) Say("[LoadValues] " + key + ": " + engine::JsonUtility::ToJson(record));
}

template <class R>
void Load(const std::string& key, const std::function<std::string(const std::string&)>& textOf, R& target,
          std::string* cipher = nullptr) {
    std::string used;
    target = ReadKey<R>(key, textOf(key), used);
    if (cipher) *cipher = Encrypt(key, used);
    Report(key, target);
}

template <class R>
void LoadShared(const std::string& key, const std::function<std::string(const std::string&)>& textOf,
                std::shared_ptr<R>& target, std::string* cipher = nullptr) {
    std::string used;
    target = std::make_shared<R>(ReadKey<R>(key, textOf(key), used));
    if (cipher) *cipher = Encrypt(key, used);
    Report(key, *target);
}

bool IsJsonObject(const std::string& text) {
    auto doc = nlohmann::json::parse(text, nullptr, false);
    return !doc.is_discarded() && doc.is_object();
}

engine::MainThreadExecutor& MainThread() {
    static engine::MainThreadExecutor executor;
    return executor;
}

}  // namespace

void FbRemoteConfig::LoadDefaults() {
    defaults.clear();
    for (const auto& entry : kTextKeys) {
        std::string path = std::string(kDefaultsFolder) + entry.resource;
        auto text = engine::Resources::LoadText(path);
        if (!text) engine::Debug::LogError("FbRemoteConfig: the shipped default \"" + path + "\" is missing");
        defaults[entry.key] = text.value_or(std::string{});
    }
    defaults[kLoginPopupKey] = std::int64_t{1};
}

void FbRemoteConfig::LoadValues() {
    auto& service = sdk::remoteconfig::FirebaseRemoteConfig::DefaultInstance();
    LoadValuesFrom([&](const std::string& key) { return service.GetValue(key).StringValue(); },
                   [&](const std::string& key) { return service.GetValue(key).BooleanValue(); });
}

void FbRemoteConfig::LoadValuesFrom(const std::function<std::string(const std::string&)>& textOf,
                                    const std::function<bool(const std::string&)>& boolOf) {
    gCanEncrypt = Encryption::HasValidPayloadKey();
    if (!gCanEncrypt) {
        engine::Debug::LogError(std::string("FbRemoteConfig: the payload key setting \"") +
                                Encryption::kPayloadKeyParameter +
                                "\" is missing or not 16 bytes; the sections could not be encrypted");
    }
    // The rating prompt reads this text itself; here it only has to be a JSON object.
    RaterConfig = textOf("app_rater_config");
    if (!IsJsonObject(RaterConfig)) RaterConfig = DefaultText("app_rater_config");
    Load("tutorial_config", textOf, tutorialConfig);
    Load("snua_config", textOf, snuaConfig);
    Load("notifications_config", textOf, notificationsConfig);
    Load("daily_rewards", textOf, dailyRewardsConfig, &dailyRewardsData);
    Load("ad_streak_config", textOf, adStreakConfig, &adStreakData);
    Load("controls_config", textOf, controlsConfig);
    Load("bots_and_matchmaking_config", textOf, botsConfig);
    Load("league_config", textOf, leagueConfig);
    Load("ab_test_config", textOf, abTestConfig);
    Load("event_longest_jump_config_new", textOf, longestJumpConfig, &longestJumpData);
    (void)longestJumpConfig.startDateTime();
    Load("event_longest_jump_difficulties", textOf, longestJumpDifficultiesConfig,
         &longestJumpDifficultiesData);
    LoadShared("lootbox_open_time", textOf, lootboxOpenTime, &lootboxOpenTimeData);
    LoadShared("boosters_config", textOf, boostersConfig, &boostersConfigData);
    Load("bot_league_chances", textOf, botLeagueChances);
    Load("divisions_geo_config", textOf, divisionsGeoConfig, &divisionsGeoConfigData);
    LoadShared("special_packs_config", textOf, specialPacksConfig);
    specialPacksConfig->Init();
    loginPopupEnabled = boolOf(kLoginPopupKey);
}

void FbRemoteConfig::ActivateFirebaseValues() {
    (void)sdk::remoteconfig::FirebaseRemoteConfig::DefaultInstance().ActivateAsync();
}

engine::Routine FbRemoteConfig::GetFirebaseToken() { co_await engine::NextFrame{}; }

engine::Routine FbRemoteConfig::Initialize(engine::GameObject* /*tokenButton*/) {
    // The status slot reads "disabled" until the check's answer reaches the main thread.
    struct Slot {
        DependencyStatus status = DependencyStatus::UnavailableDisabled;
        bool answered = false;
    };
    auto slot = std::make_shared<Slot>();
    sdk::auth::App::CheckAndFixDependenciesAsync().ContinueWith(
        [slot](const engine::Task<DependencyStatus>& task) {
            if (task.IsCompletedSuccessfully()) slot->status = task.Result();
            slot->answered = true;
        },
        MainThread());

    co_await engine::NextFrame{};

    const double waitStart = engine::Time::realtimeSinceStartup();
    while (slot->status != DependencyStatus::Available) {
        Say(std::string("Remote Config Could not resolve all Firebase dependencies: ") +
            std::string(sdk::auth::DependencyStatusName(slot->status)));
        // A check that has answered will not change its mind, and one that never answers
        // must not hold start-up for good: go on with the shipped defaults alone.
        if (slot->answered || engine::Time::realtimeSinceStartup() - waitStart >= kDependencyWaitLimit) {
            engine::Debug::LogWarning(std::string("FbRemoteConfig: the backend SDK is not available (") +
                                      std::string(sdk::auth::DependencyStatusName(slot->status)) +
                                      "); the shipped defaults are used");
            LoadDefaults();
            LoadValuesFrom([](const std::string& key) { return DefaultText(key); },
                           [](const std::string& key) {
                               return sdk::remoteconfig::ConfigValue{DefaultText(key)}.BooleanValue();
                           });
            co_return;
        }
        co_await engine::WaitForSeconds{0.25f};
    }

    LoadDefaults();
    auto download = CoroutineManager::Instance().StartCoroutine(DownloadRoutine());
    co_await download;
}

engine::Routine FbRemoteConfig::DownloadRoutine() {
    auto& service = sdk::remoteconfig::FirebaseRemoteConfig::DefaultInstance();
    auto setDefaults = service.SetDefaultsAsync(defaults);
    co_await setDefaults;
    auto fetch = service.FetchAsync(std::chrono::hours(12));
    co_await fetch;
    // The values read now are the ones active at this moment: what this fetch brought
    // takes effect once activated, on a later start.
    ActivateFirebaseValues();
    LoadValues();
}
