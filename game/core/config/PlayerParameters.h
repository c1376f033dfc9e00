#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/base/Singleton.h"
#include "game/core/config/PlayerParametersSO.h"
#include "game/core/data/tables/TableEnums.h"

struct PlayerGlobalParametersSO;
struct PartsPresetSO;
class PartsData;

// The ride's entry to its tuning and to the statistics of the two bikes: the player's,
// from the equipped parts of the profile, and the opponent's, from the parts that come with
// its recorded ride.
//
// The component lives in the scenes; the statics find it, and make a persistent one when
// no scene has brought it, so the ride always has its assets. On creation it loads the
// assets it was not given from "Tuning/PlayerGlobalParameters", "Tuning/PlayerParameters"
// and "Tuning/EnemyParameters".
class PlayerParameters : public Singleton<PlayerParameters> {
public:
    std::shared_ptr<PlayerGlobalParametersSO> globalConfig;
    std::shared_ptr<PlayerParametersSO> config;
    std::shared_ptr<PlayerParametersSO> enemyConfig;
    bool globalConfigInitialized = false;

    void Awake() override;

    // The shared tuning; its run-time set-up runs on the first call.
    static std::shared_ptr<PlayerGlobalParametersSO> GetGlobalConfig();
    // The player's statistics when true, the opponent's when false.
    static std::shared_ptr<PlayerParametersSO> GetConfig(bool isControlling);

    // The player's statistics from the profile's equipped parts and their levels.
    static void CalculatePlayerParameters();
    // The opponent's from its recording: part id and level per part type.
    static void CalculateEnemyParameters(const std::vector<int>& partsEquipped,
                                         const std::vector<int>& partsLevels);
    static void CalculatePlayerParametersFromPartsPreset(const PartsPresetSO& preset);

    // The parts table the sums read: the built-in one unless a test put another in.
    static std::shared_ptr<const PartsData> PartsTable();
    static void SetPartsTable(std::shared_ptr<const PartsData> table);

    // The registered component, made (persistent) when there is none.
    static PlayerParameters& Get();
};

// One part type's equipped part as a profile or a recording gives it; absent when the
// source has no entry for the type.
struct EquippedPart {
    int partId{};
    int level{};
};

// The seven statistics summed over part types 0..7, by statistic number. A type without an
// entry, an id or level the table lacks, or a row without a statistic reads the stock part
// (id 0) at level 1 instead; each such case is described in `problems`.
std::array<float, kStatisticsCount> SumPartStatistics(const PartsData& table,
                                                      const std::vector<std::optional<EquippedPart>>& parts,
                                                      std::vector<std::string>& problems);
