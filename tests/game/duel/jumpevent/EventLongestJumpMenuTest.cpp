/*
 * Checks the event menu of one difficulty: attempts and their buttons, entering the event, the
 * crate labels over the road, the top reward and the line of the personal best. Tests set the
 * profile, show the menu and read its widgets; calls to the backend stay pending until Deliver()
 * runs, which lets a test look at the state in between. Marks and labels appear only after a
 * search for the ground, so tests that need them step 150 frames first. The menu takes its
 * difficulty either from Show() or, when just the screen is shown, from the static current index.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/core/util/TextIds.h"
#include "game/duel/jumpevent/EventJumpQteController.h"
#include "game/menus/framework/UiManager.h"
#include "game/menus/lootbox/LootboxPopup.h"
#include "game/menus/shop/IapManager.h"
#include "sdk/backend/Analytics.h"
#include "tests/game/duel/jumpevent/JumpEventMenuTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

using namespace jump_menu_test;
using QEL::Firebase::Prefs;
using Rule = sdk::backend::LocalBackend::Rule;

// Returns a reference into the configuration itself, not a copy, so a change made there by the
// menu would be seen through it.
const LongestJumpDifficulty& Easy() { return FbRemoteConfig::longestJumpDifficultiesConfig.difficulties[0]; }

// Reads the button's own active flag; a hidden parent does not change the result.
bool Shown(const engine::Handle<engine::Button>& button) { return button->gameObject().activeSelf(); }

struct AttemptsCase {
    const char* name;
    int free;
    int bought;
    // Empty: the label keeps what it showed before.
    std::string textId;
    // Expected label parameters. An empty list leaves them unchecked, as for the text of a single
    // free attempt.
    std::vector<std::string> params;
    // The two buy buttons are expected to show the opposite.
    bool enterShown;
};
void PrintTo(const AttemptsCase& c, std::ostream* os) { *os << c.name; }

class Attempts : public EventMenuTest, public testing::WithParamInterface<AttemptsCase> {};

TEST_P(Attempts, TextAndButtonsFollowTheProfile) {
    const AttemptsCase& c = GetParam();
    // Puts a known text in the label first, so the case without attempts can show that
    // RefreshButtons leaves it alone rather than clearing it.
    menu->freeAttemptText->Refresh(TextId("amount_remaining_multiple"), {"earlier"});
    Profile(c.free, c.bought, {});
    menu->RefreshButtons();
    const Label& text = *menu->freeAttemptText;
    if (c.textId.empty()) {
        EXPECT_EQ(text.localizationId, "amount_remaining_multiple") << "unchanged";
        EXPECT_EQ(text.localizationParams, std::vector<std::string>{"earlier"});
    } else {
        EXPECT_EQ(text.localizationId, c.textId);
        if (!c.params.empty()) {
            EXPECT_EQ(text.localizationParams, c.params);
        }
    }
    EXPECT_EQ(Shown(menu->buttonEnterEvent), c.enterShown);
    EXPECT_EQ(Shown(menu->buttonBuyOne), !c.enterShown);
    EXPECT_EQ(Shown(menu->buttonBuyFew), !c.enterShown);
    EXPECT_TRUE(menu->buttonEnterEvent->interactable());
}

// The count shown is the sum of free and bought attempts: 1 and 2 give "3". With a sum of one the
// wording depends on the kind, and with none the label is not written.
INSTANTIATE_TEST_SUITE_P(
    Profiles, Attempts,
    testing::Values(AttemptsCase{"one free", 1, 0, "amount_remaining_free", {}, true},
                    AttemptsCase{"one bought", 0, 1, "amount_remaining_single", {"1"}, true},
                    AttemptsCase{"free and bought", 1, 2, "amount_remaining_multiple", {"3"}, true},
                    AttemptsCase{"several free", 3, 0, "amount_remaining_multiple", {"3"}, true},
                    AttemptsCase{"none", 0, 0, "", {}, false}),
    testing_support::CaseName());

TEST_F(EventMenuTest, BuyButtonsShowThePacksPricesAndAClickStartsNothing) {
    Profile(0, 0, {});
    menu->RefreshButtons();
    EXPECT_EQ(menu->buyOneAttemptText->localizationId, "iap_attempts_1_title");
    EXPECT_EQ(menu->buyOneAttemptText->localizationParams, std::vector<std::string>{"0.99$"});
    EXPECT_EQ(menu->buyFewAttemptsText->localizationId, "iap_attempts_5_title");
    // The pack of five passes its count and then its price, while the single pack passes the price
    // alone. The order must match the placeholders of the text.
    EXPECT_EQ(menu->buyFewAttemptsText->localizationParams, (std::vector<std::string>{"5", "3.99$"}));
    menu->ButtonClickBuyOne();
    menu->ButtonClickBuyFew();
    Deliver();
    EXPECT_EQ(rig->backend->CallCount(), 0u);
    EXPECT_EQ(Prefs::data->jumpEventBoughtAttempts, 0);
    EXPECT_TRUE(Shown(menu->buttonBuyOne));
}

struct EnterCase {
    const char* name;
    int free;
    int bought;
    int freeAfter;
    int boughtAfter;
    bool freeJumpUsed;
};
void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.name; }

class Enter : public EventMenuTest, public testing::WithParamInterface<EnterCase> {};

// Looks at the menu twice, after the click and after the delivery. In between, the button is
// locked against a second click and the attempts are unspent; the answer then takes one attempt,
// records its kind, logs the start and loads the scene.
TEST_P(Enter, SpendsOneAttemptFreeFirstAndLoadsTheEventsMap) {
    const EnterCase& c = GetParam();
    Profile(c.free, c.bought, {});
    // Set to the opposite of what is expected, so the check below passes only if entering wrote
    // the flag.
    EventJumpQteController::freeJumpUsed = !c.freeJumpUsed;
    menu->Show(Easy(), 0);
    // Clears what earlier steps logged, so the event found below comes from this click.
    sdk::backend::Analytics::ClearEvents();
    menu->ButtonClickEnter();
    EXPECT_FALSE(menu->buttonEnterEvent->interactable()) << "while the backend answers";
    EXPECT_EQ(Prefs::data->jumpEventFreeAttempts, c.free) << "nothing spent before the answer";
    Deliver();
    EXPECT_EQ(Calls("OnEnterJumpEvent").size(), 1u);
    EXPECT_EQ(Prefs::data->jumpEventFreeAttempts, c.freeAfter);
    EXPECT_EQ(Prefs::data->jumpEventBoughtAttempts, c.boughtAfter);
    EXPECT_EQ(EventJumpQteController::freeJumpUsed, c.freeJumpUsed);
    bool logged = false;
    for (const auto& e : sdk::backend::Analytics::events())
        logged = logged || e.name == "longest_jump_start_easy";
    EXPECT_TRUE(logged);
    Step(3);
    EXPECT_TRUE(engine::SceneManager::IsLoaded(kEventScene));
}

// A free attempt goes before a bought one: 1 free and 2 bought become 0 and 2, while 0 and 2
// become 0 and 1.
INSTANTIATE_TEST_SUITE_P(Profiles, Enter,
                         testing::Values(EnterCase{"free and bought spends the free one", 1, 2, 0, 2, true},
                                         EnterCase{"only bought", 0, 2, 0, 1, false}),
                         testing_support::CaseName());

// The fault is set up before the click, because the call made by the click has to meet it. The
// button is locked while waiting, so the failure path has to unlock it again or the player could
// not retry.
TEST_F(EventMenuTest, ARefusedEnterSpendsNothingAndTheButtonWorksAgain) {
    Profile(1, 0, {});
    rig->backend->On("OnEnterJumpEvent").Fault();
    menu->Show(Easy(), 0);
    menu->ButtonClickEnter();
    Deliver();
    Step(3);
    EXPECT_EQ(Calls("OnEnterJumpEvent").size(), 1u);
    EXPECT_EQ(Prefs::data->jumpEventFreeAttempts, 1);
    EXPECT_TRUE(menu->buttonEnterEvent->interactable());
    EXPECT_TRUE(Shown(menu->buttonEnterEvent));
    EXPECT_FALSE(engine::SceneManager::IsLoaded(kEventScene));
}

TEST_F(EventMenuTest, EnterWithoutAttemptsCallsNothing) {
    Profile(0, 0, {});
    menu->ButtonClickEnter();
    Deliver();
    EXPECT_EQ(rig->backend->CallCount(), 0u);
}

// Changes the profile directly and raises just the event, with no call to RefreshButtons, so the
// update must come from the menu's own subscription.
TEST_F(EventMenuTest, ACurrencyReplyRefreshesTheButtons) {
    Profile(0, 0, {});
    menu->RefreshButtons();
    Prefs::data->jumpEventBoughtAttempts = 5;
    FbClientActions::OnUpdateCurrencySuccess.Raise(Currency{});
    EXPECT_TRUE(Shown(menu->buttonEnterEvent));
    EXPECT_EQ(menu->freeAttemptText->localizationParams, std::vector<std::string>{"5"});
}

// Crate labels stand over their marks one under another; a received crate has none.
TEST_F(EventMenuTest, CrateLabelsStandOverTheirMarksAndAReceivedCrateHasNone) {
    Profile(1, 0, {0, 1, 0});
    menu->Show(Easy(), 0);
    ASSERT_EQ(menu->crateRewards.size(), 3u);
    // Labels exist right after Show() but stay hidden until the marks they point at have been
    // placed.
    for (const auto& label : menu->crateRewards) EXPECT_FALSE(label->Root()->gameObject().activeSelf());
    Step(150);
    ASSERT_EQ(marks->marks.size(), 2u) << "no mark for the received crate";
    const int open[] = {0, 2};
    for (int k : open) {
        JumpCrateReward& label = *menu->crateRewards[static_cast<std::size_t>(k)];
        EXPECT_FALSE(label.isCollected) << k;
        EXPECT_TRUE(label.Root()->gameObject().activeSelf()) << k;
        EXPECT_TRUE(label.content->activeSelf()) << k;
        // Marks are looked up by crate index, not by their place in the list: crate 2 has a mark
        // although the list holds two entries.
        const engine::Vector3 target = marks->GetMarkTransform(k)->position();
        const engine::Vector3 viewport = camera->WorldToViewportPoint(target);
        const engine::Vector2 at = label.Root()->anchoredPosition();
        // The viewport runs from 0 to 1 and the label's position is measured from the canvas
        // centre, hence the 0.5. At viewport x = 0.75 a canvas 1000 wide gives 250.
        EXPECT_NEAR(at.x, (viewport.x - 0.5f) * canvasRect->rect().width, 1e-3f) << k;
        // Height goes by crate index, so crate 2 stands two label heights below the start and the
        // received crate 1 leaves a gap.
        EXPECT_FLOAT_EQ(at.y, kStartPosY - kLabelHeight * static_cast<float>(k)) << k;
        const engine::Vector2 point((viewport.x - 0.5f) * canvasRect->rect().width,
                                    (viewport.y - 0.5f) * canvasRect->rect().height);
        // The line must reach from 30 units below the label's position to the mark's point on the
        // canvas, so its length is the distance between the two.
        EXPECT_NEAR(label.verticalLine->sizeDelta().y,
                    engine::Vector2::Distance(point, at + engine::Vector2(0, -30)), 1e-3f);
        EXPECT_FLOAT_EQ(label.verticalLine->sizeDelta().x, 4.0f) << "its width unchanged";
    }
    JumpCrateReward& first = *menu->crateRewards[0];
    EXPECT_EQ(first.crateName->localizationId, "event_crate_title");
    ASSERT_EQ(first.crateName->localizationParams.size(), 2u);
    EXPECT_EQ(first.crateName->localizationParams[0], "30");
    EXPECT_EQ(first.crateIcon->spriteName(), "SilverCrateIcon");
    JumpCrateReward& received = *menu->crateRewards[1];
    EXPECT_TRUE(received.isCollected);
    EXPECT_FALSE(received.content->activeSelf());
    EXPECT_FALSE(received.Root()->gameObject().activeSelf());
    // The third crate's box has no picture: the label shows without one.
    JumpCrateReward& noPicture = *menu->crateRewards[2];
    EXPECT_TRUE(noPicture.content->activeSelf());
    EXPECT_EQ(noPicture.crateIcon->sprite(), nullptr);
    EXPECT_EQ(noPicture.crateName->localizationParams[0], "50");
}

// Moves from three crates to two. The labels are kept as a pool: the first handle stays the same,
// the count stays at three and the third label is hidden instead of destroyed. The texts must be
// written anew, as the 80 on the second label shows.
TEST_F(EventMenuTest, LabelsAreReusedAcrossDifficultiesAndTheSpareOnesHide) {
    Profile(1, 0, {});
    menu->Show(Easy(), 0);
    Step(150);
    engine::Handle<JumpCrateReward> firstLabel = menu->crateRewards[0];
    EventLongestJumpController::currentDifficultyId = 1;
    menu->Show(FbRemoteConfig::longestJumpDifficultiesConfig.difficulties[1], 1);
    Step(150);
    ASSERT_EQ(menu->crateRewards.size(), 3u);
    EXPECT_EQ(menu->crateRewards[0], firstLabel);
    EXPECT_TRUE(menu->crateRewards[1]->Root()->gameObject().activeSelf());
    EXPECT_FALSE(menu->crateRewards[2]->Root()->gameObject().activeSelf());
    EXPECT_EQ(menu->crateRewards[1]->crateName->localizationParams[0], "80");
    EXPECT_EQ(menu->difficultyText->localizationId, "difficulty_medium");
}

struct TopRewardCase {
    const char* name;
    // Guaranteed cards by rarity, lowest first. The first entry has no slot of its own in this
    // view.
    std::vector<std::int32_t> guaranteed;
    std::vector<bool> slotsShown;
    std::vector<std::string> texts;
};
void PrintTo(const TopRewardCase& c, std::ostream* os) { *os << c.name; }

class TopReward : public EventMenuTest, public testing::WithParamInterface<TopRewardCase> {};

// Slot k shows entry k + 1: {4, 3, 1} gives x3 and x1. An entry that is zero or absent hides its
// slot, yet the text is still written as x0, so no earlier number is left behind in a reused view.
TEST_P(TopReward, ShowsTheGuaranteedCardsAboveStock) {
    const TopRewardCase& c = GetParam();
    LootboxData box;
    box.box_name = "gold_crate";
    box.cards_guaranteed = c.guaranteed;
    top->Refresh(box);
    EXPECT_EQ(top->boxIcon->spriteName(), "GoldCrateIcon");
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(top->cardsGuaranteedObjects[k]->activeSelf(), c.slotsShown[k]) << k;
        EXPECT_EQ(top->cardsGuaranteed[k]->text(), c.texts[k]) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Crates, TopReward,
                         testing::Values(TopRewardCase{"rare only", {3, 1, 0}, {true, false}, {"x1", "x0"}},
                                         TopRewardCase{
                                             "rare and epic", {4, 3, 1}, {true, true}, {"x3", "x1"}},
                                         TopRewardCase{"a short list", {2}, {false, false}, {"x0", "x0"}}),
                         testing_support::CaseName());

TEST_F(EventMenuTest, TheLastCrateIsTheTopReward) {
    menu->Show(FbRemoteConfig::longestJumpDifficultiesConfig.difficulties[1], 1);
    EXPECT_EQ(top->boxIcon->spriteName(), "PlatinumCrateIcon");
}

TEST_F(EventMenuTest, NoBestHidesTheLineTheLabelAndTheRoadsLine) {
    // Starts from a visible line, so the zero below proves that the menu switched it off.
    roadMat->SetFloat("_LandingLineSize", 0.8f);
    menu->Show(Easy(), 0);
    Step(150);
    EXPECT_FALSE(bestLine->activeSelf());
    EXPECT_FALSE(bestUi->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(roadMat->GetFloat("_LandingLineSize"), 0.0f);
}

// The road's line is set at once from the stored number, 41.5 - 36 = 5.5, while the object on the
// ground and its label wait for the search to end.
TEST_F(EventMenuTest, ABestShowsItsLineOnTheGroundAndItsLabelWithTwoDecimals) {
    EventJumpQteController::SetPersonalBest(41.5f, 0);
    menu->Show(Easy(), 0);
    EXPECT_FALSE(bestLine->activeSelf()) << "until the ground search ends";
    EXPECT_FLOAT_EQ(roadMat->GetFloat("_LandingLinePosition"), 41.5f - 36.0f);
    EXPECT_FLOAT_EQ(roadMat->GetFloat("_LandingLineSize"), 0.8f);
    Step(150);
    ASSERT_TRUE(bestLine->activeSelf());
    const engine::Vector3 at = bestLine->transform().position();
    EXPECT_NEAR(at.y, 0.0f, 1e-4f);
    const float fromLip = engine::Vector3::Distance(lip->position(), at);
    // The search may stop a little short of the best but never past it: the point found lies
    // between 41.3 and 41.5 from the lip.
    EXPECT_LE(fromLip, 41.5f);
    EXPECT_GT(fromLip, 41.3f);
    ASSERT_TRUE(bestUi->gameObject().activeSelf());
    const std::string shown = bestUi->text->text();
    EXPECT_NE(shown.find("41.50"), std::string::npos) << shown;
    EXPECT_TRUE(bestUi->animator->GetBool("Show"));
    const engine::Vector3 viewport = camera->WorldToViewportPoint(at);
    const engine::Vector2 label = engine::ui::RectOf(*bestUi).anchoredPosition();
    EXPECT_NEAR(label.x, (viewport.x - 0.5f) * canvasRect->rect().width, 1e-3f);
    EXPECT_NEAR(label.y, (viewport.y - 0.5f) * canvasRect->rect().height, 1e-3f);
}

}  // namespace

namespace {

// The popup's tier follows the profile, championship 4 giving tier 5. That tier may be written
// only to the popup's copy; if it reached the configuration or the label's data, later previews
// would start from a changed crate.
TEST_F(EventMenuTest, ACratesPreviewShowsTheNextLeaguesCardsOnItsOwnCopy) {
    Prefs::data->maxChampionship = 4;
    engine::Canvas& popupCanvas = engine::ui::CreateCanvas("LootboxPopup");
    popupCanvas.gameObject().AddComponent<engine::CanvasGroup>();
    auto* popup = popupCanvas.gameObject().AddComponent<LootboxPopup>();
    auto* registry = engine::GameObject::Create("UiManager").AddComponent<UiManager>();
    registry->lootboxPopup = engine::Handle<LootboxPopup>(popup);
    menu->Show(Easy(), 0);
    Step(150);
    menu->crateRewards[1]->ShowLootboxPopup();
    EXPECT_EQ(popup->lootboxData.box_name, "gold_crate");
    EXPECT_EQ(popup->lootboxData.box_tier, 5);
    EXPECT_EQ(Easy().boxes[1].box_tier, 0) << "the configuration's crate is left alone";
    EXPECT_EQ(menu->crateRewards[1]->data.box_tier, 0);
}

}  // namespace

namespace {

// The way back from a ride shows the screen itself: the menu fills for the stored difficulty.
TEST_F(EventMenuTest, AScreenShownByOtherMeansFillsForTheStoredDifficulty) {
    // The index is set before the screen is shown, since the menu has no other source for its
    // difficulty here. Medium has two crates, which gives the two marks expected at the end.
    EventLongestJumpController::currentDifficultyId = 1;
    screen->Show();
    EXPECT_EQ(menu->difficultyText->localizationId, "difficulty_medium");
    EXPECT_EQ(top->boxIcon->spriteName(), "PlatinumCrateIcon");
    Step(150);
    EXPECT_EQ(marks->marks.size(), 2u);
}

}  // namespace
