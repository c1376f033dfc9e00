/*
 * Looks up text, bytes and JSON by a path without its extension, under a root folder that is
 * either mounted or named in the engine config. The main fixture writes a small tree into a
 * temporary folder and mounts it after the base set-up, so its tests read known files. A mount
 * lasts for one engine run; a restart goes back to the default root.
 */
#include "engine/resources/Resources.h"

#include <fstream>

#include "tests/support/EngineTest.h"

namespace {

using engine::Resources;

struct Table {
    int version{};
    std::vector<std::string> names;
};
ENGINE_JSON_FIELDS(Table, version, names)

class ResourcesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Put("RemoteDefaults/tutorial_config.txt", "{\"a\":1}\n");
        Put("Data/GlobalVariables.json", R"({"version":4,"names":["x","y"]})");
        Put("Data/Broken.json", R"({"version":"four"})");
        Put("Languages/langres-en.json", "en");
        // The explicit length keeps the leading zero byte, where a plain C string would end at
        // once.
        Put("Keys/key.bytes", std::string("\x00\x01\x02", 3));
        Put("Both.json", "json");
        Put("Both.txt", "txt");
        Resources::Mount(mount_.path());
    }
    void Put(const std::string& rel, const std::string& bytes) {
        auto p = mount_.path() / rel;
        std::filesystem::create_directories(p.parent_path());
        // The unnamed stream closes at the end of the statement, so the bytes are written out
        // before a test reads them.
        std::ofstream(p, std::ios::binary) << bytes;
    }
    testing_support::TempDir mount_;
};

TEST_F(ResourcesTest, LoadsByPathWithoutExtension) {
    EXPECT_EQ(Resources::LoadText("RemoteDefaults/tutorial_config"), "{\"a\":1}\n");  // untrimmed
    EXPECT_EQ(Resources::LoadBytes("Keys/key"), (std::vector<std::uint8_t>{0, 1, 2}));
    // Two files share this stem, and the .txt one wins over the .json one.
    EXPECT_EQ(Resources::LoadText("Both"), "txt");
    auto table = Resources::LoadJson<Table>("Data/GlobalVariables");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->version, 4);
    EXPECT_EQ(table->names, (std::vector<std::string>{"x", "y"}));
}

TEST_F(ResourcesTest, MissingOrRefusedIsEmptyWithALoggedError) {
    // Besides plain misses, these cover a wrong letter case, a trailing newline, an absolute path
    // and a folder. Data/../Data/GlobalVariables would resolve to a file that exists, yet it is
    // refused for its parent step.
    const char* missing[] = {"RemoteDefaults/none", "languages/langres-en", "Languages/langres-en\n", "../x",
                             "/etc/passwd", "", "Data/../Data/GlobalVariables", "Data"};
    for (const char* path : missing) {
        SCOPED_TRACE(path);
        // A new capture in each round makes the count of 1 belong to this path alone.
        engine::LogCapture log;
        EXPECT_EQ(Resources::LoadText(path), std::nullopt);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    }
    engine::LogCapture log;
    EXPECT_EQ(Resources::LoadJson<Table>("Data/Broken"), nullptr);
    // The logged error names the JSON field that did not convert, here a string where version
    // needs an int.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "$.version"));
    EXPECT_EQ(Resources::LoadJson<Table>("Data/Missing"), nullptr);
}

TEST_F(ResourcesTest, TheMountLastsUntilTheEngineStops) {
    EXPECT_EQ(Resources::root(), mount_.path());
    Restart();
    EXPECT_EQ(Resources::root(), Resources::DefaultRoot());
    EXPECT_EQ(Resources::DefaultRoot().filename(), "resources");
    EXPECT_TRUE(std::filesystem::is_directory(Resources::DefaultRoot()));
}

// The program names its resources' folder; without a mount that folder is where they come from.
class ConfiguredResourcesTest : public testing_support::EngineTest {
protected:
    void Configure(engine::EngineConfig& config) override { config.resourcesRoot = folder_.path(); }
    testing_support::TempDir folder_;
};

TEST_F(ConfiguredResourcesTest, TheConfiguredFolderIsTheDefault) {
    std::ofstream(folder_.path() / "Greeting.txt") << "hi";
    EXPECT_EQ(Resources::DefaultRoot(), folder_.path());
    EXPECT_EQ(Resources::LoadText("Greeting"), "hi");
}

}  // namespace
