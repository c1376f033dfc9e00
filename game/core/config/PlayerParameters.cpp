/*
 * Turns equipped bike parts into the statistics each of the two bikes rides with, and gives access
 * to the tuning assets that hold them. The player's parts come from the profile and the opponent's
 * from two lists; both become one optional part per part type, are summed by SumPartStatistics
 * against the current parts table, and are written into the config that GetConfig returns. Those
 * configs are shared objects, so a recalculation is seen by whoever already holds one. Bad part
 * data never stops a calculation: stock values fill the gaps and one warning lists them. A preset
 * skips the table and writes the player's config directly.
 */
#include "game/core/config/PlayerParameters.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "game/core/config/AssetLoader.h"
#include "game/core/config/JumpAssets.h"
#include "game/core/config/RideTuningAssets.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/content/Content.h"
#include "game/core/data/tables/PartsData.h"

namespace {

// Relies on crankset being the last part type: a type added after it would be left out of the
// sums.
constexpr int kPartTypeCount = static_cast<int>(PartType::crankset) + 1;

// Holds the table put in by SetPartsTable. The reset is registered on first access, so the
// override does not outlive a static reset.
std::shared_ptr<const PartsData>& PartsTableOverride() {
    static std::shared_ptr<const PartsData> table;
    [[maybe_unused]] static const bool registered = engine::RegisterStaticReset([] { table.reset(); });
    return table;
}

// Accepts a null row, so callers can pass a failed table lookup straight in. With duplicate
// entries for a statistic the first one counts.
const PartStat* FindStat(const PartData* row, StatisticsTypes type) {
    if (!row) return nullptr;
    for (const auto& stat : row->statistics)
        if (stat.statisticType == type) return &stat;
    return nullptr;
}

// Overwrites all the statistics, which also ends a temporary brake boost and puts the max-speed
// multiplier back to 1.
void Apply(PlayerParametersSO& target, const std::array<float, kStatisticsCount>& sums) {
    for (int j = 0; j < kStatisticsCount; ++j) target.SetStatistic(static_cast<StatisticsTypes>(j), sums[j]);
}

void Report(const char* whose, const std::vector<std::string>& problems) {
    if (problems.empty()) return;
    std::string text =
        std::string("[PlayerParameters] ") + whose + " parts not in the parts table, stock used:";
    for (const auto& p : problems) text += " " + p + ";";
    engine::Debug::LogWarning(text);
}

}  // namespace

// Works through the part types in order and adds one value per statistic. Example: if the equipped
// row has maxSpeed 4 but no weight, and the stock row has weight 1, the type adds 4 to maxSpeed
// and 1 to weight, and one problem is recorded.
std::array<float, kStatisticsCount> SumPartStatistics(const PartsData& table,
                                                      const std::vector<std::optional<EquippedPart>>& parts,
                                                      std::vector<std::string>& problems) {
    std::array<float, kStatisticsCount> sums{};
    for (int i = 0; i < kPartTypeCount; ++i) {
        auto type = static_cast<PartType>(i);
        std::string name(PartTypeName(type));
        // May be null when the table has no stock row; the lookups below then find nothing and the
        // type can add 0.
        const PartData* stock = table.GetPartData(type, 0, 1);
        const PartData* row = nullptr;
        const auto* equipped =
            static_cast<std::size_t>(i) < parts.size() && parts[static_cast<std::size_t>(i)]
                ? &*parts[static_cast<std::size_t>(i)]
                : nullptr;
        if (!equipped) {
            problems.push_back(name + " missing");
        } else {
            row = table.GetPartData(type, equipped->partId, equipped->level);
            if (!row)
                problems.push_back(name + " id " + std::to_string(equipped->partId) + " level " +
                                   std::to_string(equipped->level));
        }
        // From here row == stock means the stock part is already in use, either as the fallback or
        // because it is the equipped part.
        if (!row) row = stock;
        for (int j = 0; j < kStatisticsCount; ++j) {
            auto stat = static_cast<StatisticsTypes>(j);
            const PartStat* found = FindStat(row, stat);
            // Only the absent statistic is borrowed from the stock part; the others still come
            // from the equipped row.
            if (!found && row != stock) {
                found = FindStat(stock, stat);
                problems.push_back(name + " without " + std::string(StatisticsTypeName(stat)));
            }
            if (found) {
                // A statistic found in neither row leaves the sum unchanged, so it counts as 0.
                sums[static_cast<std::size_t>(j)] += found->value;
            } else if (!stock || row == stock) {
                problems.push_back(name + " stock part without " + std::string(StatisticsTypeName(stat)));
            }
        }
    }
    return sums;
}

void PlayerParameters::Awake() {
    // A component that fails to register stops here and loads no assets.
    if (!RegisterSingleton()) return;
    if (!globalConfig)
        globalConfig = AssetLoader::Load<PlayerGlobalParametersSO>("Tuning/PlayerGlobalParameters");
    if (!config) config = AssetLoader::Load<PlayerParametersSO>("Tuning/PlayerParameters");
    if (!enemyConfig) enemyConfig = AssetLoader::Load<PlayerParametersSO>("Tuning/EnemyParameters");
}

PlayerParameters& PlayerParameters::Get() {
    if (auto* instance = Instance()) return *instance;
    auto& go = engine::GameObject::Create("PlayerParameters");
    return *go.AddComponent<PlayerParameters>();
}

// Needs the component's flag as well as the asset, because a loaded asset still has to be
// initialized once before use.
std::shared_ptr<PlayerGlobalParametersSO> PlayerParameters::GetGlobalConfig() {
    auto& self = Get();
    if (!self.globalConfig) self.globalConfig = std::make_shared<PlayerGlobalParametersSO>();
    if (!self.globalConfigInitialized) {
        // Set before the call, so a nested GetGlobalConfig during Initialize does not start it
        // again.
        self.globalConfigInitialized = true;
        self.globalConfig->Initialize();
    }
    return self.globalConfig;
}

std::shared_ptr<PlayerParametersSO> PlayerParameters::GetConfig(bool isControlling) {
    auto& self = Get();
    // A reference to the member, so a default made below is stored and later calls return that
    // same object.
    auto& slot = isControlling ? self.config : self.enemyConfig;
    if (!slot) slot = std::make_shared<PlayerParametersSO>();
    return slot;
}

std::shared_ptr<const PartsData> PlayerParameters::PartsTable() {
    // A null override means the built-in table, so SetPartsTable(nullptr) switches back to it.
    if (auto& table = PartsTableOverride()) return table;
    return Content::partsData();
}

void PlayerParameters::SetPartsTable(std::shared_ptr<const PartsData> table) {
    PartsTableOverride() = std::move(table);
}

// Without a loaded profile each type stays absent, so the player gets a full stock bike and a
// warning that names each type.
void PlayerParameters::CalculatePlayerParameters() {
    std::vector<std::optional<EquippedPart>> parts(kPartTypeCount);
    if (const auto& profile = QEL::Firebase::Prefs::data) {
        for (int i = 0; i < kPartTypeCount; ++i) {
            for (const auto& entry : profile->bikeParts) {
                // The first profile entry of a type decides; the break below ignores duplicates.
                if (entry.partType != static_cast<PartType>(i)) continue;
                int id = entry.CurrentEquipped();
                // Levels are indexed by part id: id 2 with levels {1, 3, 5} gives level 5. An id
                // outside the list is passed on with level -1, so that the warning can show the id
                // instead of calling the part missing.
                if (id >= 0 && static_cast<std::size_t>(id) < entry.partLevels.size())
                    parts[static_cast<std::size_t>(i)] =
                        EquippedPart{id, entry.partLevels[static_cast<std::size_t>(id)]};
                else
                    parts[static_cast<std::size_t>(i)] = EquippedPart{id, -1};
                break;
            }
        }
    }
    std::vector<std::string> problems;
    // This shared pointer keeps the table alive while it is summed.
    auto table = PartsTable();
    auto sums = SumPartStatistics(*table, parts, problems);
    Report("player's", problems);
    Apply(*GetConfig(true), sums);
}

// A type needs an entry in both lists. With 8 ids but only 6 levels, types 6 and 7 are left absent
// and use stock parts.
void PlayerParameters::CalculateEnemyParameters(const std::vector<int>& partsEquipped,
                                                const std::vector<int>& partsLevels) {
    std::vector<std::optional<EquippedPart>> parts(kPartTypeCount);
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (i < partsEquipped.size() && i < partsLevels.size())
            parts[i] = EquippedPart{partsEquipped[i], partsLevels[i]};
    std::vector<std::string> problems;
    auto table = PartsTable();
    auto sums = SumPartStatistics(*table, parts, problems);
    Report("opponent's", problems);
    Apply(*GetConfig(false), sums);
}

// Each preset field goes in under the statistic that SetStatistic stores in the field of the same
// name, for example speedLossOnTurn through steering. A later CalculatePlayerParameters overwrites
// all of it.
void PlayerParameters::CalculatePlayerParametersFromPartsPreset(const PartsPresetSO& preset) {
    auto config = GetConfig(true);
    config->SetStatistic(StatisticsTypes::acceleration, preset.legsPower);
    config->SetStatistic(StatisticsTypes::brakes, preset.brakesPower);
    config->SetStatistic(StatisticsTypes::maxSpeed, preset.maxSpeed);
    config->SetStatistic(StatisticsTypes::steering, preset.speedLossOnTurn);
    config->SetStatistic(StatisticsTypes::suspension, preset.damper);
    config->SetStatistic(StatisticsTypes::turnAngle, preset.maxSteeringAngle);
    config->SetStatistic(StatisticsTypes::weight, preset.mass);
}
