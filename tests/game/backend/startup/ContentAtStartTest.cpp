/*
 * Boots the game with a first content download that cannot be parsed and checks what start-up does
 * with the cache it finds. Each case puts a cache file in place, or none, before Boot, and the
 * test then steps until the main menu is loaded. Log times and recorded backend calls show whether
 * the load was repeated.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/backend/auth/LoginType.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/content/Content.h"
#include "tests/game/backend/startup/StartupFixture.h"

namespace {

using QEL::Firebase::Prefs;

enum class Cache { None, Valid, LackingASection };

struct Case {
    const char* name;
    Cache cache;
    // Start-up loads the backend again 5 s later; otherwise it goes on with the cache.
    bool retries;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ContentAtStartTest : public startup_test::StartupTest, public testing::WithParamInterface<Case> {
protected:
    static std::filesystem::path CachePath() {
        // filePath is read only after InitPath has run, so every access to the cache goes through
        // this function.
        Content::InitPath();
        return Content::filePath;
    }
    // A missing file gives an empty text, so the test can take its snapshot even when no cache was
    // written.
    static std::string ReadCache() {
        std::ifstream in(CachePath(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void WriteCache(Cache cache) {
        if (cache == Cache::None) return;
        auto doc = nlohmann::json::parse(*engine::Resources::LoadText("ContentSample/content"));
        // Removes a single section from the sample, which leaves well-formed JSON that is
        // nevertheless incomplete.
        if (cache == Cache::LackingASection) doc.erase("divisionsData");
        // An ofstream creates the file but not its directories.
        std::filesystem::create_directories(CachePath().parent_path());
        std::ofstream(CachePath(), std::ios::binary) << doc.dump(4);
    }
};

TEST_P(ContentAtStartTest, AContentReplyTheReaderRefuses) {
    const Case& c = GetParam();
    WriteCache(c.cache);
    const std::string cached = ReadCache();
    Prefs::Set("userLoginType", static_cast<int>(LoginType::Guest));
    // Once limits the broken reply to the first download, so a second attempt gets the regular one
    // and start-up can finish.
    backend_->On("OnDownloadContentV5").Raw("{ this is not content").Once();
    engine::LogCapture log;
    Boot();
    // Allows 900 steps, fifteen seconds at sixty a second, which leaves room for the 5 s wait
    // before a retry.
    ASSERT_TRUE(StepUntil([&] { return engine::SceneManager::IsLoaded("MainMenu"); }, 60 * 15));

    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the downloaded content is not a content document"));
    EXPECT_TRUE(Content::IsContentValid());
    if (c.retries) {
        EXPECT_EQ(TimesOf("backend load failed, retrying in 5 s").size(), 1u);
        EXPECT_EQ(backend_->CallsTo("OnDownloadContentV5").size(), 2u);
    } else {
        EXPECT_TRUE(TimesOf("backend load failed, retrying in 5 s").empty()) << "no retry with valid content";
        EXPECT_EQ(backend_->CallsTo("OnDownloadContentV5").size(), 1u);
        EXPECT_EQ(ReadCache(), cached) << "the cache is kept as it was";
    }
}

// Only the complete cache avoids the second download. An incomplete one counts as little as none:
// both lead to one retry message and two calls.
INSTANTIATE_TEST_SUITE_P(Caches, ContentAtStartTest,
                         testing::Values(Case{"NoCache", Cache::None, true},
                                         Case{"ValidCache", Cache::Valid, false},
                                         Case{"CacheLackingASection", Cache::LackingASection, true}),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
