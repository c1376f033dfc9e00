#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/core/remote/RemoteConfigRecords.h"
#include "sdk/remoteconfig/RemoteConfig.h"

// Remote configuration: shipped defaults for every key, the backend's values fetched
// over them, and each key's JSON text parsed into the record the rest of the game
// reads. Sections that backend calls send back are also kept as cipher texts.
//
// The statics are written on the main thread by LoadValues (and by the debug panel's
// overrides) and keep their values for the rest of the run.
class FbRemoteConfig {
public:
    using DefaultValue = sdk::remoteconfig::DefaultValue;

    // Every key's shipped default, filled by LoadDefaults.
    static inline std::map<std::string, DefaultValue> defaults;

    static inline std::string RaterConfig;
    static inline TutorialConfig tutorialConfig;
    static inline SnuaConfig snuaConfig;
    static inline NotificationsConfig notificationsConfig;
    static inline DailyRewardsConfig dailyRewardsConfig;
    static inline DailyRewardsConfig adStreakConfig;
    static inline ControlsConfig controlsConfig;
    static inline BotsConfig botsConfig;
    static inline LeagueConfig leagueConfig;
    static inline AbTestConfig abTestConfig;
    static inline LongestJumpDataConfig longestJumpConfig;
    static inline LongestJumpDifficultiesConfig longestJumpDifficultiesConfig;
    static inline std::shared_ptr<LootboxOpenTime> lootboxOpenTime;
    static inline std::shared_ptr<BoostersData> boostersConfig;
    static inline BotsLeagueChances botLeagueChances;
    static inline DivisionsGeoConfig divisionsGeoConfig;
    static inline std::shared_ptr<SpecialPacksConfig> specialPacksConfig;
    static inline bool loginPopupEnabled{};

    // The encrypted section texts that backend calls send, rebuilt from exactly the
    // text each record was parsed from. Empty until LoadValues has run (or when the
    // payload key setting is missing).
    static inline std::string dailyRewardsData;
    static inline std::string adStreakData;
    static inline std::string longestJumpData;
    static inline std::string longestJumpDifficultiesData;
    static inline std::string lootboxOpenTimeData;
    static inline std::string boostersConfigData;
    static inline std::string divisionsGeoConfigData;

    // Start-up's remote configuration step: waits for the backend SDK's dependencies,
    // sets the defaults, fetches, starts the activation and parses the values.
    // `tokenButton` is not used.
    static engine::Routine Initialize(engine::GameObject* tokenButton);
    static void LoadDefaults();
    // Reads every key's active value into its record.
    static void LoadValues();
    // Starts the activation of the last fetched values; its end is not waited for.
    static void ActivateFirebaseValues();
    static engine::Routine GetFirebaseToken();

    // Where diagnostic lines go; silent unless set.
    static inline std::function<void(std::string_view)> Log;

    // How long start-up waits for the dependency check before it goes on with the
    // shipped defaults alone (seconds of real time).
    static constexpr double kDependencyWaitLimit = 10.0;
    static constexpr const char* kDefaultsFolder = "RemoteDefaults/";

private:
    static engine::Routine DownloadRoutine();
    static void LoadValuesFrom(const std::function<std::string(const std::string&)>& textOf,
                               const std::function<bool(const std::string&)>& boolOf);
};
