// The top bar and the currency bar: what they show after each backend result they hear.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiFactory.h"
#include "game/backend/LocalMirror.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/Records.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/menus/framework/CurrencyBarController.h"
#include "game/menus/framework/TopBarController.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::Firebase::LocalMirror;
using QEL::Firebase::Prefs;
using QEL::Localization::TMProLocalizedLabel;

// Makes a new object on each call, with only the two balances set and the other fields at their
// defaults.
std::shared_ptr<PrefsData> Profile(float soft, float hard) {
    auto p = std::make_shared<PrefsData>();
    p->soft = soft;
    p->hard = hard;
    return p;
}

OpenLootboxReturnData Opened(float soft, float hard) {
    OpenLootboxReturnData reply;
    reply.userData = Profile(soft, hard);
    return reply;
}

// What a test reads back from a bar. The name handle stays empty for a currency bar, which has no
// name text.
struct Bar {
    engine::Handle<engine::Text> soft, hard, name;
};

// A bar of either kind, its fields set before its creation runs.
template <class T>
Bar MakeBar(engine::Engine& engine) {
    // Must stay open until every field below is set. It closes on return, and only then does the
    // controller start and read the profile.
    engine::Engine::ConstructionScope scope(engine);
    engine::GameObject& root = engine::ui::CreateCanvas("Bar").gameObject();
    Bar bar;
    // The dash is a placeholder that no balance produces, so a test can tell a text that was not
    // written from one showing 0.
    bar.soft = engine::Handle<engine::Text>(&engine::ui::CreateText("Soft", root.transform(), "-"));
    bar.hard = engine::Handle<engine::Text>(&engine::ui::CreateText("Hard", root.transform(), "-"));
    auto* controller = root.AddComponent<T>();
    controller->textSoft = bar.soft;
    controller->textHard = bar.hard;
    // Compiled only for the top bar, so the currency bar's controller needs no player name member.
    if constexpr (std::is_same_v<T, TopBarController>) {
        engine::Text& name = engine::ui::CreateText("Name", root.transform(), "-");
        auto* label = name.gameObject().AddComponent<TMProLocalizedLabel>();
        // The label needs its text component before the controller writes a name through it.
        label->SetDisplay(&name);
        controller->textPlayerName = engine::Handle<TMProLocalizedLabel>(label);
        bar.name = engine::Handle<engine::Text>(&name);
    }
    return bar;
}

class CurrencyBarsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Subscribed before any bar is made and kept for the whole test by the bag. The mirror
        // carries event results into Prefs, which the bars alone do not account for.
        mirror = LocalMirror::Subscribe();
        // The starting balances of 500 and 20 are what the tests expect wherever an event leaves a
        // value alone.
        Prefs::Init(Profile(500.0f, 20.0f));
    }
    engine::SubscriptionBag mirror;
};

// ---- the events each bar hears

struct EventCase {
    const char* name;
    // Kept as a function so that the event is raised after the bar has been built and is
    // listening.
    std::function<void()> raise;
    const char* soft;
    const char* hard;
    // Which bars hear it: the currency bar does not show the name.
    bool currencyBarHears = true;
    // The default matches the name the top bar test stores first, so events that carry no name
    // expect it unchanged.
    const char* playerName = "Rider_1";
};
// Lets a failing case be reported by its name instead of a dump of its bytes.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

// The order matters to the last test, which raises them all in turn. The soft balance then goes
// 640, 1250, 120, 900 and ends at 500, and the name event leaves it there.
const std::vector<EventCase> kEvents = {
    {"a whole profile", [] { FbClientActions::OnDownloadUserData.Raise(Profile(640.0f, 31.0f)); }, "640",
     "31"},
    {"a balance reply",
     [] {
         // The gems come first in this record and the soft balance second, so 7 is expected in the
         // hard text and 1250 in the soft one.
         FbClientActions::OnUpdateCurrencySuccess.Raise(Currency{7.0f, 1250.0f, 0});
     },
     "1250", "7"},
    {"an upgrade takes only the soft left, the gems stay",
     [] {
         // The reply has no gem balance to offer, so the expected 20 has to come from the profile
         // installed in SetUp.
         BikePartsSoft reply;
         reply.soft = 120.0f;
         FbClientActions::OnUpgradeBikePartSuccess.Raise(reply);
     },
     "120", "20"},
    {"a crate opened", [] { FbClientActions::OnOpenLootboxSuccess.Raise(Opened(900.0f, 20.0f)); }, "900",
     "20"},
    {"a crate opened with gems",
     [] { FbClientActions::OnOpenLootboxWithHardSuccess.Raise(Opened(500.0f, 2.0f)); }, "500", "2"},
    {"a new name", [] { NetworkClientActions::OnSetPlayerName().Raise("Speedy"); }, "500", "20", false,
     "Speedy"},
};

class BarEvents : public CurrencyBarsTest, public testing::WithParamInterface<EventCase> {};

TEST_P(BarEvents, TheTopBarShowsWhatTheEventBrings) {
    // Stored before the bar is made, because the bar picks up the name when it starts.
    Prefs::Set("playerName", std::string("Rider_1"));
    Bar bar = MakeBar<TopBarController>(engine());
    GetParam().raise();
    EXPECT_EQ(bar.soft->text(), GetParam().soft);
    EXPECT_EQ(bar.hard->text(), GetParam().hard);
    EXPECT_EQ(bar.name->text(), GetParam().playerName);
}

TEST_P(BarEvents, TheCurrencyBarShowsTheBalancesItHears) {
    Bar bar = MakeBar<CurrencyBarController>(engine());
    GetParam().raise();
    // For an event the currency bar does not hear, the expected texts fall back to the starting
    // 500 and 20.
    EXPECT_EQ(bar.soft->text(), GetParam().currencyBarHears ? GetParam().soft : "500");
    EXPECT_EQ(bar.hard->text(), GetParam().currencyBarHears ? GetParam().hard : "20");
}

INSTANTIATE_TEST_SUITE_P(Events, BarEvents, testing::ValuesIn(kEvents), testing_support::CaseName());

// ---- whole numbers

struct AmountCase {
    const char* name;
    float amount;
    const char* shown;
};
void PrintTo(const AmountCase& c, std::ostream* os) { *os << c.name; }

class BarAmounts : public CurrencyBarsTest, public testing::WithParamInterface<AmountCase> {};

TEST_P(BarAmounts, AreWrittenAsWholeNumbersWithoutSeparators) {
    Bar bar = MakeBar<TopBarController>(engine());
    // The same amount goes to both balances, so each case checks the formatting of both texts.
    FbClientActions::OnUpdateCurrencySuccess.Raise(Currency{GetParam().amount, GetParam().amount, 0});
    EXPECT_EQ(bar.soft->text(), GetParam().shown);
    EXPECT_EQ(bar.hard->text(), GetParam().shown);
}

// A value of -0.4 rounds to zero and must not read "-0". Both 149.5 and 1e9 are exact as floats,
// so the expected texts do not depend on storage error.
INSTANTIATE_TEST_SUITE_P(F0, BarAmounts,
                         testing::Values(AmountCase{"half rounds up", 149.5f, "150"},
                                         AmountCase{"below half rounds down", 150.4f, "150"},
                                         AmountCase{"a small debt shows no minus", -0.4f, "0"},
                                         AmountCase{"zero", 0.0f, "0"},
                                         AmountCase{"a billion", 1e9f, "1000000000"}),
                         testing_support::CaseName());

// ---- start and end

TEST_F(CurrencyBarsTest, BalancesShowAtOnceFromAnInstalledProfileAndTheNameIsEscaped) {
    // Markup in a player name must appear as plain characters and not colour the bar.
    Prefs::Set("playerName", std::string("<color=red>Boss</color>"));
    Bar bar = MakeBar<TopBarController>(engine());
    EXPECT_EQ(bar.soft->text(), "500");
    EXPECT_EQ(bar.hard->text(), "20");
    EXPECT_EQ(bar.name->text(), engine::ui::EscapeRichText("<color=red>Boss</color>"));
    // Guards the check above, which would also pass if escaping returned its input unchanged.
    EXPECT_NE(bar.name->text(), "<color=red>Boss</color>");
}

TEST_F(CurrencyBarsTest, NothingIsShownBeforeAProfileIsInstalled) {
    // SetUp has already installed a profile, so it is this flag that the bars must respect: the
    // data is there, yet the dashes stay.
    Prefs::initialized = false;
    Bar top = MakeBar<TopBarController>(engine());
    Bar bar = MakeBar<CurrencyBarController>(engine());
    for (const Bar* b : {&top, &bar}) {
        EXPECT_EQ(b->soft->text(), "-");
        EXPECT_EQ(b->hard->text(), "-");
    }
}

TEST_F(CurrencyBarsTest, WithoutAProfileTheTextsStay) {
    Bar bar = MakeBar<TopBarController>(engine());
    // The bar has already shown 500 and 20. With the profile gone, an upgrade reply, a null
    // profile and an empty crate reply must neither crash nor overwrite those texts with zeros.
    Prefs::data.reset();
    FbClientActions::OnUpgradeBikePartSuccess.Raise(BikePartsSoft{});
    FbClientActions::OnDownloadUserData.Raise(nullptr);
    FbClientActions::OnOpenLootboxSuccess.Raise(OpenLootboxReturnData{});
    EXPECT_EQ(bar.soft->text(), "500");
    EXPECT_EQ(bar.hard->text(), "20");
}

TEST_F(CurrencyBarsTest, OnceTheirSceneHasGoneEveryEventReachesNoBar) {
    engine::SceneManager::RegisterScene("WithBars", [this](engine::Scene&) {
        MakeBar<TopBarController>(engine());
        MakeBar<CurrencyBarController>(engine());
    });
    engine::SceneManager::RegisterScene("Empty", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("WithBars");
    Step();
    // Proves that the bars did exist, so finding none later means that they were removed.
    ASSERT_NE(engine::FindObjectOfType<TopBarController>(), nullptr);
    engine::SceneManager::LoadScene("Empty");
    Step(2);
    ASSERT_EQ(engine::FindObjectOfType<CurrencyBarController>(), nullptr);
    // A handler left subscribed by a destroyed bar would run here.
    for (const EventCase& c : kEvents) c.raise();
    EXPECT_EQ(Prefs::data->soft, 500.0f) << "the last event installed this profile";
}

}  // namespace
