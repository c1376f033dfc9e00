/*
 * Drives the booster choice before a duel, from the bot's random draw to the player's use call.
 * Most tests load the main menu, accept a duel so that the menu opens, and then tap its buttons or
 * raise countdown ticks by hand. A use is sent by Ready or by a tick of the countdown, and the
 * tests follow it through pending, success and failure by counting backend calls and recorded
 * events. The countdown must be stopped before ticks are raised by hand, or its own ticks would
 * mix with them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/UiFind.h"
#include "game/duel/boosters/BoosterShopItem.h"
#include "game/duel/boosters/BuyBoosterPopup.h"
#include "game/duel/boosters/ChooseBoosterMenu.h"
#include "game/menus/framework/LoadingWheel.h"
#include "game/menus/framework/MenuBase.h"
#include "tests/game/duel/boosters/BoosterTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

using boosters_test::BoosterTest;
using boosters_test::UseReply;
using QEL::Firebase::Prefs;

constexpr const char* kUse = "OnUseBooster";
// One frame at 60 frames a second, used to express timing tolerances in frames.
constexpr double kFrame = 1.0 / 60.0;

// ---- the bot's draw

struct DrawCase {
    std::string name;
    std::vector<int> chances;
    int championship;
    // The draw, on the same scale of 0 to 100 as the chances in percent.
    float r;
    // The index of the chosen booster, or no value when the bot uses none.
    std::optional<int> expected;
};
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class BotDraw : public ::testing::TestWithParam<DrawCase> {};

TEST_P(BotDraw, TheFirstRunningSumAboveTheDrawPicksTheBooster) {
    const DrawCase& c = GetParam();
    auto config = boosters_test::ThreeBoosters();
    // The configuration lists a single championship, number 0. Its chances are replaced here,
    // while championship 1 has no entry at all.
    config->bot_booster_usage.front().chances = c.chances;
    EXPECT_EQ(BotBoosterChoice(*config, c.championship, c.r), c.expected);
}

// With 30, 20 and 10 the running sums are 30, 50 and 60: a draw of 45 passes the first and falls
// under the second, while 75 is above them all. A draw of 100 against a final sum of 100 picks
// none, so the comparison is strict. With 0, 0, 0, 100 the draw lands on index 3, where no booster
// is listed.
INSTANTIATE_TEST_SUITE_P(
    Chances, BotDraw,
    ::testing::Values(DrawCase{"R45PicksTheSecond", {30, 20, 10}, 0, 45.0f, 1},
                      DrawCase{"R75PicksNone", {30, 20, 10}, 0, 75.0f, std::nullopt},
                      DrawCase{"R0PicksTheFirst", {30, 20, 10}, 0, 0.0f, 0},
                      DrawCase{"R100WithAFullHundredPicksNone", {50, 30, 20}, 0, 100.0f, std::nullopt},
                      DrawCase{"AChampionshipBeyondTheListPicksNone", {30, 20, 10}, 1, 5.0f, std::nullopt},
                      DrawCase{"AChanceWithoutItsBoosterPicksNone", {0, 0, 0, 100}, 0, 5.0f, std::nullopt}),
    testing_support::CaseName());

// ---- the menu in the main menu

class BoosterMenu : public BoosterTest {
protected:
    void Open() {
        LoadMainMenu();
        // A failed ASSERT in this helper returns from the helper alone; the calling test
        // continues.
        ASSERT_NE(menu(), nullptr);
        EnterDuel();
        ASSERT_TRUE(menu()->menuBase->isActive());
        // The new items are laid out in their row on the next frame.
        Step();
    }
    // Opened, with the countdown stopped: the test raises the ticks itself.
    void OpenWithoutCountdown() {
        Open();
        // Only the countdown routine ends. The menu stays open and its frame updates, such as the
        // bot's delay, go on.
        NetworkClient::gameStartRoutine.Stop();
    }
    static ChooseBoosterMenu* menu() { return ChooseBoosterMenu::Instance(); }
    static BoosterShopItem& Item(int i) { return *menu()->boosterShopItems.at(static_cast<std::size_t>(i)); }
    static void Equip(int i) {
        // Selecting comes first because the equip button acts on the selected item. The item must
        // be owned and not selected yet, since a tap on a selected item clears it.
        Tap(Item(i).button.Get());
        Tap(menu()->equipButton.Get());
    }
    static bool ReadyShown() { return menu()->buttonReady->gameObject().activeSelf(); }
    // Raises the event the countdown raises, so the menu, the purchase popup and the fixture's own
    // recorder all receive it.
    static void Tick(int t) { NetworkClientActions::OnUpdateGameStartTimer().Raise(t); }
    // Counts calls as soon as they are sent, before any reply, which lets a test tell a pending
    // use from one never sent.
    std::size_t Uses() const { return Calls(kUse).size(); }
    // Real seconds from the opening to the first tick of 4.
    std::optional<double> FirstFourAfterOpening() const {
        // The ticks are stored in the order they came, so the first match is the earliest 4.
        // Without one there is no value, which the caller has to check.
        for (const auto& [t, at] : ticks)
            if (t == 4) return at - openedAt;
        return std::nullopt;
    }
};

TEST_F(BoosterMenu, OneMenuServesTheRunAndItsItemsAreReachedByPath) {
    LoadMainMenu();
    ChooseBoosterMenu* first = menu();
    ASSERT_NE(first, nullptr);
    LoadMainMenu();
    EXPECT_EQ(menu(), first) << "a later copy removes itself";
    EnterDuel();
    ASSERT_EQ(menu()->boosterShopItems.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The path lookup has to give the very objects the menu keeps in its list, in the same
        // order.
        const std::string path = "ChooseBoosterMenu/Panel/Items/Booster" + std::to_string(i);
        EXPECT_EQ(engine::FindWidget<BoosterShopItem>(path), &Item(i)) << path;
    }
    for (const char* button : {"ReadyButton", "BuyButton", "EquipButton", "UnequipButton"})
        EXPECT_NE(engine::FindWidget<engine::Button>(std::string("ChooseBoosterMenu/Panel/") + button),
                  nullptr)
            << button;
    EXPECT_EQ(Item(0).ownedCount->text(), "2");
    EXPECT_EQ(Item(1).ownedCount->text(), "0");
}

TEST_F(BoosterMenu, SelectingTwiceClearsAndEquipNeedsAnOwnedBooster) {
    OpenWithoutCountdown();
    // Booster 1 is owned zero times: it can be selected and bought but not equipped.
    Tap(Item(1).button.Get());
    EXPECT_EQ(menu()->currentSelected.Get(), &Item(1));
    EXPECT_TRUE(menu()->buyButton->interactable());
    EXPECT_FALSE(menu()->equipButton->interactable()) << "no grip owned";
    Tap(Item(1).button.Get());
    EXPECT_EQ(menu()->currentSelected.Get(), nullptr);
    EXPECT_FALSE(menu()->buyButton->interactable());

    // Booster 0 is owned twice, so equipping works; the unequip button then takes the place of the
    // equip button.
    Equip(0);
    EXPECT_EQ(menu()->currentEquipped.Get(), &Item(0));
    EXPECT_TRUE(Item(0).equipped->gameObject().activeSelf());
    EXPECT_TRUE(menu()->unequipButton->gameObject().activeSelf());
    EXPECT_FALSE(menu()->equipButton->gameObject().activeSelf());
    Tap(menu()->unequipButton.Get());
    EXPECT_EQ(menu()->currentEquipped.Get(), nullptr);
    EXPECT_FALSE(Item(0).equipped->gameObject().activeSelf());
}

TEST_F(BoosterMenu, TheBotsDelayCountsOnlyWhileTheMenuIsShown) {
    OpenWithoutCountdown();
    // Replaces the menu's own delay with a known one and clears the time counted since the
    // opening, so that the sums below start from zero.
    menu()->botUseBoosterTime = 2.0f;
    menu()->botUseBoosterCounter = 0.0f;
    menu()->menuBase->Hide();
    StepSeconds(5.0);
    EXPECT_FALSE(menu()->boosterUsedByBot);
    EXPECT_FLOAT_EQ(menu()->botUseBoosterCounter, 0.0f);
    menu()->menuBase->Show();
    // 1.9 seconds stay under the delay of 2 and the further 0.2 pass it, leaving a margin of about
    // six frames on either side.
    StepSeconds(1.9);
    EXPECT_FALSE(menu()->boosterUsedByBot);
    StepSeconds(0.2);
    EXPECT_TRUE(menu()->boosterUsedByBot);
    EXPECT_EQ(botUsed.size(), 1u);
}

TEST_F(BoosterMenu, ABotOfAChampionshipBeyondTheListUsesNoBooster) {
    // Set before the duel is entered, because the championship is passed on when joining. The list
    // has an entry for championship 0 only.
    GameController::currentChampionshipId = 5;
    OpenWithoutCountdown();
    menu()->botUseBoosterTime = 1.0f;
    StepSeconds(1.5);
    // The event is still raised, with a null booster, which the fixture records as -1. The bot has
    // then decided, for nothing.
    EXPECT_EQ(botUsed, (std::vector<int>{-1})) << "none is raised";
}

TEST_F(BoosterMenu, TheBotDrawsFromItsChancesWithTheSeededSource) {
    // Every draw below 30 picks nitro, below 50 grip, below 60 jackpot: over many duels all
    // four outcomes come, in the shares the chances give.
    auto config = boosters_test::ThreeBoosters();
    FbRemoteConfig::boostersConfig = config;
    // A fixed seed makes the 200 draws the same on each run, so the bounds below cannot fail by
    // chance.
    engine::Random::InitState(7);
    LoadMainMenu();
    std::vector<int> counts(4, 0);
    for (int duel = 0; duel < 200; ++duel) {
        botUsed.clear();
        // Each round begins like a new duel, with the bot undecided and the record of its last
        // choice emptied.
        menu()->boosterUsedByBot = false;
        menu()->UseBoosterByBot();
        ASSERT_EQ(botUsed.size(), 1u);
        // Shifts the recorded id by one, so that -1 for none lands in slot 0 and booster 2 in slot
        // 3.
        ++counts[static_cast<std::size_t>(botUsed.front() + 1)];
    }
    // The chances predict about 80, 60, 40 and 20 of the 200 rounds; the limits lie well below, to
    // catch a wrong distribution without demanding exact shares.
    EXPECT_GT(counts[0], 60) << "none: 40%";
    EXPECT_GT(counts[1], 40) << "nitro: 30%";
    EXPECT_GT(counts[2], 20) << "grip: 20%";
    EXPECT_GT(counts[3], 5) << "jackpot: 10%";
}

struct ReadyCase {
    std::string name;
    // Both times are seconds counted from the opening of the menu, so the larger one tells who
    // decides last.
    float botDelay;
    double readyAfter;
};
void PrintTo(const ReadyCase& c, std::ostream* os) { *os << c.name; }

class ReadyAndBot : public BoosterMenu, public ::testing::WithParamInterface<ReadyCase> {};

TEST_P(ReadyAndBot, TheCountdownRestartsAtFourWhenTheSecondOfThemDecides) {
    const ReadyCase& c = GetParam();
    Open();
    menu()->botUseBoosterTime = c.botDelay;
    StepSeconds(c.readyAfter);
    Tap(menu()->buttonReady.Get());
    EXPECT_FALSE(ReadyShown()) << "nothing equipped: Ready hides at once";
    EXPECT_FALSE(Item(0).button->interactable()) << "the items lock";
    // Long enough for both cases: with the bot at 5 seconds the tick of 4 is due at 6, and the
    // test has then run to 8.5.
    StepSeconds(7.0);
    const double second = std::max(static_cast<double>(c.botDelay), c.readyAfter);
    const auto four = FirstFourAfterOpening();
    ASSERT_TRUE(four.has_value()) << ::testing::PrintToString(TickValues());
    // The tick of 4 comes one second after the later decision: max(1, 3) + 1 = 4 seconds in the
    // first case, max(5, 1.5) + 1 = 6 in the second. Three frames of slack cover the rounding to
    // whole frames.
    EXPECT_NEAR(*four, second + 1.0, 3 * kFrame);
    EXPECT_EQ(Uses(), 0u) << "no booster: no call";
}

INSTANTIATE_TEST_SUITE_P(Order, ReadyAndBot,
                         ::testing::Values(ReadyCase{"ReadyAfterTheBot", 1.0f, 3.0},
                                           ReadyCase{"ReadyBeforeTheBot", 5.0f, 1.5}),
                         testing_support::CaseName());

TEST_F(BoosterMenu, AnEquippedBoosterIsUsedAtTickFourOnceAndTheMenuHides) {
    rig->backend->On(kUse).Reply(UseReply(true));
    OpenWithoutCountdown();
    Equip(0);
    // Tick 5 is still too early; the use goes out at 4.
    Tick(5);
    Step();
    EXPECT_EQ(Uses(), 0u);
    Tick(4);
    Step();
    EXPECT_EQ(Uses(), 1u);
    // The menu closes as soon as the use is sent, without waiting for the reply.
    EXPECT_FALSE(menu()->menuBase->isActive());
    Tick(3);
    Step();
    EXPECT_EQ(Uses(), 1u) << "never while the first is pending";
    Deliver();
    EXPECT_EQ(used, (std::vector<int>{0}));
    EXPECT_FALSE(ReadyShown());
    Tick(2);
    Step();
    EXPECT_EQ(Uses(), 1u) << "a successful use hides Ready: later ticks send nothing";
}

TEST_F(BoosterMenu, AFailedUseIsSentAgainAtTheNextTick) {
    // The fault serves the first call alone, and the reply registered after it answers the second.
    // A failure must leave Ready visible, as that is what allows the retry.
    rig->backend->On(kUse).Fault().Once();
    rig->backend->On(kUse).Reply(UseReply(true));
    OpenWithoutCountdown();
    Equip(0);
    Tick(4);
    Deliver();
    EXPECT_EQ(Uses(), 1u);
    EXPECT_TRUE(used.empty());
    EXPECT_TRUE(ReadyShown());
    Tick(3);
    Deliver();
    EXPECT_EQ(Uses(), 2u);
    EXPECT_EQ(used, (std::vector<int>{0}));
}

TEST_F(BoosterMenu, ReadyDoesNothingWhileItsUseIsPending) {
    // No successful reply follows, because the test only needs to see that a second call is sent
    // after the first one failed.
    rig->backend->On(kUse).Fault().Once();
    OpenWithoutCountdown();
    Equip(0);
    Tap(menu()->buttonReady.Get());
    Step();
    EXPECT_EQ(Uses(), 1u);
    EXPECT_TRUE(LoadingWheel::instance()->isActive());
    EXPECT_TRUE(ReadyShown()) << "Ready stays until the reply";
    // The wheel covers the screen; the handler itself refuses a second use all the same.
    menu()->OnClickReadyButton();
    Tick(4);
    Step();
    EXPECT_EQ(Uses(), 1u) << "a second tap and a tick send no second use";
    Deliver();
    EXPECT_FALSE(LoadingWheel::instance()->isActive());
    EXPECT_TRUE(used.empty());
    Tick(3);
    Step();
    EXPECT_EQ(Uses(), 2u) << "after the failure the next tick tries again";
}

TEST_F(BoosterMenu, TicksAfterTheRaceStartsNeverSendAUse) {
    // Without a limit on the fault each use fails, so Ready stays visible and the booster unused.
    // The retry would therefore continue, and the change of game state is the thing that ends it.
    rig->backend->On(kUse).Fault();
    OpenWithoutCountdown();
    Equip(0);
    Tick(4);
    Deliver();
    ASSERT_EQ(Uses(), 1u);
    ASSERT_TRUE(ReadyShown());
    NetworkClient::updateGameState(GameState::GameStarted);
    // The jump event's and the single ride's countdowns raise the same ticks.
    for (int t : {4, 3, 2, 1}) Tick(t);
    Deliver();
    EXPECT_EQ(Uses(), 1u);
    EXPECT_FALSE(menu()->choosing());
}

TEST_F(BoosterMenu, BuyOpensTheInRacePopupAndTheMenuHidesItsCountdownMeanwhile) {
    OpenWithoutCountdown();
    Tap(Item(1).button.Get());
    Tap(menu()->buyButton.Get());
    BuyBoosterPopup* popup = BuyBoosterPopup::Instance();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->menuBase->isActive());
    EXPECT_TRUE(popup->groupCountdown->activeSelf());
    EXPECT_FALSE(menu()->groupCountdown->activeSelf());
    // The popup passes through the same ticks as the menu: 5 only updates its text, 4 closes it.
    Tick(5);
    EXPECT_TRUE(popup->menuBase->isActive());
    EXPECT_EQ(popup->textCountdown->text(), "5");
    Tick(4);
    EXPECT_FALSE(popup->menuBase->isActive()) << "never open into the last seconds";
}

struct ClosedCase {
    std::string name;
    bool active;
    bool tutorialCompleted;
};
void PrintTo(const ClosedCase& c, std::ostream* os) { *os << c.name; }

class ClosedMenu : public BoosterMenu, public ::testing::WithParamInterface<ClosedCase> {};

TEST_P(ClosedMenu, NeverOpensAndTheDuelCountsFourAtItsStart) {
    // Both settings have to be in place before the scene loads and the duel is entered, since they
    // decide whether the menu comes up.
    FbRemoteConfig::boostersConfig = boosters_test::ThreeBoosters(GetParam().active);
    Prefs::data->mvpTutorialCompleted = GetParam().tutorialCompleted;
    LoadMainMenu();
    EnterDuel();
    StepSeconds(3.0);
    ChooseBoosterMenu* m = menu();
    // With boosters switched off there is no menu object at all; before the end of the tutorial
    // one may exist but has to stay closed.
    EXPECT_TRUE(m == nullptr || !m->menuBase->isActive());
    if (!GetParam().active) {
        EXPECT_EQ(engine::GameObject::Find("ChooseBoosterMenu"), nullptr);
    }
    // The fixture records ticks from its set-up on, so an empty list after 3 seconds means that no
    // countdown has begun.
    EXPECT_TRUE(ticks.empty()) << "no long countdown";
    EXPECT_EQ(Uses(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosedMenu,
                         ::testing::Values(ClosedCase{"BoostersOff", false, true},
                                           ClosedCase{"TutorialNotDone", true, false}),
                         testing_support::CaseName());

}  // namespace
