// The cost of one analytics event with the 24 common parameters (a profile of 8 part types
// with 4 parts each) sent to all three sinks, the analytics log's writes included, beside
// an empty engine frame in the same run. The goal: under 0.3 % of a 60 fps frame per event,
// that is under 50 microseconds (50,000 ns of real time an iteration).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/content/Content.h"
#include "game/core/data/tables/TableEnums.h"
#include "game/services/analytics/AnalyticsManager.h"

namespace {

constexpr int kPartTypes = 8;
constexpr int kPartsPerType = 4;

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kordavin-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void SetUpPlayer() {
    auto profile = std::make_shared<PrefsData>();
    profile->hard = 120.0f;
    profile->soft = 5400.0f;
    profile->maxChampionship = 3;
    auto rarity = std::make_shared<PartsRarity>();
    for (int type = 0; type < kPartTypes; ++type) {
        BikeParts parts;
        parts.partType = static_cast<PartType>(type);
        PartRarity row;
        row.partType = std::string(PartTypeName(static_cast<PartType>(type)));
        for (int part = 0; part < kPartsPerType; ++part) {
            parts.cardsCount.push_back(part + type);
            parts.partLevels.push_back(1);
            row.rarity.push_back(part);
        }
        profile->bikeParts.push_back(std::move(parts));
        rarity->partsRarity.push_back(std::move(row));
    }
    QEL::Firebase::Prefs::Init(profile);
    Content::data = std::make_shared<ContentData>();
    Content::data->rarity = rarity;
    AnalyticsManager::set_hard_game(250.0f);
    AnalyticsManager::set_soft_spent(1200.0f);
    AnalyticsManager::set_duel_win_count(12);
    AnalyticsManager::set_win_in_row(2);
}

void BM_EmptyEngineFrame(benchmark::State& state) {
    TempFolder folder;
    engine::EngineConfig config;
    config.persistentDataPath = folder.path();
    engine::Engine game(config, std::make_shared<engine::TestClock>());
    for (auto _ : state) game.Step();
}
BENCHMARK(BM_EmptyEngineFrame)->UseRealTime();

void BM_LogEventToAllSinks(benchmark::State& state) {
    TempFolder folder;
    engine::EngineConfig config;
    config.persistentDataPath = folder.path();
    engine::Engine game(config, std::make_shared<engine::TestClock>());
    SetUpPlayer();
    game.Step();
    for (auto _ : state) AnalyticsManager::LogEvent("duels_start_1", LogTo::All);
}
BENCHMARK(BM_LogEventToAllSinks)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
