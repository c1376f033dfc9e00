#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/storage/FileIo.h"
#include "engine/storage/Files.h"
#include "tests/engine/storage/StorageTestSupport.h"
#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using engine::Files;
using storage_test::MakeFifo;
using storage_test::MakeFolder;
using storage_test::MakeSocket;
using storage_test::Put;
using storage_test::Slurp;

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Something that is not a regular file, put where a file is expected.
struct NotAFile {
    const char* name;
    void (*make)(const fs::path&);
};

void PrintTo(const NotAFile& c, std::ostream* os) { *os << c.name; }

void MakeLinkToFifo(const fs::path& p) {
    MakeFifo(p.parent_path() / "pipe");
    fs::create_symlink("pipe", p);
}

class NotARegularFileTest : public testing_support::EngineTest,
                            public testing::WithParamInterface<NotAFile> {};

// Opening a named pipe for reading waits for a writer that never comes; every read by path
// must refuse such a thing at once, and say so.
TEST_P(NotARegularFileTest, ReadsRefuseItWithoutWaiting) {
    storage_test::Watchdog watchdog(60);
    fs::create_directories(dataPath() / "content");
    const fs::path file = dataPath() / "content" / "data.json";
    GetParam().make(file);

    engine::LogCapture log;
    EXPECT_EQ(Files::ReadText("content/data.json"), std::nullopt);
    EXPECT_EQ(Files::ReadBytes("content/data.json"), std::nullopt);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not a regular file"));
    EXPECT_FALSE(Files::FileExists("content/data.json"));

    std::string error;
    EXPECT_EQ(engine::ReadFileBounded(file, 1 << 20, &error), std::nullopt);
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotARegularFileTest,
                         testing::Values(NotAFile{"NamedPipe", MakeFifo}, NotAFile{"Folder", MakeFolder},
                                         NotAFile{"Socket", MakeSocket},
                                         NotAFile{"LinkToNamedPipe", MakeLinkToFifo}),
                         [](const auto& info) { return std::string(info.param.name); });

class FileIoTest : public testing_support::EngineTest {};

TEST_F(FileIoTest, BoundedReadGivesTheWholeFileUpToItsCap) {
    const fs::path file = dataPath() / "cache.bin";
    std::string error = "stale";
    EXPECT_EQ(engine::ReadFileBounded(file, 100, &error), std::nullopt);
    EXPECT_EQ(error, "") << "a missing file is no error";

    Put(file, "");
    EXPECT_EQ(engine::ReadFileBounded(file, 100, &error), "");
    const std::string bytes("\0\x01\xFFtext\n", 8);
    Put(file, bytes);
    EXPECT_EQ(engine::ReadFileBounded(file, bytes.size(), &error), bytes);
    EXPECT_EQ(error, "");
    EXPECT_EQ(engine::ReadFileBounded(file, bytes.size() - 1, &error), std::nullopt);
    EXPECT_NE(error.find("larger than 7 bytes"), std::string::npos) << error;
    EXPECT_EQ(engine::ReadFileBounded(file, bytes.size() - 1), std::nullopt);  // no error wanted

    // The same cap through a store, logged there.
    engine::LogCapture log;
    EXPECT_EQ(Files::Persistent().ReadText("cache.bin", bytes.size() - 1), std::nullopt);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "larger than"));
    EXPECT_EQ(Files::Persistent().ReadText("cache.bin", bytes.size()), bytes);
}

// Two programs replacing one file at the same moment: each writer has a temporary file of its
// own, so every write succeeds whole and nothing is left behind.
TEST_F(FileIoTest, TwoProcessesReplacingOneFileBothSucceed) {
    const fs::path file = dataPath() / "data.json";
    const std::string contents[] = {std::string(30000, 'a'), std::string(20000, 'b')};
    auto writer = [&](const std::string& content) {
        return [&file, &content] {
            for (int i = 0; i < 60; ++i)
                if (!engine::WriteFileAtomically(file, content)) return 1;
            return 0;
        };
    };
    auto codes = storage_test::RunTogether({writer(contents[0]), writer(contents[1])});
    EXPECT_EQ(codes, (std::vector<int>{0, 0}));
    std::string final = Slurp(file);
    EXPECT_TRUE(final == contents[0] || final == contents[1]) << final.size() << " bytes";
    EXPECT_EQ(Names(dataPath()), std::vector<std::string>{"data.json"});
}

struct FailedWrite {
    const char* name;
    // Sets the trouble up for `file` (which holds "old"); returns the path to write to.
    fs::path (*arrange)(const fs::path& file);
    // Whether the write runs in a child process (for limits that must not reach the tests).
    bool inChild;
};

void PrintTo(const FailedWrite& c, std::ostream* os) { *os << c.name; }

class FailedWriteTest : public testing_support::EngineTest,
                        public testing::WithParamInterface<FailedWrite> {};

// A write that cannot finish reports why, leaves the old content and no temporary file.
TEST_P(FailedWriteTest, LeavesTheOldContentAndNoTemporaryFile) {
    const fs::path file = dataPath() / "data.json";
    Put(file, "old");
    const fs::path target = GetParam().arrange(file);
    const std::string content(64 * 1024, 'n');

    bool ok = true;
    std::string error;
    if (GetParam().inChild) {
        // The child reports the outcome by its exit code: 0 refused with a reason.
        auto codes = storage_test::RunTogether({[&] {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{1024, 1024};  // as a full disk does, the file cannot grow past this
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
            std::string childError;
            if (engine::WriteFileAtomically(target, content, &childError)) return 1;
            return childError.empty() ? 2 : 0;
        }});
        ok = codes != std::vector<int>{0};
        error = ok ? "" : "reported by the child";
    } else {
        ok = engine::WriteFileAtomically(target, content, &error);
    }
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Slurp(file), "old");
    std::vector<std::string> expected = {"data.json"};
    if (target.parent_path() == dataPath() && target != file) expected.push_back(target.filename().string());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(dataPath()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Troubles, FailedWriteTest,
    testing::Values(FailedWrite{"FileCannotGrow", [](const fs::path& file) { return file; }, true},
                    FailedWrite{"FolderMissing",
                                [](const fs::path& file) { return file.parent_path() / "none" / "x.json"; },
                                false},
                    FailedWrite{"TargetIsAFolderWithFiles",
                                [](const fs::path& file) {
                                    fs::create_directories(file.parent_path() / "folder" / "inside");
                                    return file.parent_path() / "folder";
                                },
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
