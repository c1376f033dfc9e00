/*
 * Tests the jump event badge: when it joins and leaves its rotation, which text it shows for the
 * attempts left, and that it lets go of its events when destroyed. The badge hears of the event's
 * state through the static OnSetEventState and of a spent attempt through OnEnterJumpEventSuccess,
 * while the counts come from the profile that the fixture shares with Prefs. The badge is built
 * before these events are raised, since it can react only to what it hears afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "game/core/data/FbClientActions.h"
#include "game/duel/jumpevent/JumpEventBadge.h"
#include "game/menus/framework/BadgeRotationController.h"
#include "tests/game/duel/jumpevent/JumpDoorTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

using namespace jump_door_test;

class JumpEventBadgeTest : public DoorTest {
protected:
    // The badge in a rotation of its own, beside the event's door.
    JumpEventBadge& BuildBadge() {
        engine::Engine::ConstructionScope scope(engine());
        rotation = engine::GameObject::Create("Badges").AddComponent<BadgeRotationController>();
        engine::GameObject& holder = engine::GameObject::Create("JumpEventBadge");
        auto* badge = holder.AddComponent<JumpEventBadge>();
        engine::Canvas& canvas = engine::ui::CreateCanvas("BadgeCanvas");
        engine::Button& button = engine::ui::CreateButton("Badge", canvas.transform());
        badge->badgeGO = engine::Handle<engine::GameObject>(&button.gameObject());
        badge->animator =
            engine::Handle<engine::Animator>(button.gameObject().AddComponent<engine::Animator>());
        badge->eventBadgeButton = engine::Handle<engine::Button>(&button);
        engine::Text& text = engine::ui::CreateText("JumpsText", button.transform());
        jumps = text.gameObject().AddComponent<Label>();
        jumps->SetDisplay(&text);
        badge->badgeJumpsText = engine::Handle<Label>(jumps);
        // The two sides are tied by hand: Init gives the badge its rotation, and the entry in
        // badges gives the rotation its badge. activeBadges is left alone, so whatever Counted
        // finds there was added by the game code.
        badge->Init(*rotation);
        rotation->badges.emplace_back(badge);
        return *badge;
    }
    bool Counted(JumpEventBadge& badge) const {
        for (const auto& b : rotation->activeBadges)
            if (b.Get() == &badge) return true;
        return false;
    }

    // Both stay null until BuildBadge has run, so Counted must not be called before it.
    BadgeRotationController* rotation = nullptr;
    Label* jumps = nullptr;
};

// The badge comes and goes with the event, and its button opens the difficulty list.
TEST_F(JumpEventBadgeTest, FollowsTheEventStateAndOpensTheDifficultyList) {
    // 11 January is a day after the opening on the 10th and before the reset on the 19th, so this
    // reply opens the event.
    server.Answer(TimeReply(At(1, 11)));
    JumpEventBadge& badge = BuildBadge();
    Door door = Open();
    EXPECT_FALSE(badge.isActive()) << "closed until the time has come";
    EXPECT_FALSE(Counted(badge));
    AwaitReply(door);
    EXPECT_TRUE(badge.isActive());
    EXPECT_TRUE(Counted(badge)) << "the rotation counts it";

    ASSERT_TRUE(badge.eventBadgeButton->Click().ok);
    EXPECT_TRUE(door.difficultyMenu->isActive());

    // Raised by hand, which closes the event for the badge without moving the calendar.
    EventLongestJumpController::OnSetEventState.Raise(false);
    EXPECT_FALSE(badge.isActive());
    EXPECT_FALSE(Counted(badge));
}

struct AttemptsCase {
    const char* name;
    int free;
    int bought;
    const char* id;  // empty: the text is empty
    std::vector<std::string> params;
};
void PrintTo(const AttemptsCase& c, std::ostream* os) { *os << c.name; }

class BadgeAttempts : public JumpEventBadgeTest, public testing::WithParamInterface<AttemptsCase> {};

TEST_P(BadgeAttempts, TheTextNamesTheAttemptsLeft) {
    const AttemptsCase& c = GetParam();
    // Another count first, so that each case shows its own text over an earlier one.
    profile->jumpEventFreeAttempts = 2;
    profile->jumpEventBoughtAttempts = 2;
    JumpEventBadge& badge = BuildBadge();
    Step(1);
    EXPECT_EQ(jumps->localizationId, "amount_remaining_multiple");
    // 2 free and 2 bought are added up and shown as one number.
    EXPECT_EQ(jumps->localizationParams, std::vector<std::string>{"4"});

    // The backend has spent one: the badge hears of the entry.
    profile->jumpEventFreeAttempts = c.free;
    profile->jumpEventBoughtAttempts = c.bought;
    // Changing the profile does not refresh the text by itself; this event does, and within the
    // call, as no frame follows.
    FbClientActions::OnEnterJumpEventSuccess.Raise();
    // With no attempts left the text is set directly to nothing, so no id is compared.
    if (std::string(c.id).empty()) {
        EXPECT_TRUE(jumps->isExplicitlySet);
        EXPECT_EQ(jumps->text(), "");
    } else {
        EXPECT_FALSE(jumps->isExplicitlySet);
        EXPECT_EQ(jumps->localizationId, c.id);
        EXPECT_EQ(jumps->localizationParams, c.params);
    }

    // Presenting the badge reads the profile again.
    profile->jumpEventFreeAttempts = 0;
    profile->jumpEventBoughtAttempts = 5;
    // No event is raised for 0 free and 5 bought, so the "5" has to come from this call.
    badge.SetAnim(true);
    EXPECT_EQ(jumps->localizationId, "amount_remaining_multiple");
    EXPECT_EQ(jumps->localizationParams, std::vector<std::string>{"5"});
    EXPECT_TRUE(badge.animator->GetBool("show"));
}

// A total of zero or less gives an empty text. A single attempt is worded by its kind: free has no
// number, bought passes "1". From two on the kinds no longer matter, so 1 + 1 gives the plural
// with "2".
INSTANTIATE_TEST_SUITE_P(
    Cases, BadgeAttempts,
    testing::Values(AttemptsCase{"none", 0, 0, "", {}}, AttemptsCase{"below none", -1, 0, "", {}},
                    AttemptsCase{"one free", 1, 0, "amount_remaining_free", {}},
                    AttemptsCase{"one bought", 0, 1, "amount_remaining_single", {"1"}},
                    AttemptsCase{"one free one bought", 1, 1, "amount_remaining_multiple", {"2"}},
                    AttemptsCase{"several bought", 0, 3, "amount_remaining_multiple", {"3"}}),
    testing_support::CaseName{});

// A badge that has gone hears nothing more.
TEST_F(JumpEventBadgeTest, ADestroyedBadgeLeavesItsEvents) {
    JumpEventBadge& badge = BuildBadge();
    Step(1);
    // Counted with the badge alive, so the drop by one is its own subscription, whoever else
    // listens.
    const std::size_t listening = EventLongestJumpController::OnSetEventState.SubscriberCount();
    engine::Destroy(&badge.gameObject());
    Step(1);
    EXPECT_EQ(EventLongestJumpController::OnSetEventState.SubscriberCount(), listening - 1);
    // A handler left behind would now run on a destroyed badge.
    EventLongestJumpController::OnSetEventState.Raise(true);
    FbClientActions::OnEnterJumpEventSuccess.Raise();
}

}  // namespace
