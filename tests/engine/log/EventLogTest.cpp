/*
 * Checks appending to files and the size-capped event log built from two files. Tests write into a
 * temporary folder and compare the exact bytes on disk, since the cap counts bytes including each
 * line's newline. Failures are expected as return values and log entries.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/log/EventLog.h"
#include "engine/storage/AppendFile.h"
#include "tests/support/EngineTest.h"

namespace {

// Binary mode keeps newline bytes as they are on disk. A file that cannot be opened reads as an
// empty string.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(AppendFileTest, AppendsAfterWhatTheFileHeldAndCountsItsSize) {
    testing_support::TempDir dir;
    const auto path = dir.path() / "nested" / "lines.txt";
    {
        // The block closes this file before it is opened again below. Opening also has to create
        // the missing "nested" folder.
        auto file = engine::AppendFile::Open(path);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->size(), 0u);
        ASSERT_TRUE(file->Append("one\n"));
    }
    auto file = engine::AppendFile::Open(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 4u) << "a reopened file counts what it held";
    ASSERT_TRUE(file->Append("two\n"));
    EXPECT_EQ(file->size(), 8u);
    EXPECT_EQ(Read(path), "one\ntwo\n");

    std::string error;
    EXPECT_FALSE(engine::AppendFile::Open(dir.path(), &error)) << "a folder is no file to append to";
    EXPECT_FALSE(error.empty());
}

TEST(AppendFileTest, AppendTextStaysInsideTheStore) {
    testing_support::TempDir dir;
    engine::FileStore store(dir.path());
    engine::LogCapture log;
    EXPECT_TRUE(engine::AppendText(store, "logs/a.txt", "x"));
    EXPECT_TRUE(engine::AppendText(store, "logs/a.txt", "y"));
    EXPECT_EQ(Read(dir.path() / "logs" / "a.txt"), "xy");
    // The path climbs out of the store's folder, so it is refused with a logged error and no file
    // appears next door.
    EXPECT_FALSE(engine::AppendText(store, "../escape.txt", "z"));
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape.txt"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "outside the folder"));
}

TEST(EventLogTest, AFullFileBecomesTheOldFileAndTheNewLineStartsAFreshOne) {
    testing_support::TempDir dir;
    engine::EventLog log(dir.path(), "events.jsonl", "events.old.jsonl", 12);
    ASSERT_TRUE(log.Write("aaaa"));  // 5 bytes
    ASSERT_TRUE(log.Write("bbbb"));  // 10
    EXPECT_FALSE(std::filesystem::exists(log.oldPath()));
    ASSERT_TRUE(log.Write("cccc"));  // would be 15: rotates first
    EXPECT_EQ(Read(log.oldPath()), "aaaa\nbbbb\n");
    EXPECT_EQ(Read(log.path()), "cccc\n");
    ASSERT_TRUE(log.Write("dddd"));
    // The current file holds 10 bytes and this line needs 5 more, which passes 12, so a second
    // rotation happens.
    ASSERT_TRUE(log.Write("eeee"));
    EXPECT_EQ(Read(log.oldPath()), "cccc\ndddd\n") << "the older file is replaced";
    EXPECT_EQ(Read(log.path()), "eeee\n");
    // At 27 bytes with its newline, the line can never fit under the cap of 12.
    ASSERT_TRUE(log.Write("a line longer than the cap"));
    EXPECT_EQ(Read(log.path()), "a line longer than the cap\n") << "kept whole, in a file of its own";
}

TEST(EventLogTest, AnExistingFileIsContinuedAndCountsTowardsTheCap) {
    testing_support::TempDir dir;
    { std::ofstream(dir.path() / "events.jsonl") << "earlier\n"; }
    // The file already holds 8 bytes; "next" and its newline make 13, so the first write rotates.
    engine::EventLog log(dir.path(), "events.jsonl", "events.old.jsonl", 12);
    ASSERT_TRUE(log.Write("next"));
    EXPECT_EQ(Read(log.path()), "next\n");
    EXPECT_EQ(Read(log.oldPath()), "earlier\n");
}

TEST(EventLogTest, AnUnwritableFolderCostsOneWarning) {
    testing_support::TempDir dir;
    // A folder that cannot be made: a file stands where it would go.
    const auto blocked = dir.path() / "blocked";
    // The temporary stream closes at the end of the statement, so the file exists before the log
    // tries to use its path as a folder.
    std::ofstream(blocked) << "a file";
    // Made before the log, so a warning from its construction would be counted too.
    engine::LogCapture capture;
    engine::EventLog log(blocked / "logs", "events.jsonl", "events.old.jsonl", 1024);
    EXPECT_FALSE(log.Write("one"));
    EXPECT_FALSE(log.Write("two"));
    EXPECT_TRUE(log.failed());
    // Two failed writes share one warning, which keeps a lasting fault from flooding the log.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1u);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
