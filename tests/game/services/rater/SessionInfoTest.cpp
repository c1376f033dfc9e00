/*
 * Runs the same read and write checks over six saved player counters. Reads must agree with the
 * shared preference keys and their defaults, while writes are kept only when a profile is
 * installed and its first tutorial is done. Each table row pairs a key with its accessor
 * functions, so a new counter needs one more row and no new test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/storage/Preferences.h"
#include "game/core/data/PrefKeys.h"
#include "game/core/data/Prefs.h"
#include "game/services/rater/SessionInfo.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::Firebase::Prefs;

// The name serves three purposes: the test's suffix, the expected name of the key, and the raw key
// under which the engine's preferences are read and written.
struct Counter {
    const char* name;
    const PrefKeys::IntKey* key;
    int (*get)();
    void (*set)(int);
    int defaultValue;
};

void PrintTo(const Counter& c, std::ostream* os) { *os << c.name; }

const Counter kCounters[] = {
    {"Session", &PrefKeys::Session, &SessionInfo::Session, &SessionInfo::SetSession, 1},
    {"GameCounter", &PrefKeys::GameCounter, &SessionInfo::GameCounter, &SessionInfo::SetGameCounter, 0},
    {"GameBalance", &PrefKeys::GameBalance, &SessionInfo::GameBalance, &SessionInfo::SetGameBalance, 0},
    {"WonInARow", &PrefKeys::WonInARow, &SessionInfo::WonInARow, &SessionInfo::SetWonInARow, 0},
    {"WonDuels", &PrefKeys::WonDuels, &SessionInfo::WonDuels, &SessionInfo::SetWonDuels, 0},
    {"LostDuels", &PrefKeys::LostDuels, &SessionInfo::LostDuels, &SessionInfo::SetLostDuels, 0},
};

class SessionInfoTest : public testing_support::EngineTest, public testing::WithParamInterface<Counter> {};

TEST_P(SessionInfoTest, ReadsThroughItsKeyWithTheOneDefault) {
    const Counter& c = GetParam();
    EXPECT_EQ(c.key->name, c.name);
    EXPECT_EQ(c.get(), c.defaultValue) << "nothing stored yet";
    EXPECT_EQ(c.get(), Prefs::Get(*c.key)) << "the same default as every other reader of the key";
    // Writing straight to the engine's store bypasses the write rule, so this checks the reading
    // side alone.
    engine::Preferences::SetInt(c.name, 9);
    EXPECT_EQ(c.get(), 9);
    EXPECT_EQ(Prefs::Get(*c.key), 9);
}

TEST_P(SessionInfoTest, AWriteIsKeptOnlyOnceTheFirstTutorialIsDone) {
    const Counter& c = GetParam();
    c.set(c.defaultValue + 1);
    EXPECT_EQ(c.get(), c.defaultValue) << "no profile yet: dropped";

    auto profile = std::make_shared<PrefsData>();
    Prefs::Init(profile);
    c.set(c.defaultValue + 1);
    EXPECT_EQ(c.get(), c.defaultValue) << "tutorial not completed: dropped";

    // The installed profile is shared with the test, so setting the flag here takes effect without
    // a second Init. For Session the value now goes from 1 to 2.
    profile->mvpTutorialCompleted = true;
    c.set(c.get() + 1);
    EXPECT_EQ(c.get(), c.defaultValue + 1);
    // The fallback of -1 matches no expected value, so a key that was never written cannot pass.
    EXPECT_EQ(engine::Preferences::GetInt(c.name, -1), c.defaultValue + 1) << "saved under the key";
}

INSTANTIATE_TEST_SUITE_P(Counters, SessionInfoTest, testing::ValuesIn(kCounters),
                         [](const testing::TestParamInfo<Counter>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
