/*
 * Checks the animations that play when a championship row or the jump-event door is unlocked.
 * MakeUnlock builds a row with a lock object, an animator and a one-second clip and ties it to a
 * screen, and showing that screen is what sets the unlock off. The tests follow three traces: the
 * triggers in the animator's log, whether the lock is still active, and the value stored in the
 * prefs. The profile has to be in place before the screen opens, because the unlock decides by it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/data/PrefKeys.h"
#include "game/core/data/Prefs.h"
#include "game/duel/ChampionshipItem.h"
#include "game/duel/jumpevent/EventLongestJumpController.h"
#include "game/menus/framework/UnlockChampionshipItem.h"
#include "game/menus/framework/UnlockEventMenu.h"
#include "tests/game/menus/framework/MenuTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

using QEL::Firebase::Prefs;

// Counts how often one trigger was set, whatever value its log entry carries.
int Triggers(const engine::Animator& a, const std::string& name) {
    return static_cast<int>(
        std::count_if(a.log().begin(), a.log().end(), [&](const engine::AnimatorLogEntry& e) {
            return e.kind == engine::AnimatorLogEntry::Kind::SetTrigger && e.name == name;
        }));
}

class UnlockTest : public menus_test::MenuTest {
protected:
    // The unlock's row: a lock overlay over it, an animator that records what it is told and a
    // one-second clip.
    template <class T>
    T& MakeUnlock(const std::function<void(engine::GameObject& row, T& unlock)>& configure = {}) {
        engine::Engine::ConstructionScope scope(engine());
        engine::GameObject& row = engine::GameObject::Create("Row");
        // These two fields point at the row made last, so after a second MakeUnlock the tests see
        // the new row's lock and animator.
        lock = &engine::GameObject::Create("Lock");
        lock->transform().SetParent(&row.transform(), false);
        animator = row.AddComponent<engine::Animator>();
        T* unlock = row.AddComponent<T>();
        unlock->menu = engine::Handle<MenuBase>(screen);
        unlock->animator = engine::Handle<engine::Animator>(animator);
        unlock->animationClip = engine::AnimationClip::Create("Unlock", 1.0f);
        unlock->objectLock = engine::Handle<engine::GameObject>(lock);
        unlock->prefsKey = "unlock";
        unlock->animationTrigger = "Unlock";
        // Runs after the defaults and still inside the scope, so a test can replace or clear a
        // part before the creation hooks see it.
        if (configure) configure(row, *unlock);
        return *unlock;
    }
    void SetUp() override {
        MenuTest::SetUp();
        // The screen must exist before MakeUnlock, which hands it to the unlock as its menu.
        screen = Make("Screen").menu;
    }
    // Shows the screen (hiding it first when it is shown), then steps `seconds` of game time.
    void Open(double seconds = 0.0) {
        if (screen->isActive()) {
            screen->Hide(false);
            // The second lets the hiding animation finish, so that the Show below counts as a new
            // opening.
            StepSeconds(1.0);
        }
        screen->Show();
        StepSeconds(seconds);
    }

    MenuBase* screen = nullptr;
    engine::GameObject* lock = nullptr;
    engine::Animator* animator = nullptr;
};

// ---- championship rows

struct RowCase {
    std::string name;
    int id;
    int maxChampionship;
    bool hardLocked;
    bool isOneTime;
    int triggers;  // after two openings
    bool stored;
    bool lockAfterFirst;   // just after the first opening
    bool lockAfterClip;    // the clip's length later
    bool lockAfterSecond;  // just after the second opening
};
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class UnlockChampionshipItemTest : public UnlockTest, public ::testing::WithParamInterface<RowCase> {};

// Opens the screen twice and looks at the lock right after each opening and after the first clip.
// The difference between those moments tells a lock that waits for the clip from one that goes at
// once.
TEST_P(UnlockChampionshipItemTest, AnimatesWhenTheRowIsReached) {
    const RowCase& c = GetParam();
    auto profile = std::make_shared<PrefsData>();
    profile->maxChampionship = c.maxChampionship;
    Prefs::Init(profile);
    MakeUnlock<UnlockChampionshipItem>([&](engine::GameObject& row, UnlockChampionshipItem& unlock) {
        auto* item = row.AddComponent<ChampionshipItem>();
        item->id = c.id;
        item->isHardLocked = c.hardLocked;
        unlock.championshipItem = engine::Handle<ChampionshipItem>(item);
        unlock.isOneTime = c.isOneTime;
    });
    Step();
    // The stored flag belongs to one championship: for id 3 the key is "unlock_3".
    const std::string key = "unlock_" + std::to_string(c.id);

    screen->Show();
    EXPECT_EQ(lock->activeSelf(), c.lockAfterFirst);
    // A tenth of a second, six frames, more than the clip's length, so the check does not fall on
    // the frame in which the clip ends.
    StepSeconds(1.1);
    EXPECT_EQ(lock->activeSelf(), c.lockAfterClip);

    // Puts the lock back by hand, so that its state after the second opening is the work of that
    // opening alone.
    lock->SetActive(true);
    Open();
    EXPECT_EQ(lock->activeSelf(), c.lockAfterSecond);
    StepSeconds(1.1);
    EXPECT_EQ(Triggers(*animator, "Unlock"), c.triggers);
    EXPECT_EQ(Prefs::Get(key, false), c.stored);
}

// A row is reached when its id is at most the profile's highest championship. Id 3 of 3 plays
// once, stores its flag and at the second opening drops the lock without the clip. Id 3 of 2 and
// the hard-locked id 2 of 4 keep it. Championship 0 loses the lock without trigger or flag. The
// row that is not one-time stores nothing, so it triggers twice and its lock is back to waiting
// for the clip.
INSTANTIATE_TEST_SUITE_P(Rows, UnlockChampionshipItemTest,
                         ::testing::Values(RowCase{"a reached row animates once then only loses its lock", 3,
                                                   3, false, true, 1, true, true, false, false},
                                           RowCase{"a row still locked keeps its lock and stores nothing", 3,
                                                   2, false, true, 0, false, true, true, true},
                                           RowCase{"championship 0 never animates", 0, 4, false, true, 0,
                                                   false, false, false, false},
                                           RowCase{"a hard-locked row keeps its lock", 2, 4, true, true, 0,
                                                   false, true, true, true},
                                           RowCase{"an unlock that is not one-time plays at every opening", 2,
                                                   2, false, false, 2, false, true, false, true}),
                         testing_support::CaseName{});

TEST_F(UnlockTest, TheStoredFlagIsThePrefsKeyAnUnderscoreAndTheChampionshipId) {
    auto profile = std::make_shared<PrefsData>();
    profile->maxChampionship = 3;
    Prefs::Init(profile);
    UnlockChampionshipItem& unlock =
        MakeUnlock<UnlockChampionshipItem>([](engine::GameObject& row, UnlockChampionshipItem& u) {
            auto* item = row.AddComponent<ChampionshipItem>();
            item->id = 3;
            u.championshipItem = engine::Handle<ChampionshipItem>(item);
            u.isOneTime = true;
            u.prefsKey = "champUnlock";
        });
    Step();
    EXPECT_EQ(unlock.PrefsKey(), "champUnlock_3");
    screen->Show();
    // No time has passed since the screen was shown, so the flag is stored when the animation
    // starts and not when the clip ends.
    EXPECT_EQ(Prefs::Get("champUnlock_3", false), true);
}

TEST_F(UnlockTest, TheLockWaitsInGameTimeAndMissingPartsAreLoggedOnce) {
    engine::LogCapture log;
    auto profile = std::make_shared<PrefsData>();
    profile->maxChampionship = 5;
    Prefs::Init(profile);
    MakeUnlock<UnlockChampionshipItem>([](engine::GameObject& row, UnlockChampionshipItem& u) {
        auto* item = row.AddComponent<ChampionshipItem>();
        item->id = 1;
        u.championshipItem = engine::Handle<ChampionshipItem>(item);
    });
    Step();
    screen->Show();
    engine::Time::SetTimeScale(0.0f);
    // Three seconds of real time are three times the clip's length, so a wait in real time would
    // already have removed the lock.
    StepSeconds(3.0);
    EXPECT_TRUE(lock->activeSelf()) << "the clip's wait stands still at time scale 0";
    engine::Time::SetTimeScale(1.0f);
    StepSeconds(1.1);
    EXPECT_FALSE(lock->activeSelf());

    // Without animator and clip the lock goes at once, each lack logged once.
    auto& bare = MakeUnlock<UnlockChampionshipItem>([](engine::GameObject& row, UnlockChampionshipItem& u) {
        auto* item = row.AddComponent<ChampionshipItem>();
        item->id = 2;
        u.championshipItem = engine::Handle<ChampionshipItem>(item);
        // Clearing the parts here undoes MakeUnlock's defaults before the unlock is created.
        u.animator.Reset();
        u.animationClip.reset();
    });
    Step();
    Open();
    Step();
    EXPECT_FALSE(lock->activeSelf());
    // The second opening runs into the same two missing parts, yet the count below must stay at
    // two, one warning for the animator and one for the clip.
    lock->SetActive(true);
    Open();
    Step();
    EXPECT_FALSE(lock->activeSelf());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
    bare.championshipItem.Reset();
    lock->SetActive(true);
    // The wait is longer than the clip, so the lock has not merely been delayed.
    Open(1.1);
    EXPECT_TRUE(lock->activeSelf()) << "without its row nothing is unlocked";
}

// ---- the jump-event door

class UnlockEventMenuTest : public UnlockTest {
protected:
    void SetUp() override {
        UnlockTest::SetUp();
        profile = std::make_shared<PrefsData>();
        // The reset date identifies the event period. The unlock compares it as text with the one
        // it stored last, so the tests need just a different string for a new period.
        profile->longestJumpResetDate = "1/4/2027 12:00:00 AM";
        profile->mvpTutorialCompleted = true;
        // The fixture keeps its own pointer to the profile it hands over, so a test can change a
        // field later and the unlock sees it without another Init.
        Prefs::Init(profile);
    }
    std::shared_ptr<PrefsData> profile;
};

TEST_F(UnlockEventMenuTest, AnimatesOncePerEventPeriod) {
    MakeUnlock<UnlockEventMenu>();
    // Raised after the door is made, so the door learns of the open event through its
    // subscription.
    EventLongestJumpController::OnSetEventState.Raise(true);
    Step();
    Open(1.1);
    EXPECT_EQ(Triggers(*animator, "Unlock"), 1);
    EXPECT_FALSE(lock->activeSelf());
    // What is stored is the date itself and not a flag, which is how a later period can be told
    // from this one.
    EXPECT_EQ(Prefs::Get(PrefKeys::UnlockEventMenuResetDate), "1/4/2027 12:00:00 AM");

    lock->SetActive(true);
    Open();
    EXPECT_FALSE(lock->activeSelf()) << "the same period: only the lock goes";
    EXPECT_EQ(Triggers(*animator, "Unlock"), 1);

    // A changed date alone must bring the animation back: the lock waits for the clip again and
    // the trigger count goes from 1 to 2.
    profile->longestJumpResetDate = "1/11/2027 12:00:00 AM";
    lock->SetActive(true);
    Open();
    EXPECT_TRUE(lock->activeSelf()) << "a new period animates again";
    StepSeconds(1.1);
    EXPECT_FALSE(lock->activeSelf());
    EXPECT_EQ(Triggers(*animator, "Unlock"), 2);
}

// The conditions the door needs. Each row of the table turns off exactly one of the three, so a
// failure points at the condition that was ignored.
struct DoorCase {
    std::string name;
    bool eventOpen;
    bool tutorialCompleted;
    bool profile;
};
void PrintTo(const DoorCase& c, std::ostream* os) { *os << c.name; }

class UnlockEventMenuLockTest : public UnlockEventMenuTest, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(UnlockEventMenuLockTest, KeepsTheLockAndStoresNothing) {
    const DoorCase& c = GetParam();
    profile->mvpTutorialCompleted = c.tutorialCompleted;
    // Removes the profile that SetUp installed, after the line above has used it through the
    // fixture's own pointer.
    if (!c.profile) Prefs::data.reset();
    MakeUnlock<UnlockEventMenu>();
    EventLongestJumpController::OnSetEventState.Raise(c.eventOpen);
    Step();
    // Waits past the clip's length, so a lock that is still there is being kept and not just
    // waiting.
    Open(1.1);
    EXPECT_TRUE(lock->activeSelf());
    EXPECT_EQ(Triggers(*animator, "Unlock"), 0);
    EXPECT_EQ(Prefs::Get(PrefKeys::UnlockEventMenuResetDate), "");
}

INSTANTIATE_TEST_SUITE_P(Doors, UnlockEventMenuLockTest,
                         ::testing::Values(DoorCase{"the event is closed", false, true, true},
                                           DoorCase{"the first tutorial is not completed", true, false, true},
                                           DoorCase{"there is no profile", true, true, false}),
                         testing_support::CaseName{});

TEST_F(UnlockEventMenuTest, ADoorMadeAfterTheEventOpenedStartsFromItsLastState) {
    EventLongestJumpController::OnSetEventState.Raise(true);
    // No event controller runs in this test, so its flag is set by hand. The door missed the event
    // raised above and can learn the state from this flag alone.
    EventLongestJumpController::isUnlocked = true;  // as the event's controller keeps it
    UnlockEventMenu& door = MakeUnlock<UnlockEventMenu>();
    Step();
    EXPECT_TRUE(door.isUnlocked);
    Open(1.1);
    EXPECT_FALSE(lock->activeSelf());

    EventLongestJumpController::OnSetEventState.Raise(false);
    // Nothing is stepped between the event and this check, so the door takes the change at once.
    EXPECT_FALSE(door.isUnlocked) << "and follows its changes";
    engine::DestroyImmediate(&door.gameObject());
    // The event is raised and the screen opened after the door is destroyed. Neither may reach it,
    // so this part passes by running to the end.
    EventLongestJumpController::OnSetEventState.Raise(true);
    Open();
}

}  // namespace
