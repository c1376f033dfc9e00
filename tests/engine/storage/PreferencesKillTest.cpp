// A save killed at any moment must leave the previous or the new state, and a store that opens.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/PreferencesDatabase.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Preferences;

constexpr int kKeys = 250;

void SetGeneration(int generation) {
    for (int k = 0; k < kKeys; ++k) {
        Preferences::SetInt("i" + std::to_string(k), generation);
        Preferences::SetString("s" + std::to_string(k), "generation " + std::to_string(generation));
    }
}

class PreferencesKillTest : public testing_support::EngineTest {
protected:
    // Reopens the store as a new run would and returns the one generation every key holds
    // (-1 when the keys disagree, 0 when the store is empty).
    int ReopenedGeneration() {
        engine::LogCapture log;
        Restart();
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << "the store did not open cleanly";
        EXPECT_FALSE(std::filesystem::exists(dataPath() / "preferences.db.corrupt-1"));
        if (!Preferences::HasKey("i0")) {
            for (int k = 0; k < kKeys; ++k)
                if (Preferences::HasKey("i" + std::to_string(k)) || Preferences::HasKey("s" + std::to_string(k)))
                    return -1;
            return 0;
        }
        int generation = Preferences::GetInt("i0", -1);
        for (int k = 0; k < kKeys; ++k) {
            if (Preferences::GetInt("i" + std::to_string(k), -1) != generation) return -1;
            if (Preferences::GetString("s" + std::to_string(k)) != "generation " + std::to_string(generation))
                return -1;
        }
        // Let the next child open the file alone.
        Restart();
        return generation;
    }

    static void ExpectKilled(pid_t child) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended with status " << status;
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
    }
};

// The child kills itself at a chosen point of its third save: after some rows, just
// before the commit, or just after the save returned.
TEST_F(PreferencesKillTest, KilledAtChosenPointsOfASave) {
    struct Point {
        int row;  // rows written when killed; -1 before the commit; 0 after the save
        int expected;
    };
    for (Point point : {Point{1, 2}, Point{137, 2}, Point{2 * kKeys, 2}, Point{-1, 2}, Point{0, 3}}) {
        SCOPED_TRACE("kill point " + std::to_string(point.row));
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int generation = 1; generation <= 3; ++generation) {
                SetGeneration(generation);
                if (generation == 3 && point.row != 0)
                    engine::PreferencesDatabase::SetWriteHookForTests([row = point.row](int written) {
                        if (written == row) ::raise(SIGKILL);
                    });
                Preferences::Save();
            }
            ::raise(SIGKILL);
            ::_exit(1);
        }
        ExpectKilled(child);
        EXPECT_EQ(ReopenedGeneration(), point.expected);
        std::filesystem::remove(dataPath() / "preferences.db");
        std::filesystem::remove(dataPath() / "preferences.db-wal");
        std::filesystem::remove(dataPath() / "preferences.db-shm");
    }
}

// The child saves without pause and reports each finished save; the parent kills it at an
// unforeseen moment. Every save reported as finished must be there, and nothing mixed.
TEST_F(PreferencesKillTest, KilledWhileSavingInALoop) {
    int lastSeen = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const int start = lastSeen;
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            for (int generation = start + 1;; ++generation) {
                SetGeneration(generation);
                if (Preferences::Save()) {
                    if (::write(fds[1], &generation, sizeof generation) != sizeof generation) break;
                }
            }
            ::_exit(1);
        }
        ::close(fds[1]);
        // Wait for a different number of finished saves each round, then kill.
        int acknowledged = start;
        const int wanted = start + 1 + round % 4;
        while (acknowledged < wanted) {
            int generation = 0;
            if (::read(fds[0], &generation, sizeof generation) != sizeof generation) break;
            acknowledged = generation;
        }
        ::kill(child, SIGKILL);
        // Saves finished after the last read are fine too: drain what the pipe still holds.
        ExpectKilled(child);
        int generation = 0;
        while (::read(fds[0], &generation, sizeof generation) == sizeof generation) acknowledged = generation;
        ::close(fds[0]);
        ASSERT_GE(acknowledged, wanted) << "the child stopped saving";

        int reopened = ReopenedGeneration();
        EXPECT_GE(reopened, acknowledged);
        EXPECT_LE(reopened, acknowledged + 1);  // at most the one save the kill interrupted
        lastSeen = std::max(reopened, acknowledged);
    }
}

}  // namespace
