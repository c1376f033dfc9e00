// What a start does with a store it cannot use at once: only a file that is plainly not a
// store is set aside; any other trouble leaves the file alone and the stored values survive.
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/PreferencesDatabase.h"
#include "tests/engine/storage/FullDiskVfs.h"
#include "tests/engine/storage/StorageTestSupport.h"
#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using engine::Preferences;
using storage_test::Put;
using storage_test::Slurp;

std::vector<std::string> AsideNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        auto name = entry.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos) names.push_back(name);
    }
    return names;
}

// A trouble in force from its making until End() (or its end of life).
class Trouble {
public:
    virtual ~Trouble() = default;
    virtual void End() {}
};

// The disk is full while the store opens and at the first save.
class FullDisk : public Trouble {
public:
    FullDisk() { vfs_.SetFull(true); }
    void End() override { vfs_.SetFull(false); }

private:
    storage_test::FullDiskVfs vfs_;
};

// Another program holds the store locked as the start opens it and lets go after the start
// has waited three times.
class HeldLock : public Trouble {
public:
    explicit HeldLock(const fs::path& file) {
        if (::pipe(toHolder_) != 0 || ::pipe(fromHolder_) != 0) return;
        holder_ = ::fork();
        if (holder_ == 0) ::_exit(Hold(file));
        char c = 0;
        if (::read(fromHolder_[0], &c, 1) != 1 || c != 'h') return;  // the lock is held now
        engine::PreferencesDatabase::SetLockWaitHookForTests([this](int waits) {
            ++waits_;
            if (waits == 3) Release();
        });
    }
    ~HeldLock() override {
        engine::PreferencesDatabase::SetLockWaitHookForTests(nullptr);
        if (holder_ > 0) {
            ::kill(holder_, SIGKILL);
            ::waitpid(holder_, nullptr, 0);
        }
        for (int fd : {toHolder_[0], toHolder_[1], fromHolder_[0], fromHolder_[1]}) ::close(fd);
    }
    int waits() const { return waits_; }

private:
    int Hold(const fs::path& file) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 1;
        // Exclusive locking keeps readers out too, as a program in the middle of its own
        // change to the file would.
        if (sqlite3_exec(db,
                         "PRAGMA locking_mode=EXCLUSIVE; BEGIN IMMEDIATE;"
                         " INSERT OR REPLACE INTO preferences VALUES ('holder', 1, 1)",
                         nullptr, nullptr, nullptr) != SQLITE_OK)
            return 2;
        char c = 'h';
        if (::write(fromHolder_[1], &c, 1) != 1 || ::read(toHolder_[0], &c, 1) != 1) return 3;
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        c = 'r';
        return ::write(fromHolder_[1], &c, 1) == 1 ? 0 : 4;
    }
    void Release() {
        char c = 'g';
        if (::write(toHolder_[1], &c, 1) != 1 || ::read(fromHolder_[0], &c, 1) != 1) return;
        int status = 0;
        if (::waitpid(holder_, &status, 0) == holder_) holder_ = -1;
    }
    int toHolder_[2] = {-1, -1};
    int fromHolder_[2] = {-1, -1};
    pid_t holder_ = -1;
    int waits_ = 0;
};

// The program may not write the store, or not even read it (mode 0); its folder it may change.
class NoPermission : public Trouble {
public:
    NoPermission(const fs::path& file, mode_t mode) : file_(file) {
        ::chmod(file_.parent_path().c_str(), 0777);
        ::chmod(file_.c_str(), mode);
        user_ = std::make_unique<storage_test::AsOrdinaryUser>();
    }
    ~NoPermission() override { NoPermission::End(); }
    void End() override {
        user_.reset();
        ::chmod(file_.c_str(), 0644);
        ::chmod(file_.parent_path().c_str(), 0755);
    }
    bool active() const { return user_ && user_->active(); }

private:
    fs::path file_;
    std::unique_ptr<storage_test::AsOrdinaryUser> user_;
};

// The file's content is replaced with `bytes` (made from the good store's).
class Replaced : public Trouble {
public:
    Replaced(const fs::path& file, const std::string& bytes) : bytes_(bytes) {
        Put(file, bytes);
        fs::remove(fs::path(file.string() + "-wal"));
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

std::string Damaged(std::string good) {
    for (std::size_t i = 4096; i < good.size(); i += 97) good[i] = static_cast<char>(good[i] ^ 0x5A);
    return good;
}

struct Case {
    const char* name;
    std::unique_ptr<Trouble> (*begin)(const fs::path& file);
    bool readDuringTrouble;  // the stored values are there while the trouble lasts
    bool saveDuringTrouble;  // a save while it lasts succeeds
    bool setAside;           // the file is set aside as not a store
    const char* logged;      // what the log says, or none for a clean start
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PreferencesTroubleTest : public testing_support::EngineTest, public testing::WithParamInterface<Case> {
protected:
    fs::path file() const { return dataPath() / "preferences.db"; }
};

TEST_P(PreferencesTroubleTest, OnlyAFileThatIsNoStoreIsSetAside) {
    const Case& c = GetParam();
    storage_test::Watchdog watchdog(120);
    // A good store, larger than a few pages, closed as a quitting game leaves it.
    Preferences::SetString("login", "player-7");
    Preferences::SetInt("coins", 40);
    for (int i = 0; i < 200; ++i) Preferences::SetString("k" + std::to_string(i), std::string(60, 'v'));
    ASSERT_TRUE(Preferences::Save());
    Restart();
    const std::string good = Slurp(file());
    ASSERT_GT(good.size(), 8192u);

    engine::LogCapture log;
    std::unique_ptr<Trouble> trouble = c.begin(file());
    if (auto* noPermission = dynamic_cast<NoPermission*>(trouble.get());
        noPermission && !noPermission->active())
        GTEST_SKIP() << "permissions cannot be made to apply here";

    // The start, and a change made while the trouble lasts.
    EXPECT_EQ(Preferences::GetString("login"), c.readDuringTrouble ? "player-7" : "");
    Preferences::SetInt("coins", 41);
    Preferences::SetString("new", "x");
    EXPECT_EQ(Preferences::Save(), c.saveDuringTrouble);
    EXPECT_EQ(Preferences::hasUnsavedChanges(), !c.saveDuringTrouble) << "changes not saved stay pending";
    trouble->End();
    if (!c.saveDuringTrouble) {
        EXPECT_EQ(Slurp(file()), good) << "the file is left exactly as it was";
        EXPECT_TRUE(Preferences::Save()) << "the next save after the trouble writes the changes";
        EXPECT_FALSE(Preferences::hasUnsavedChanges());
    }
    if (!c.setAside) {
        EXPECT_EQ(Preferences::GetString("login"), "player-7") << "the stored values come back";
    }
    if (auto* lock = dynamic_cast<HeldLock*>(trouble.get())) {
        EXPECT_EQ(lock->waits(), 3);
    }

    if (c.logged) {
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
    } else {
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    }

    trouble.reset();
    Restart();
    EXPECT_EQ(Preferences::GetInt("coins"), 41);
    EXPECT_EQ(Preferences::GetString("new"), "x");
    EXPECT_FALSE(Preferences::HasKey("holder"));
    if (c.setAside) {
        EXPECT_FALSE(Preferences::HasKey("login"));
        EXPECT_EQ(AsideNames(dataPath()), std::vector<std::string>{"preferences.db.corrupt-1"});
    } else {
        EXPECT_EQ(Preferences::GetString("login"), "player-7");
        EXPECT_EQ(Preferences::GetString("k199"), std::string(60, 'v'));
        EXPECT_EQ(AsideNames(dataPath()), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Troubles, PreferencesTroubleTest,
                         testing::Values(Case{"FullDisk",
                                              [](const fs::path&) -> std::unique_ptr<Trouble> {
                                                  return std::make_unique<FullDisk>();
                                              },
                                              true, false, false, "left as it is"},
                                         Case{"HeldLock",
                                              [](const fs::path& file) -> std::unique_ptr<Trouble> {
                                                  return std::make_unique<HeldLock>(file);
                                              },
                                              true, true, false, nullptr},
                                         Case{"NoPermission",
                                              [](const fs::path& file) -> std::unique_ptr<Trouble> {
                                                  return std::make_unique<NoPermission>(file, 0);
                                              },
                                              false, false, false, "left as it is"},
                                         Case{"ReadOnly",
                                              [](const fs::path& file) -> std::unique_ptr<Trouble> {
                                                  return std::make_unique<NoPermission>(file, 0444);
                                              },
                                              true, false, false, "cannot be written"},
                                         Case{"DamagedPages",
                                              [](const fs::path& file) -> std::unique_ptr<Trouble> {
                                                  return std::make_unique<Replaced>(file,
                                                                                    Damaged(Slurp(file)));
                                              },
                                              false, true, true, "preferences.db.corrupt-1"},
                                         Case{"NotADatabase",
                                              [](const fs::path& file) -> std::unique_ptr<Trouble> {
                                                  return std::make_unique<Replaced>(
                                                      file, "login=player-7\ncoins=40\n");
                                              },
                                              false, true, true, "preferences.db.corrupt-1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two first starts on one empty folder at the same moment: both end with a store that works
// and neither sets anything aside. Repeated, as the two meet differently each time.
TEST(PreferencesFirstStartsTest, TwoStartsOnOneEmptyFolderBothGetAStore) {
    storage_test::Watchdog watchdog(240);
    testing_support::TempDir folder;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path file = folder.path() / std::to_string(round) / "preferences.db";
        auto start = [&file](int which) {
            return [&file, which] {
                auto opened = engine::PreferencesDatabase::Open(file);
                if (!opened.database) return 1;
                if (!opened.keptAside.empty() || !opened.problem.empty()) return 2;
                engine::PreferenceChanges changes;
                changes.written.emplace_back("start" + std::to_string(which), which);
                std::string error;
                return opened.database->Write(changes, error) ? 0 : 3;
            };
        };
        EXPECT_EQ(storage_test::RunTogether({start(1), start(2)}), (std::vector<int>{0, 0}));
        EXPECT_EQ(AsideNames(file.parent_path()), std::vector<std::string>{});
        auto reopened = engine::PreferencesDatabase::Open(file);
        ASSERT_TRUE(reopened.database);
        EXPECT_EQ(reopened.entries.size(), 2u);
    }
}

}  // namespace
