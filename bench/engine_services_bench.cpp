// Speed of the engine services: JSON parse and write of a profile-shaped document of about
// 200 KB with both read policies, and a preferences save of 1,000 keys.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/json/Json.h"
#include "engine/storage/Preferences.h"

namespace {

// Times JSON reading and writing on one generated document, then the saving of preferences.
// MakeProfile fills a Profile from a fixed seed until its JSON reaches a wanted size, and Document
// keeps that text for the four JSON benchmarks, so their times refer to the same input. The two
// parse benchmarks differ only in the entry point they call, and the two write benchmarks only in
// the second argument of ToJson. The preferences benchmark is independent of them and works in a
// temporary folder of its own.
struct Lootbox {
    bool isActive{};
    int lootBoxId{};
    std::int64_t openDate{};
    int lootboxIndex{};
};
ENGINE_JSON_FIELDS(Lootbox, isActive, lootBoxId, openDate, lootboxIndex)

struct BikeParts {
    int currentEquipped{};
    std::optional<std::vector<int>> equippedParts;
    int partType{};
    std::vector<int> cardsCount;
    std::vector<int> partLevels;
};
ENGINE_JSON_FIELDS(BikeParts, currentEquipped, equippedParts, partType, cardsCount, partLevels)

struct DivisionPlayer {
    std::string name;
    std::string facebookId;
    std::string id;
    float soft{};
    int rank{};
};
ENGINE_JSON_FIELDS(DivisionPlayer, name, facebookId, id, soft, rank)

struct Profile {
    float soft{};
    float hard{};
    int maxChampionship{};
    int rankPoints{};
    bool mvpTutorialCompleted{};
    // MakeProfile gives the three optionals of this struct a value, so the benchmarks measure them
    // filled, while streakAdsWatched stays an empty list.
    std::optional<std::vector<Lootbox>> lootboxes;
    std::vector<int> streakAdsWatched;
    std::int64_t lastDailyDate{};
    std::string fbId;
    std::vector<BikeParts> bikeParts;
    std::optional<int> divisionRoom;
    std::optional<std::vector<DivisionPlayer>> divisionPlayers;
    std::string name;
    std::map<std::string, int> intPrefs;
    std::map<std::string, float> floatPrefs;
    std::map<std::string, std::string> stringPrefs;
};
ENGINE_JSON_FIELDS(Profile, soft, hard, maxChampionship, rankPoints, mvpTutorialCompleted, lootboxes,
                   streakAdsWatched, lastDailyDate, fbId, bikeParts, divisionRoom, divisionPlayers, name, intPrefs,
                   floatPrefs, stringPrefs)

Profile MakeProfile(std::size_t targetBytes) {
    // The fixed seed repeats the same numbers on each run with the same standard library, which
    // keeps timings comparable.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> small(0, 99);
    Profile p;
    p.soft = 12345.6f;
    p.hard = 78.9f;
    p.rankPoints = 1200;
    // Too large for a double to hold exactly: at this size doubles lie 128 apart, so a detour
    // through one would turn the final 123 into 128.
    p.lastDailyDate = 639'000'000'000'000'123;
    p.fbId = "1234567890";
    p.name = "Rider";
    p.divisionRoom = 3;
    // The optional needs a vector before the push_back calls below may dereference it.
    p.lootboxes.emplace();
    for (int i = 0; i < 4; ++i) p.lootboxes->push_back({i % 2 == 0, i, 639'000'000'000'000'000 + i, i});
    for (int t = 0; t < 8; ++t) {
        BikeParts b;
        b.partType = t;
        b.equippedParts = std::vector<int>{1, 2, 0, 3};
        for (int i = 0; i < 40; ++i) {
            b.cardsCount.push_back(small(rng));
            b.partLevels.push_back(small(rng) % 10);
        }
        p.bikeParts.push_back(std::move(b));
    }
    p.divisionPlayers.emplace();
    int n = 0;
    // The size is checked by writing the whole profile again before each batch of 50, so the
    // result has at least targetBytes and may exceed it by part of a batch. The cost falls outside
    // the timed loops.
    while (engine::JsonUtility::ToJson(p).size() < targetBytes) {
        for (int i = 0; i < 50; ++i, ++n) {
            p.divisionPlayers->push_back({"Player " + std::to_string(n), std::to_string(100000000 + n),
                                          "id-" + std::to_string(n * 7919), static_cast<float>(small(rng)) * 1.37f,
                                          n});
            p.intPrefs["counter_" + std::to_string(n)] = n;
            p.floatPrefs["value_" + std::to_string(n)] = static_cast<float>(n) / 3.0f;
            p.stringPrefs["text_" + std::to_string(n)] = "entry " + std::to_string(n);
        }
    }
    return p;
}

// Built on the first call and shared afterwards; the parse benchmarks fetch it before their loops,
// so generation is not timed.
const std::string& Document() {
    static const std::string text = engine::JsonUtility::ToJson(MakeProfile(200 * 1024));
    return text;
}

void BM_ParseMapper(benchmark::State& state) {
    const std::string& text = Document();
    for (auto _ : state) {
        auto r = engine::JsonMapper::Deserialize<Profile>(text);
        if (!r) state.SkipWithError(r.error().c_str());
        // Keeps the parse from being optimised away. The result is destroyed at the end of each
        // pass, so freeing it is part of the measured time.
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseMapper)->Unit(benchmark::kMillisecond);

void BM_ParseUtility(benchmark::State& state) {
    const std::string& text = Document();
    for (auto _ : state) {
        auto r = engine::JsonUtility::FromJson<Profile>(text);
        if (!r) state.SkipWithError(r.error().c_str());
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseUtility)->Unit(benchmark::kMillisecond);

void BM_WriteCompact(benchmark::State& state) {
    Profile p = *engine::JsonMapper::Deserialize<Profile>(Document());
    for (auto _ : state) benchmark::DoNotOptimize(engine::JsonUtility::ToJson(p));
    // Document was written by the same one-argument ToJson, so its length serves for the byte
    // rate.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Document().size()));
}
BENCHMARK(BM_WriteCompact)->Unit(benchmark::kMillisecond);

void BM_WritePretty(benchmark::State& state) {
    Profile p = *engine::JsonMapper::Deserialize<Profile>(Document());
    for (auto _ : state) benchmark::DoNotOptimize(engine::JsonUtility::ToJson(p, true));
}
BENCHMARK(BM_WritePretty)->Unit(benchmark::kMillisecond);

void BM_PreferencesSave1000Keys(benchmark::State& state) {
    // The process id keeps two simultaneous runs out of each other's folder.
    auto folder = std::filesystem::temp_directory_path() / ("kordavin-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        engine::EngineConfig config;
        config.persistentDataPath = folder;
        engine::Engine engine(config, std::make_shared<engine::TestClock>());
        std::vector<std::string> keys;
        for (int i = 0; i < 1000; ++i) keys.push_back("key_" + std::to_string(i));
        int round = 0;
        for (auto _ : state) {
            state.PauseTiming();
            // A new round number changes the values before each save: key_3 is 4 in round 1 and 5
            // in round 2. The 1,000 keys split into 334 ints, 333 floats and 333 strings.
            ++round;
            for (int i = 0; i < 1000; ++i) {
                if (i % 3 == 0)
                    engine::Preferences::SetInt(keys[static_cast<std::size_t>(i)], round + i);
                else if (i % 3 == 1)
                    engine::Preferences::SetFloat(keys[static_cast<std::size_t>(i)], static_cast<float>(round) * 0.5f);
                else
                    engine::Preferences::SetString(keys[static_cast<std::size_t>(i)], "value " + std::to_string(round));
            }
            // Only Save is timed; the setters run while the clock is paused.
            state.ResumeTiming();
            if (!engine::Preferences::Save()) state.SkipWithError("save failed");
        }
    }
    // Runs after the inner scope has destroyed the engine that uses this folder.
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PreferencesSave1000Keys)->Unit(benchmark::kMillisecond);

}  // namespace

// Stands outside the unnamed namespace because it defines main, which must be global.
BENCHMARK_MAIN();
