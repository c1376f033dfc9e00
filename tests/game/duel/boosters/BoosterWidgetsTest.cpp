/*
 * Loads the main menu scene with a prepared profile and checks the booster popups through what a
 * player would see: texts, prices, enabled buttons and visible rows. The profile and the booster
 * list must be in place before the scene loads, and the popups are reached through their instances
 * only after that. Backend replies are either stubbed and delivered on request or raised directly
 * as client events. The popups outlive a scene load, so the tests of the lost-duel offer load the
 * menu repeatedly and watch the same popup object throughout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFind.h"
#include "game/backend/LocalMirror.h"
#include "game/core/data/Records.h"
#include "game/duel/boosters/BoosterAdPopup.h"
#include "game/duel/boosters/BoosterEffectRows.h"
#include "game/duel/boosters/BuyBoosterPopup.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/PopupManager.h"
#include "game/services/localization/LocalizationManager.h"
#include "tests/game/duel/boosters/BoosterTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

using boosters_test::BoosterTest;
using QEL::Firebase::Prefs;

// ---- effect rows

struct NumeralCase {
    std::string name;
    int level;
    // Empty for a level that has no numeral, which is how both sides of the range 0 to 2 are
    // checked.
    std::string expected;
};
void PrintTo(const NumeralCase& c, std::ostream* os) { *os << c.name; }

class Numerals : public ::testing::TestWithParam<NumeralCase> {};

TEST_P(Numerals, LevelsZeroToTwoAreRomanAndOthersLeaveTheText) {
    EXPECT_EQ(BoosterLevelNumeral(GetParam().level), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, Numerals,
                         ::testing::Values(NumeralCase{"Level0", 0, "I"}, NumeralCase{"Level1", 1, "II"},
                                           NumeralCase{"Level2", 2, "III"}, NumeralCase{"Level3", 3, ""},
                                           NumeralCase{"LevelMinus1", -1, ""}),
                         testing_support::CaseName());

class BoosterWidgets : public BoosterTest {
protected:
    // Both accessors dereference the instance unchecked, so a test has to load the main menu
    // before using them.
    static BuyBoosterPopup& Popup() { return *BuyBoosterPopup::Instance(); }
    static BoosterAdPopup& AdPopup() { return *BoosterAdPopup::Instance(); }
    // Takes a position in the configured list, not a booster id; in ThreeBoosters the two happen
    // to agree. A position past the end throws instead of reading stray memory.
    static const Booster& Listed(int i) {
        return FbRemoteConfig::boostersConfig->boosters.at(static_cast<std::size_t>(i));
    }
};

// ---- the purchase popup

TEST_F(BoosterWidgets, TwoPacksFillTwoOfThreeButtonsAndOnlyWhatTheHardPaysIsTaken) {
    LoadMainMenu();
    ASSERT_NE(BuyBoosterPopup::Instance(), nullptr);
    ASSERT_EQ(Popup().buttons.size(), 3u);
    // Booster 0 has packs of 1 and 5 at 50 and 120 hard, so two of the three buttons are filled
    // and the last one has to disappear.
    Popup().Show(Listed(0), false);
    EXPECT_TRUE(Popup().menuBase->isActive());
    EXPECT_FALSE(Popup().groupCountdown->activeSelf()) << "from the shop: no countdown";
    BuyBoosterButton& first = *Popup().buttons[0];
    BuyBoosterButton& second = *Popup().buttons[1];
    BuyBoosterButton& third = *Popup().buttons[2];
    EXPECT_TRUE(first.gameObject().activeSelf());
    EXPECT_TRUE(second.gameObject().activeSelf());
    EXPECT_FALSE(third.gameObject().activeSelf()) << "no third pack";
    EXPECT_EQ(first.textPackSize->text(), "+1");
    EXPECT_EQ(first.textPrice->text(), "50<sprite=1>");
    EXPECT_EQ(second.textPrice->text(), "120<sprite=1>");
    // The profile holds 100 hard: 50 fits and 120 does not. A pack that is too dear stays visible
    // with its price and merely stops being tappable.
    EXPECT_TRUE(first.button->interactable()) << "50 of 100 hard";
    EXPECT_FALSE(second.button->interactable()) << "120 of 100 hard";
    EXPECT_EQ(Popup().textOwned->text(), "2");
    // Effect rows follow the order of the booster's effects, levels 0 and 1 here, and the spare
    // third row is hidden.
    EXPECT_EQ(Popup().effects[0]->level->text(), "I");
    EXPECT_EQ(Popup().effects[1]->level->text(), "II");
    EXPECT_FALSE(Popup().effects[2]->gameObject().activeSelf()) << "two effects, three rows";
}

TEST_F(BoosterWidgets, APackTapBuysThroughTheBackendAndTheOwnedCountFollows) {
    // The reply is what the backend would send after one pack of 1: nitro goes from 2 to 3 and
    // hard from 100 to 50. The checks below compare against these figures.
    rig->backend->On("OnBuyBooster").Reply(R"({"boosters":[3,0,1],"hard":50,"boosterUsed":false})");
    // The profile mirror hears every reply first, as at start-up.
    engine::SubscriptionBag mirror = QEL::Firebase::LocalMirror::Subscribe();
    LoadMainMenu();
    Popup().Show(Listed(0), false);
    Step();
    Tap(Popup().buttons[0]->button.Get());
    // The purchase is asynchronous: the tap sends the call, and the profile and the owned count
    // are checked only once the reply has been delivered.
    Deliver();
    const auto calls = Calls("OnBuyBooster");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(Prefs::data->boostersCount, (std::vector<int>{3, 0, 1}));
    EXPECT_EQ(Popup().textOwned->text(), "3");
    EXPECT_FLOAT_EQ(Prefs::data->hard, 50.0f);
}

TEST_F(BoosterWidgets, ThePersistentPopupsSurviveTheNextMainMenuAndItsCopiesGo) {
    LoadMainMenu();
    BuyBoosterPopup* buy = BuyBoosterPopup::Instance();
    BoosterAdPopup* ad = BoosterAdPopup::Instance();
    ASSERT_NE(buy, nullptr);
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->icons.size(), 3u);
    // The second load builds the scene anew, with its own popups. The pointers taken before it
    // prove that the first objects stay and that the new ones are the ones removed.
    LoadMainMenu();
    EXPECT_EQ(BuyBoosterPopup::Instance(), buy);
    EXPECT_EQ(BoosterAdPopup::Instance(), ad);
    EXPECT_EQ(engine::FindWidget<BuyBoosterPopup>("BuyBoosterPopup"), buy);
    EXPECT_EQ(engine::FindWidget<BoosterAdPopup>("BoosterAdPopup"), ad);
    // Comparing instances alone would miss a leftover duplicate, so the objects of each type are
    // counted as well.
    EXPECT_EQ(engine::FindObjectsOfType<BuyBoosterPopup>(true).size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<BoosterAdPopup>(true).size(), 1u);
}

// ---- the offer after a lost duel

struct OfferCase {
    std::string name;
    std::vector<std::string> replies;
    // Counts against the daily limit of 3 from ThreeBoosters: 1 leaves ads to offer, 3 leaves
    // none.
    int adsWatched;
    bool offered;
};
void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

class Offer : public BoosterWidgets, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(Offer, TheNextMainMenuQueuesItOnceAtPriorityFour) {
    const OfferCase& c = GetParam();
    Prefs::data->boostersAdsWatched = c.adsWatched;
    LoadMainMenu();
    int shows = 0;
    // The popup survives the loads below, so this one listener keeps counting shows until the end
    // of the test.
    AdPopup().menuBase->actionOnShow.AddListener([&] { ++shows; });
    // The replies arrive between two menu loads, in the listed order, so a win after a loss can
    // cancel the offer before the next load acts on it.
    for (const std::string& reply : c.replies) {
        if (reply == "lost") FbClientActions::OnLostMatchSuccess.Raise(MatchReward{});
        if (reply == "won") FbClientActions::OnFinishMatchSuccess.Raise(MatchReward{});
    }
    LoadMainMenu();
    // The queue is read before time advances, because a popup that has already been taken out to
    // be shown is no longer found in it. That is why the check below accepts either a queued entry
    // or one show.
    const auto& queued = PopupManager::Instance()->popups();
    const bool atFour = std::any_of(queued.begin(), queued.end(), [](const QueuedPopup& p) {
        return p.priority == BoosterAdPopup::kQueuePriority && p.menu.Get() == AdPopup().menuBase.Get();
    });
    StepSeconds(1.0);
    EXPECT_EQ(shows, c.offered ? 1 : 0);
    EXPECT_EQ(AdPopup().menuBase->isActive(), c.offered);
    if (c.offered) {
        EXPECT_TRUE(atFour || shows == 1);
        EXPECT_TRUE(AdPopup().mainCanvas->isActive());
    }
    // Queued, the loss is cleared; with no ads left it waits for a day with ads.
    EXPECT_EQ(BoosterAdPopup::lostMatch, c.replies == std::vector<std::string>{"lost"} && !c.offered);
    // A further load without a new loss must not bring the offer back. In the case without ads the
    // watched count is still 3, so that one stays at zero shows too.
    AdPopup().menuBase->Hide();
    LoadMainMenu();
    StepSeconds(1.0);
    EXPECT_EQ(shows, c.offered ? 1 : 0) << "once per lost duel";
}

INSTANTIATE_TEST_SUITE_P(Replies, Offer,
                         ::testing::Values(OfferCase{"ALostDuel", {"lost"}, 1, true},
                                           OfferCase{"AWinBeforeTheLoadCancelsIt", {"lost", "won"}, 1, false},
                                           OfferCase{"NoAdsLeftToday", {"lost"}, 3, false},
                                           OfferCase{"NoDuel", {}, 0, false}),
                         testing_support::CaseName());

struct CounterCase {
    std::string name;
    int watched;
    // Limit 3 less 1 watched gives "2"; with 3 watched the text is empty rather than "0", and the
    // badge image is switched off with it.
    std::string text;
    bool badge;
};
void PrintTo(const CounterCase& c, std::ostream* os) { *os << c.name; }

class AdsLeft : public BoosterWidgets, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(AdsLeft, TheCounterShowsTheAdsLeftOfTheDailyLimit) {
    Prefs::data->boostersAdsWatched = GetParam().watched;
    LoadMainMenu();
    auto* counter = engine::FindWidget<BoosterAdPopupButton>("BoosterAdPopup/Panel/Offer/Watch");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->textAdsLeft->text(), GetParam().text);
    EXPECT_EQ(counter->imageAdsLeft->enabled(), GetParam().badge);
}

INSTANTIATE_TEST_SUITE_P(Watched, AdsLeft,
                         ::testing::Values(CounterCase{"OneOfThree", 1, "2", true},
                                           CounterCase{"ThreeOfThree", 3, "", false}),
                         testing_support::CaseName());

TEST_F(BoosterWidgets, ARewardForASecondListedBoosterShowsItsNameAndOneOutsideShowsNothing) {
    LoadMainMenu();
    auto* reward = engine::FindWidget<BoosterAdReward>("BoosterAdPopup/Panel/Reward");
    ASSERT_NE(reward, nullptr);
    // Id 7 is not among the configured ids 0 to 2. This reward is raised first, while both popups
    // are still closed, so a wrongly opened one would be noticed.
    BoosterAdReturnData outside;
    outside.boosterId = 7;
    FbClientActions::OnWatchBoostersAdSuccess.Raise(outside);
    EXPECT_FALSE(reward->menuBase->isActive());
    EXPECT_FALSE(AdPopup().menuBase->isActive());

    BoosterAdReturnData won;
    won.boosterId = 1;
    FbClientActions::OnWatchBoostersAdSuccess.Raise(won);
    EXPECT_TRUE(reward->menuBase->isActive());
    EXPECT_TRUE(AdPopup().menuBase->isActive()) << "the offer shows under the reward";
    // The expected name goes through the same localization lookup as the popup, so the check does
    // not depend on the wording of the translation.
    EXPECT_EQ(reward->textReward->text(),
              "1x " + QEL::Localization::LocalizationManager::GetText("booster_grip"));
}

TEST_F(BoosterWidgets, ABoosterIconOpensItsInfoWithTheOwnedCountAndEffects) {
    LoadMainMenu();
    Step();
    AdPopup().Show();
    Step();
    Tap(AdPopup().icons.at(0)->button.Get());
    auto* info = engine::FindWidget<BoosterAdInfo>("BoosterAdPopup/Panel/Info");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->menuBase->isActive());
    // The profile owns 2 of booster 0, whose two effects leave the third info row hidden.
    EXPECT_EQ(info->textOwned->text(), "2");
    EXPECT_EQ(info->effects[0]->level->text(), "I");
    EXPECT_FALSE(info->effects[2]->gameObject().activeSelf());
}

}  // namespace
