// Something that is not a regular file where the store or its journal should be: it is no
// store, so it is set aside where it can be; start-up never waits on it.
#include <sys/stat.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "tests/engine/storage/StorageTestSupport.h"
#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using engine::Preferences;
using storage_test::MakeFifo;
using storage_test::MakeFolder;
using storage_test::MakeSocket;

struct Case {
    const char* name;
    const char* where;  // the file it takes the place of
    void (*make)(const fs::path&);
    bool folderLocked;   // the folder cannot be changed (nothing can be renamed in it)
    const char* keptAs;  // the name it is set aside as, or none when it stays
    bool valuesSurvive;  // a good store beside it keeps its values
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PreferencesNotAFileTest : public testing_support::EngineTest,
                                public testing::WithParamInterface<Case> {};

TEST_P(PreferencesNotAFileTest, IsSetAsideOrLeftWithoutWaitingOnIt) {
    const Case& c = GetParam();
    storage_test::Watchdog watchdog(60);
    Preferences::SetString("login", "player-7");
    ASSERT_TRUE(Preferences::Save());
    Restart();
    if (std::string_view(c.where) == "preferences.db") fs::remove(dataPath() / "preferences.db");
    const fs::path odd = dataPath() / c.where;
    c.make(odd);
    const auto kind = fs::symlink_status(odd).type();

    engine::LogCapture log;
    std::unique_ptr<storage_test::AsOrdinaryUser> user;
    if (c.folderLocked) {
        ::chmod(dataPath().c_str(), 0555);
        user = std::make_unique<storage_test::AsOrdinaryUser>();
        if (!user->active()) GTEST_SKIP() << "permissions cannot be made to apply here";
    }
    EXPECT_EQ(Preferences::GetString("login"), c.valuesSurvive ? "player-7" : "");
    Preferences::SetInt("after", 1);
    const bool usable = c.keptAs != nullptr;
    EXPECT_EQ(Preferences::Save(), usable);
    user.reset();
    ::chmod(dataPath().c_str(), 0755);

    if (usable) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(odd)) && fs::symlink_status(odd).type() == kind);
        EXPECT_EQ(fs::symlink_status(dataPath() / c.keptAs).type(), kind) << "kept as it was, only renamed";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not a regular file"));
        Restart();
        EXPECT_EQ(Preferences::GetInt("after"), 1);
        EXPECT_EQ(Preferences::HasKey("login"), c.valuesSurvive);
    } else {
        EXPECT_EQ(fs::symlink_status(odd).type(), kind) << "left where it is";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "could not be moved aside"));
        EXPECT_EQ(Preferences::GetInt("after"), 1) << "kept in memory";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PreferencesNotAFileTest,
    testing::Values(Case{"NamedPipe", "preferences.db", MakeFifo, false, "preferences.db.corrupt-1", false},
                    Case{"Folder", "preferences.db", MakeFolder, false, "preferences.db.corrupt-1", false},
                    Case{"Socket", "preferences.db", MakeSocket, false, "preferences.db.corrupt-1", false},
                    Case{"NamedPipeAsJournal", "preferences.db-wal", MakeFifo, false,
                         "preferences.db-wal.corrupt-1", true},
                    Case{"NamedPipeInALockedFolder", "preferences.db", MakeFifo, true, nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
