/*
 * Checks three static parts of the jump event: whether a crate can still be claimed, how the
 * tutorial choice is kept in preferences, and what the difficulty statics hold at the start. The
 * crate cases put a profile into Prefs or leave it out before they ask the controller, so a
 * missing profile is a case of its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/storage/Preferences.h"
#include "game/core/data/Prefs.h"
#include "game/duel/jumpevent/EventLongestJumpController.h"
#include "game/duel/jumpevent/EventTutorialPopup.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::Firebase::Prefs;

struct BoxCase {
    const char* name;
    bool withProfile;
    // One entry per crate, by index; in the cases a 1 closes its crate, while 0 and 2 leave it
    // open.
    std::vector<std::int32_t> received;
    int index;
    bool available;
};

class BoxAvailability : public testing_support::EngineTest, public testing::WithParamInterface<BoxCase> {};

TEST_P(BoxAvailability, OnlyAReceivedEntryClosesACrate) {
    const BoxCase& c = GetParam();
    if (c.withProfile) {
        auto profile = std::make_shared<PrefsData>();
        profile->jumpEventBoxesReceived = c.received;
        Prefs::Init(profile);
    }
    EXPECT_EQ(EventLongestJumpController::CheckIsBoxAvailable(c.index), c.available);
}

// With {0, 1, 0}, index 1 is closed and index 2 open. Index 2 of the two-entry {1, 1} and index -1
// lie outside the list and count as available.
INSTANTIATE_TEST_SUITE_P(Cases, BoxAvailability,
                         testing::Values(BoxCase{"NoProfile", false, {}, 0, true},
                                         BoxCase{"EmptyList", true, {}, 0, true},
                                         BoxCase{"Received", true, {0, 1, 0}, 1, false},
                                         BoxCase{"NotReceived", true, {0, 1, 0}, 2, true},
                                         BoxCase{"OtherValue", true, {2}, 0, true},
                                         BoxCase{"PastTheList", true, {1, 1}, 2, true},
                                         BoxCase{"Negative", true, {1}, -1, true}),
                         [](const testing::TestParamInfo<BoxCase>& info) { return info.param.name; });

class EventStatics : public testing_support::EngineTest {};

TEST_F(EventStatics, TutorialChoiceIsStoredAndReadBack) {
    EXPECT_TRUE(EventTutorialPopup::canShowTutorial());
    EventTutorialPopup::canShowTutorial(false);
    EXPECT_FALSE(EventTutorialPopup::canShowTutorial());
    // The default "-" would come back if the key had never been written.
    EXPECT_EQ(engine::Preferences::GetString("jumpEventTutorial", "-"), "False");
    EventTutorialPopup::canShowTutorial(true);
    EXPECT_TRUE(EventTutorialPopup::canShowTutorial());
}

TEST_F(EventStatics, DifficultyStartsEmptyInAFreshEngine) {
    EXPECT_TRUE(EventLongestJumpController::currentDifficulty.difficulty.empty());
    EXPECT_EQ(EventLongestJumpController::currentDifficultyId, 0);
}

}  // namespace
