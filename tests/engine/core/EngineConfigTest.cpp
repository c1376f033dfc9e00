// What a program passes to the engine when it starts it.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/support/EngineTest.h"

namespace {

// Without a configured folder the engine picks a named one directly under the system's temporary
// directory; a configured path is used as given.
TEST(EngineConfig, APersistentDataFolderIsTheProgramsOwnOrATemporaryOne) {
    {
        // The inner scope ends this engine before the configured one is created.
        engine::Engine unnamed;
        const auto& path = engine::Application::persistentDataPath();
        EXPECT_EQ(path.parent_path(), std::filesystem::temp_directory_path());
        EXPECT_FALSE(path.filename().empty());
    }
    testing_support::TempDir folder;
    engine::EngineConfig config;
    config.persistentDataPath = folder.path();
    engine::Engine named(config);
    EXPECT_EQ(engine::Application::persistentDataPath(), folder.path());
}

TEST(EngineConfig, InfoLinesPrintOnlyWhenTheProgramAsks) {
    for (bool print : {false, true}) {
        SCOPED_TRACE(print ? "asked" : "not asked");
        engine::EngineConfig config;
        config.printInfoLog = print;
        // The setting is given at construction, so each pass builds a new engine.
        engine::Engine e(config);
        ::testing::internal::CaptureStderr();
        engine::Debug::Log("an info line");
        engine::Debug::LogWarning("a warning");
        const std::string printed = ::testing::internal::GetCapturedStderr();
        // Comparing with the flag checks both passes: the line is present when asked for and
        // absent otherwise.
        EXPECT_EQ(printed.find("[info] an info line") != std::string::npos, print);
        // Warnings are printed in both passes, whatever the info setting.
        EXPECT_NE(printed.find("[warning] a warning"), std::string::npos);
    }
}

}  // namespace
