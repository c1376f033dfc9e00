// Where the age gate's configuration comes from: the download, the cached copy or the
// built-in one, for every connection, download outcome and cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/FileIo.h"
#include "game/ads/mediation/AdParameters.h"
#include "game/ads/mediation/AgeTagManager.h"
#include "tests/game/ads/AdsTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

using QEL::Ads::AdParameters;
using QEL::Ads::AgeTagManager;
using sdk::adhost::AdHost;
using sdk::adhost::Mode;

// Runs AgeTagManager through combinations of connection, download outcome and cache file, and
// checks which configuration becomes current, what the cache file holds afterwards and which
// events were raised. A case prepares the host and the cache, subscribes, starts
// DownloadAndSetConfig and steps the engine until isConfigSet. A second table leaves the download
// out and calls LoadLastOrDefault with various things at the cache's path. Results are read from
// the manager's static fields, and the texts are chosen so that these fields tell the sources
// apart.
enum class Download { Good, Error, Garbage, NoSystemEnabled, Held, Refused };
// Bad is a file that exists but does not parse. It has to lead to the built-in configuration and
// still be left on disk unchanged.
enum class Cache { None, Good, Bad };

struct SourceCase {
    bool connected;
    Download download;
    Cache cache;
    std::string name;
};
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

// As downloaded (mixed case), and as an earlier run kept it.
constexpr const char* kDownloaded = R"({"SystemEnabled": true, "esrb": "t"})";
// The rating alone tells the three sources apart: "T" when downloaded, "M17+" from this copy and
// "E" when built in. The flag cannot do that, as it is false both here and in the built-in
// configuration.
constexpr const char* kCached = R"({"systemenabled": false, "ESRB": "m17+"})";
constexpr const char* kBadCache = "this was never a configuration";

// Each of the 3 caches is combined with 6 online outcomes and 1 offline case, which makes 21
// cases.
std::vector<SourceCase> AllCases() {
    const std::pair<Download, const char*> downloads[] = {
        {Download::Good, "good download"}, {Download::Error, "HTTP 500"},
        {Download::Garbage, "garbage"},    {Download::NoSystemEnabled, "no systemenabled"},
        {Download::Held, "held past 5 s"}, {Download::Refused, "refused address"}};
    const std::pair<Cache, const char*> caches[] = {
        {Cache::None, "no cache"}, {Cache::Good, "good cache"}, {Cache::Bad, "bad cache"}};
    std::vector<SourceCase> out;
    for (auto [cache, cacheName] : caches) {
        for (auto [download, downloadName] : downloads)
            out.push_back({true, download, cache, std::string("online, ") + downloadName + ", " + cacheName});
        // Offline, the host still serves a good text, so a manager that ignored the connection
        // would end with the downloaded configuration and fail the case.
        out.push_back({false, Download::Good, cache, std::string("offline, ") + cacheName});
    }
    return out;
}

class AgeTagSources : public testing_support::EngineTest, public ::testing::WithParamInterface<SourceCase> {
protected:
    std::filesystem::path CacheFile() const { return dataPath() / "AgeConfig" / "AgeConfig.txt"; }
    std::optional<std::string> CacheText() const { return engine::ReadFileBounded(CacheFile(), 1 << 20); }
    AdHost host;
};

TEST_P(AgeTagSources, GiveOneConfigurationAndKeepTheLastGoodText) {
    const SourceCase& c = GetParam();
    switch (c.download) {
        case Download::Good:
            host.ServeText(AdHost::kAgeConfigPath, kDownloaded);
            break;
        case Download::Error:
            host.SetMode(AdHost::kAgeConfigPath, Mode::Fail);
            break;
        case Download::Garbage:
            host.SetMode(AdHost::kAgeConfigPath, Mode::Garbage);
            break;
        case Download::NoSystemEnabled:
            host.ServeText(AdHost::kAgeConfigPath, "{}");
            break;
        case Download::Held:
            host.SetMode(AdHost::kAgeConfigPath, Mode::Hold);
            break;
        // Nothing is prepared on the host here, because the refusal comes from the address chosen
        // below.
        case Download::Refused:
            break;
    }
    // The refused address does not point to the host, so the host's request count has to stay at 0
    // for it.
    AdParameters::current.ageTagConfigUrl = c.download == Download::Refused
                                                ? "http://ages.example/age_config.json"
                                                : host.Url(AdHost::kAgeConfigPath);
    if (c.cache != Cache::None) {
        std::filesystem::create_directories(CacheFile().parent_path());
        ASSERT_TRUE(engine::WriteFileAtomically(CacheFile(), c.cache == Cache::Good ? kCached : kBadCache));
    }
    // Taken after the cache is written and before the manager starts, so that a failed download
    // can be shown to leave the text as it was, whether good, bad or absent.
    const std::optional<std::string> cacheBefore = CacheText();

    std::vector<bool> finished;
    int offline = 0;
    // Both subscriptions come before the start, so an event raised inside DownloadAndSetConfig
    // itself is counted too.
    auto s1 = AgeTagManager::ConfigurationFinished().Subscribe([&](bool set) { finished.push_back(set); });
    auto s2 = AgeTagManager::NoInternetConnection().Subscribe([&] { ++offline; });
    auto* manager = engine::GameObject::Create("Ads").AddComponent<AgeTagManager>();
    const bool connected = c.connected;
    manager->DownloadAndSetConfig([connected] { return connected; });
    // At 60 frames a second this allows 7 s, which leaves room for the 5 s timeout of a held
    // download. The paced steps do not wait for requests the host is holding, so the frames go on
    // while the answer is kept back.
    ASSERT_TRUE(ads_test::StepUntil(
        engine(), &host, [] { return AgeTagManager::isConfigSet; }, 60 * 7));
    const double settledAt = engine::Time::realtimeSinceStartup();

    const bool downloaded = c.connected && c.download == Download::Good;
    // A held request counts as online although no answer comes: the host has seen it. Error and
    // garbage answers count as well, and the expected number is 1, so a failed download is not
    // tried again before the configuration is set.
    const bool online = c.connected && c.download != Download::Refused;
    if (downloaded) {
        EXPECT_EQ(AgeTagManager::currentSource, AgeTagManager::Source::Downloaded);
        EXPECT_TRUE(AgeTagManager::currentConfig.SystemEnabled);
        EXPECT_EQ(AgeTagManager::currentConfig.ESRB, "T");
        EXPECT_EQ(CacheText(), std::optional<std::string>(kDownloaded))
            << "kept as downloaded, not lower-cased";
    } else {
        const bool cached = c.cache == Cache::Good;
        EXPECT_EQ(AgeTagManager::currentSource,
                  cached ? AgeTagManager::Source::Cached : AgeTagManager::Source::BuiltIn);
        EXPECT_FALSE(AgeTagManager::currentConfig.SystemEnabled);
        EXPECT_EQ(AgeTagManager::currentConfig.ESRB, cached ? "M17+" : "E");
        EXPECT_EQ(CacheText(), cacheBefore) << "a bad download leaves the cache alone";
    }
    // ConfigurationFinished is expected when a text arrived and was given to the parser: true for
    // the good one, false for garbage or "{}". An HTTP error, a timeout, a refused address and a
    // missing connection raise nothing, so a listener cannot wait for this event alone.
    const bool parsedSomething =
        c.connected && (c.download == Download::Good || c.download == Download::Garbage ||
                        c.download == Download::NoSystemEnabled);
    EXPECT_EQ(finished, parsedSomething ? std::vector<bool>{downloaded} : std::vector<bool>{});
    EXPECT_EQ(offline, c.connected ? 0 : 1);
    EXPECT_EQ(host.Requests(AdHost::kAgeConfigPath), online ? 1 : 0);
    if (c.connected && c.download == Download::Held) {
        EXPECT_GE(settledAt, AgeTagManager::kDownloadTimeoutSeconds) << "given up after 5 s of real time";
        // The margin of 0.1 s is six frames at 60 a second, so the fallback has to follow the
        // timeout almost at once.
        EXPECT_LT(settledAt, AgeTagManager::kDownloadTimeoutSeconds + 0.1);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AgeTagSources, ::testing::ValuesIn(AllCases()), testing_support::CaseName{});

struct CacheCase {
    // A plain function pointer is enough for the table because its lambdas capture nothing.
    const char* name;
    // Writes the cache's place in the data folder.
    void (*make)(const std::filesystem::path& file);
    bool cached;
};
void PrintTo(const CacheCase& c, std::ostream* os) { *os << c.name; }

class AgeTagCache : public testing_support::EngineTest, public ::testing::WithParamInterface<CacheCase> {};

TEST_P(AgeTagCache, OnlyAReadableRegularFileOfAtMost64KbIsUsed) {
    const auto file = dataPath() / "AgeConfig" / "AgeConfig.txt";
    std::filesystem::create_directories(file.parent_path());
    // The parent folder already exists at this point, so the cases differ only in what stands at
    // the file's own path.
    GetParam().make(file);
    auto* manager = engine::GameObject::Create("Ads").AddComponent<AgeTagManager>();
    EXPECT_EQ(manager->CacheFile(), file);
    // No frame is stepped after this call, so the configuration has to be set by the time it
    // returns.
    manager->LoadLastOrDefault();
    EXPECT_TRUE(AgeTagManager::isConfigSet);
    EXPECT_EQ(AgeTagManager::currentSource,
              GetParam().cached ? AgeTagManager::Source::Cached : AgeTagManager::Source::BuiltIn);
    // The good copy turns the gate on and the built-in configuration has it off, so the flag
    // confirms that the cached text was applied and not just named as the source.
    EXPECT_EQ(AgeTagManager::currentConfig.SystemEnabled, GetParam().cached);
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AgeTagCache,
    ::testing::Values(
        CacheCase{"a good copy",
                  [](const auto& f) { WriteText(f, R"({"systemEnabled": true, "esrb": "T"})"); }, true},
        CacheCase{"no file", [](const auto&) {}, false},
        CacheCase{"an empty file", [](const auto& f) { WriteText(f, ""); }, false},
        CacheCase{"unreadable text", [](const auto& f) { WriteText(f, "{\"systemEnabled\": tr"); }, false},
        CacheCase{"a folder in its place", [](const auto& f) { std::filesystem::create_directories(f); },
                  false},
        CacheCase{"over 64 KB",
                  [](const auto& f) {
                      // The text is valid JSON padded with 70 * 1024 = 71680 characters, above the
                      // limit of 65536 bytes, so its size is the one reason to refuse it.
                      WriteText(f, R"({"systemEnabled": true, "esrb": "T", "pad": ")" +
                                       std::string(70 * 1024, 'x') + "\"}");
                  },
                  false}),
    testing_support::CaseName{});

}  // namespace
