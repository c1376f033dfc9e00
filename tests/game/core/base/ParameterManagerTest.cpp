/*
 * Checks the lookup of project parameters from two resources: a text file naming the platform, and
 * the JSON configuration whose file name ends in that platform. The tests write both into a
 * temporary folder that SetUp() mounts, then call Instance(), which loads them and logs what it
 * could not read. Without a usable configuration the manager still exists, but has no keys and
 * throws on Get().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/core/base/ParameterManager.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::ProjectPluginParameters::MissingParameterError;
using QEL::ProjectPluginParameters::ParameterConfig;
using QEL::ProjectPluginParameters::ParameterManager;

class ParameterManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Resources::Mount(resources.path());
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before it is read. Binary mode keeps a newline in the text as it is on each platform.
        std::ofstream(resources.path() / name, std::ios::binary) << text;
    }
    // The word in the first file has to match the ending of the second file's name, or the
    // configuration is not found.
    void WriteAndroid() {
        Write("project-plugin-params-current.txt", "android");
        Write("project-plugin-params-config-android.json",
              R"({"parameters": {"esrb": "T", "apprater_enabled": "true", "apprater_link": "market://x",
                                 "ads_admob_fs_video_01": "unit-1"}})");
    }
    testing_support::TempDir resources;
};

TEST_F(ParameterManagerTest, LooksUpThePlatformsParameters) {
    WriteAndroid();
    // Started before the first Instance() call, so that errors from loading are captured too.
    engine::LogCapture log;
    ParameterManager& params = ParameterManager::Instance();
    EXPECT_EQ(&ParameterManager::Instance(), &params);
    EXPECT_EQ(ParameterManager::GetCurrentPlatformString(), "android");
    EXPECT_TRUE(params.Has("esrb"));
    EXPECT_FALSE(params.Has("ad_config"));
    EXPECT_EQ(params.Get("esrb"), "T");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(ParameterManagerTest, AMissingKeyIsLoggedAndThrown) {
    WriteAndroid();
    engine::LogCapture log;
    try {
        ParameterManager::Instance().Get("ad_config");
        FAIL() << "no error";
    } catch (const MissingParameterError& e) {
        EXPECT_EQ(e.key(), "ad_config");
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No key configured: ad_config"));
}

TEST_F(ParameterManagerTest, GetAllReturnsANewFilteredMap) {
    WriteAndroid();
    ParameterManager& params = ParameterManager::Instance();
    // rfind with position 0 can match only at the start, which makes it a prefix test: two of the
    // four keys pass.
    auto rater = params.GetAll([](const std::string& key) { return key.rfind("apprater_", 0) == 0; });
    EXPECT_EQ(rater.size(), 2u);
    EXPECT_EQ(rater.at("apprater_link"), "market://x");
    // Writes to the returned map must not reach the manager, so both an overwritten and an added
    // key are tried.
    rater["apprater_link"] = "changed";
    rater["esrb"] = "M";
    EXPECT_EQ(params.Get("apprater_link"), "market://x");
    EXPECT_EQ(params.Get("esrb"), "T");
    // An empty filter gives an empty map and no exception.
    EXPECT_TRUE(params.GetAll({}).empty());
}

TEST_F(ParameterManagerTest, MissingOrBadResourcesLeaveNoConfiguration) {
    struct Case {
        const char* current;  // null: no platform resource
        const char* config;   // written as the "-android" configuration; null: none
        const char* logged;
    };
    // In the second case the newline stays part of the platform name, so the valid configuration
    // beside it is not found. In the third a number in place of a string makes the whole
    // configuration invalid.
    const Case cases[] = {
        {nullptr, nullptr, "No platform config at path: project-plugin-params-current"},
        {"android\n", R"({"parameters": {"esrb": "T"}})",
         "No config at path: project-plugin-params-config-android\n"},
        {"android", R"({"parameters": {"esrb": 18}})",
         "Invalid config at path: project-plugin-params-config-android"},
        {"android", "{ not json", "Invalid config at path"},
    };
    for (const Case& c : cases) {
        // A new engine for each case makes Instance() load again instead of keeping the previous
        // result. The files are replaced before that call.
        Restart();
        engine::Resources::Mount(resources.path());
        std::filesystem::remove_all(resources.path());
        std::filesystem::create_directories(resources.path());
        if (c.current) Write("project-plugin-params-current.txt", c.current);
        if (c.config) Write("project-plugin-params-config-android.json", c.config);
        engine::LogCapture log;
        ParameterManager& params = ParameterManager::Instance();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged)) << c.logged;
        EXPECT_FALSE(params.currentConfig().has_value());
        EXPECT_FALSE(params.Has("esrb"));
        EXPECT_TRUE(params.GetAll([](const std::string&) { return true; }).empty());
        EXPECT_THROW(params.Get("esrb"), MissingParameterError);
    }
}

TEST_F(ParameterManagerTest, TheShippedDesktopParametersLoad) {
    engine::Resources::Mount(engine::Resources::DefaultRoot());
    ParameterManager& params = ParameterManager::Instance();
    EXPECT_EQ(ParameterManager::GetCurrentPlatformString(), "desktop");
    for (const char* key :
         {"ads_admob_fs_app_id", "ads_admob_fs_entry", "ads_admob_fs_ingame", "ad_config",
          "url_ad_tag_config", "esrb", "ads_admob_fs_video_01", "apprater_config_id", "apprater_link"})
        EXPECT_TRUE(params.Has(key)) << key;
}

TEST(ParameterConfigTest, FromJson) {
    // The unknown "other" entry is ignored, and a parameter with an empty value still counts.
    auto config = ParameterConfig::FromJson(R"({"parameters": {"a": "1", "b": ""}, "other": 5})");
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->parameters.size(), 2u);
    EXPECT_FALSE(ParameterConfig::FromJson("[]").has_value());
    // An object without parameters is a valid, empty configuration, unlike the array above.
    EXPECT_TRUE(ParameterConfig::FromJson("{}")->parameters.empty());
}

}  // namespace
