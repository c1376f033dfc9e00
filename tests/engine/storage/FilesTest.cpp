/*
 * Drives the static file calls, which take paths relative to the engine's data folder, and checks
 * that paths leading out of it are refused. The first test takes files from creation to deletion,
 * so its steps rely on the ones before. The second puts a folder next to the data folder and a
 * link to it inside, tries five operations on each escaping path, then looks outside for changes.
 */
#include "engine/storage/Files.h"

#include <fstream>

#include "engine/core/Log.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Files;

class FilesTest : public testing_support::EngineTest {};

TEST_F(FilesTest, WriteReadCreateAndDeleteUnderTheDataFolder) {
    EXPECT_FALSE(Files::FileExists("content/data.json"));
    EXPECT_EQ(Files::ReadText("content/data.json"), std::nullopt);
    ASSERT_TRUE(Files::WriteText("content/data.json", "{\"version\":3}"));  // makes the folder
    EXPECT_TRUE(Files::DirectoryExists("content"));
    EXPECT_EQ(Files::ReadText("content/data.json"), "{\"version\":3}");
    EXPECT_TRUE(std::filesystem::exists(dataPath() / "content" / "data.json"));

    ASSERT_TRUE(Files::WriteText("content/data.json", "new"));  // replaced whole
    EXPECT_EQ(Files::ReadText("content/data.json"), "new");
    // The values 0 and 255 would show up a text conversion or a stop at a zero byte.
    std::vector<std::uint8_t> bytes = {0, 1, 255};
    ASSERT_TRUE(Files::WriteBytes("AgeConfig/AgeConfig.txt", bytes));
    EXPECT_EQ(Files::ReadBytes("AgeConfig/AgeConfig.txt"), bytes);
    // No temporary files are left behind.
    EXPECT_EQ(Files::Persistent().List("content"), std::vector<std::string>{"data.json"});

    EXPECT_TRUE(Files::Delete("content/data.json"));
    EXPECT_FALSE(Files::FileExists("content/data.json"));
    EXPECT_TRUE(Files::Delete("content/data.json"));  // already gone
    EXPECT_TRUE(Files::CreateDirectory("a/b/c"));
    // Deletion is recursive: a still holds b/c at this point.
    EXPECT_TRUE(Files::DeleteDirectory("a"));
    EXPECT_FALSE(Files::DirectoryExists("a"));
}

TEST_F(FilesTest, PathsThatLeaveTheFolderAreRefused) {
    // The name is built from the data folder's own, so tests with differently named data folders
    // do not share it.
    auto outside = dataPath().parent_path() / ("outside-" + dataPath().filename().string());
    std::filesystem::create_directory(outside);
    std::ofstream(outside / "secret.txt") << "secret";
    // The link itself lies inside the data folder, so link/secret.txt looks harmless as text and
    // is caught only by resolving the link.
    std::filesystem::create_directory_symlink(outside, dataPath() / "link");

    engine::LogCapture log;
    // The second path enters a, steps back, then climbs one level above the data folder. The
    // length 3 keeps the zero byte, without which the last path would be a plain "a".
    const std::string escaping[] = {
        "../outside.txt", "a/../../outside.txt", "/etc/passwd", "link/secret.txt",
        "../" + outside.filename().string() + "/secret.txt", std::string("a\0b", 3),
    };
    for (const auto& path : escaping) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Files::WriteText(path, "x"));
        EXPECT_EQ(Files::ReadText(path), std::nullopt);
        EXPECT_FALSE(Files::Delete(path));
        EXPECT_FALSE(Files::DeleteDirectory(path));
        EXPECT_FALSE(Files::CreateDirectory(path));
    }
    EXPECT_FALSE(Files::DeleteDirectory(""));  // the data folder itself
    EXPECT_FALSE(Files::WriteText("", "x"));
    // Six paths must give at least six errors; the bound is loose because each is tried five ways.
    EXPECT_GE(log.Count(engine::LogLevel::Error), 6u);
    std::ifstream in(outside / "secret.txt");
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "secret");
    EXPECT_FALSE(std::filesystem::exists(dataPath().parent_path() / "outside.txt"));
    // This folder is a sibling of the data folder, so the test removes it itself.
    std::filesystem::remove_all(outside);

    // Inside names that merely look odd are fine.
    EXPECT_TRUE(Files::WriteText("a..b/..c", "ok"));
    EXPECT_EQ(Files::ReadText("./a..b/..c"), "ok");
}

}  // namespace
