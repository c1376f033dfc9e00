/*
 * Feeds small tab-separated sheets to the table classes and checks what comes out. SplitLines cuts
 * a literal into lines, the table's Init turns those into records, and the expectations read the
 * records and the lookups built on them. Good rows are mixed with damaged ones, which fixes what
 * is dropped and what reads as 0. The purchase tests add a fixture whose static service hooks
 * write into one event list, so the order of the table's outward calls can be compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/Records.h"
#include "game/core/data/tables/GlobalVariables.h"
#include "game/core/data/tables/IapData.h"
#include "game/core/data/tables/PartsData.h"
#include "game/core/data/tables/SpecialPacksData.h"
#include "game/core/data/tables/TableText.h"
#include "tests/support/EngineTest.h"

namespace {

using table_text::SplitLines;

// Returns a pointer into g's own vector, so it holds only while statsMinMax is unchanged. An
// absent type gives null, and the callers dereference at once: they rely on Init making an entry
// for types without keys in the sheet too.
const StatsMinMax* Stat(const GlobalVariables& g, StatisticsTypes type) {
    for (const auto& s : g.statsMinMax)
        if (s.statisticType == type) return &s;
    return nullptr;
}

TEST(TableTextTest, LinesAndCells) {
    // The text breaks into six pieces; the empty ones and the one of two blanks are dropped, which
    // leaves three. The carriage return goes with its line end and does not stay in cell b.
    EXPECT_EQ(SplitLines("a\tb\r\nc\n\n  \nd\n"), (std::vector<std::string>{"a\tb", "c", "d"}));
    EXPECT_EQ(SplitLines(""), std::vector<std::string>{});
    // Two tabs in a row enclose an empty cell; dropping it would move y into the wrong column.
    EXPECT_EQ(table_text::SplitCells("x\t\ty").size(), 3u);
    // Blanks around a number are accepted, but the rest must be a number to its last character:
    // 4.5 and 12abc give no value, not 4 or 12.
    EXPECT_EQ(table_text::ParseInt(" 42 "), 42);
    EXPECT_EQ(table_text::ParseInt("4.5"), std::nullopt);
    EXPECT_EQ(table_text::ParseInt("12abc"), std::nullopt);
    EXPECT_EQ(table_text::ParseFloat("-0.25"), -0.25f);
    EXPECT_EQ(table_text::ParseFloat("1,5"), std::nullopt);  // a point, never a comma
    EXPECT_EQ(table_text::FloatOrZero("nan"), 0.0f);
    EXPECT_EQ(table_text::FloatOrZero(""), 0.0f);
}

TEST(GlobalVariablesTest, ImportReadsTheKeysTheFieldsUse) {
    engine::LogCapture log;
    const std::string sheet =
        "acceleration_stat_min\t100\n"
        "acceleration_stat_max\t900\n"
        "suspension_stat_min\t150\n"
        "suspension_stat_max\t260\n"
        "suspension_stat_neutral\t200\n"
        "weight_stat_min\t8\n"
        "weight_stat_max\tlots\n"        // not a number: 0
        "weight_stat_neutral\t14.5\r\n"  // a Windows line end
        "maxSpeed_stat_neutral\t33\n"    // only suspension and weight have a neutral point
        "out_of_bounds_speed_multiplier\t0.4\n"
        "out_of_bounds_reset_distance\t99\n"  // not the key: it has an underscore, not a blank
        "out_of bounds_reset_distance\t18\n"
        "special_offer_main_menu_button_duration\t8.5\n"
        "time_to_show_special_offer_banner\t3\n"
        "duel_full_countdown\t12\n"
        "lonely_key\n"               // a short line: the key with an empty value
        "duel_full_countdown\t99\n"  // repeated: the first wins
        "\n";
    GlobalVariables g;
    g.Init(SplitLines(sheet));

    // Brakes, steering and turnAngle have no key in the sheet and still get an entry.
    ASSERT_EQ(g.statsMinMax.size(), 7u);
    const StatisticsTypes order[] = {StatisticsTypes::acceleration, StatisticsTypes::brakes,
                                     StatisticsTypes::suspension,   StatisticsTypes::maxSpeed,
                                     StatisticsTypes::steering,     StatisticsTypes::turnAngle,
                                     StatisticsTypes::weight};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(g.statsMinMax[static_cast<std::size_t>(i)].statisticType, order[i]);
    EXPECT_EQ(Stat(g, StatisticsTypes::acceleration)->min, 100.0f);
    EXPECT_EQ(Stat(g, StatisticsTypes::acceleration)->max, 900.0f);
    EXPECT_EQ(Stat(g, StatisticsTypes::suspension)->neutral, 200.0f);
    EXPECT_EQ(Stat(g, StatisticsTypes::weight)->max, 0.0f);
    EXPECT_EQ(Stat(g, StatisticsTypes::weight)->neutral, 14.5f);
    EXPECT_EQ(Stat(g, StatisticsTypes::maxSpeed)->neutral, 0.0f);
    EXPECT_EQ(Stat(g, StatisticsTypes::brakes)->max, 0.0f);  // missing keys give 0

    EXPECT_FLOAT_EQ(g.outOfBoundsSpeed, 0.4f);
    EXPECT_EQ(g.outOfBoundsResetDist, 18.0f);
    EXPECT_EQ(g.specialOfferMainMenuDuration, 8.5f);
    EXPECT_EQ(g.timeToShowSpecialOfferBanner, 3.0f);
    EXPECT_EQ(g.duelFullCountdown, 12);
    EXPECT_EQ(g.outOfBoundsSpeedDist, 0.0f);  // not in the sheet
    EXPECT_EQ(g.dictionary.at("lonely_key"), "");
    EXPECT_EQ(g.dictionary.at("out_of_bounds_reset_distance"), "99");
    // Seventeen lines carry a key and one key comes twice, which leaves 16 entries. Keys that feed
    // no field, such as lonely_key, are kept too.
    EXPECT_EQ(g.dictionary.size(), 16u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "duel_full_countdown"));
}

// Adds seven pairs of cells to the head, a value and a display value per statistic. With base 1
// the pair at s = 1 is 2.000000 and 10, and the last is 7.000000 and 60, which the lookups below
// expect. Five head cells and 14 more make a full row of 19.
std::string PartRow(const std::string& head, float base) {
    std::string row = head;
    for (int s = 0; s < 7; ++s) row += "\t" + std::to_string(base + s) + "\t" + std::to_string(10 * s);
    return row;
}

TEST(PartsDataTest, ImportAndLookup) {
    engine::LogCapture log;
    const std::string sheet = PartRow("3\t1\t0\tEpic\tFRAME", 1.0f) + "\n" +
                              PartRow("3\t2\t0\tepic\tframe", 2.0f) + "\n" +
                              PartRow("0\t1\t2\tshiny\tunicycle", 5.0f) + "\n" +  // unknown names read as 0
                              "4\t1\t0\tcommon\twheels\t1\t2\n" +                 // short: left out
                              PartRow("x\t1\t0\tcommon\twheels", 1.0f) + "\n";    // not a number: left out
    PartsData table;
    table.Init(SplitLines(sheet));
    ASSERT_EQ(table.parts.size(), 3u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);

    const PartData* level1 = table.GetPartData(PartType::frame, 3, 0);  // level 0 reads level 1
    ASSERT_NE(level1, nullptr);
    EXPECT_EQ(level1->level, 1);
    EXPECT_EQ(level1->rarity, Rarity::epic);
    ASSERT_EQ(level1->statistics.size(), 7u);
    // The statistics follow another order than in GlobalVariables, where index 1 is brakes, so an
    // index from one table must not be used on the other.
    EXPECT_EQ(level1->statistics[1].statisticType, StatisticsTypes::maxSpeed);
    EXPECT_EQ(level1->statistics[1].value, 2.0f);
    EXPECT_EQ(level1->displayStatistics[6].value, 60.0f);
    EXPECT_EQ(table.GetPartData(PartType::frame, 3, 2)->statistics[0].value, 2.0f);

    // The unicycle row is found under frame with rarity stock, because those are the enumerators
    // an unknown name falls to.
    const PartData* unknown = table.GetPartData(PartType::frame, 0, 1);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->rarity, Rarity::stock);
    EXPECT_EQ(table.GetPartData(PartType::wheels, 4, 1), nullptr);
    EXPECT_EQ(table.GetPartData(PartType::frame, 3, 7), nullptr);
}

// Loads six rows, two of them unusable, and points the static hooks at this fixture. They capture
// this, so each SetUp has to set them anew before the table makes a call. The purchaseWithHard
// hook is left to the tests that need a backend.
class IapDataTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        table = std::make_shared<IapData>();
        // A full row has twelve cells. Row 3 has ten and loads with empty texts; row 6 stops after
        // three and does not. In row 5 the soft amount is a word, which costs the whole row, where
        // GlobalVariables would read 0.
        table->Init(SplitLines(
            "1\t0\t0\t100\t0\t4.99\t1\tx\thard_100\tcom.kordavin.hard100\t100 gems\tA pouch\n"
            "2\t1\t5000\t0\t50\t0\t1\t\tsoft_5000\t\t5000 coins\tFor gems\n"
            "3\t2\t0\t0\t0\t1.99\t3\t\tjumps_3\tcom.kordavin.jumps3\n"  // trailing text cells missing
            "4\t1\t0\t0\t0\t9.99\t1\t\tno_ads\tcom.kordavin.noads\tNo ads\t\n"
            "5\t0\tmany\t0\t0\t1\t1\t\tbad\tbad\tbad\tbad\n"  // strict numbers: left out
            "6\t0\t0\n"));                                    // short: left out
        IapPurchaseServices::showLoadingWheel = [this] { events.push_back("show"); };
        IapPurchaseServices::hideLoadingWheel = [this] { events.push_back("hide"); };
        IapPurchaseServices::logEvent = [this](const std::string& e) { events.push_back(e); };
        IapPurchaseServices::logIapEvent = [this](const std::string& e, const std::string& id) {
            events.push_back(e + "/" + id);
        };
    }
    std::shared_ptr<IapData> table;
    std::vector<std::string> events;
};

TEST_F(IapDataTest, ImportAndLookups) {
    ASSERT_EQ(table->iaps.size(), 4u);
    const Iap& jumps = table->iaps[2];
    EXPECT_EQ(jumps.iapId, "jumps_3");
    EXPECT_EQ(jumps.iapTitle, "");
    EXPECT_EQ(table->iaps[1].softAmount, 5000.0f);

    // Row 2 stays out: it costs 50 in hard currency and has no product id for the store.
    const auto store = table->GetStoreIaps();
    ASSERT_EQ(store.size(), 3u);
    for (const Iap& i : store) EXPECT_NE(i.id, 2);
    EXPECT_EQ(table->GetIap("com.kordavin.jumps3")->id, 3);
    EXPECT_EQ(table->GetIapByIapId("soft_5000")->id, 2);
    EXPECT_EQ(table->GetIap("com.unknown"), nullptr);
    EXPECT_EQ(table->GetIapByIapId("nope"), nullptr);
    EXPECT_TRUE(table->IsIapFound("com.kordavin.noads"));
    // The dollar sign comes after the amount, and an unknown id gives an empty text, not a lone
    // sign.
    EXPECT_EQ(table->GetPriceInDollars("com.kordavin.hard100"), "4.99$");
    EXPECT_EQ(table->GetPriceInDollarsRaw("com.kordavin.hard100"), "4.99");
    EXPECT_EQ(table->GetPriceInDollars("com.unknown"), "");
    EXPECT_TRUE(table->iaps[0].IsRealMoneyPurchase());   // costHard 0
    EXPECT_FALSE(table->iaps[1].IsRealMoneyPurchase());  // costHard 50
}

TEST_F(IapDataTest, ExchangeWithHardCurrency) {
    std::string askedFor;
    IapPurchaseServices::OnSuccess success;
    IapPurchaseServices::OnFail fail;
    // This backend just stores the two callbacks, so the test picks the moment and the kind of
    // answer.
    IapPurchaseServices::purchaseWithHard = [&](const std::string& iapId, auto onSuccess, auto onFail) {
        askedFor = iapId;
        success = std::move(onSuccess);
        fail = std::move(onFail);
    };
    table->PurchaseWithHard("soft_5000");
    EXPECT_EQ(askedFor, "soft_5000");
    EXPECT_TRUE(table->purchaseWithHard);
    EXPECT_EQ(table->purchaseId, 2);
    EXPECT_EQ(events, std::vector<std::string>{"show"});

    success(Currency{});
    // The 2 in the event name is the row id. The event is logged before the wheel is hidden; the
    // failure below hides the wheel and logs nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"show", "exchange_soft_2", "hide"}));

    events.clear();
    table->PurchaseWithHard("soft_5000");
    fail("task faulted");
    EXPECT_EQ(events, (std::vector<std::string>{"show", "hide"}));

    // A completion that arrives after the table was dropped reaches nothing.
    events.clear();
    table->PurchaseWithHard("soft_5000");
    table.reset();
    fail("task faulted");
    EXPECT_EQ(events, std::vector<std::string>{"show"});
}

TEST_F(IapDataTest, UnknownIapStartsNothingAndNoBackendFailsAtOnce) {
    engine::LogCapture log;
    bool called = false;
    IapPurchaseServices::purchaseWithHard = [&](const std::string&, auto, auto) { called = true; };
    table->PurchaseWithHard("no_such_row");
    EXPECT_FALSE(called);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(table->purchaseWithHard);
    EXPECT_TRUE(log.Contains("no_such_row"));

    // An empty std::function means no backend. Calling it would throw, so the table has to test it
    // first; the wheel goes up and down within the one call.
    IapPurchaseServices::purchaseWithHard = {};
    table->PurchaseWithHard("soft_5000");
    EXPECT_EQ(events, (std::vector<std::string>{"show", "hide"}));
}

// Calls OnPurchaseSuccess directly, with the state a purchase leaves in the table filled in by
// hand. With purchaseWithHard false the grant takes the real-money way, and currentIap and
// purchaseId name the row.
TEST_F(IapDataTest, RealMoneyGrantCountsAndLogsByGroup) {
    struct Case {
        int row;
        const char* logged;  // null: no purchase event
    };
    QEL::Firebase::Prefs::Init(std::make_shared<PrefsData>());
    const Case cases[] = {{0, "iap_hard_1/hard_100"}, {2, "iap_jumps_3/jumps_3"}, {3, nullptr}};
    for (const Case& c : cases) {
        events.clear();
        const Iap& row = table->iaps[static_cast<std::size_t>(c.row)];
        table->purchaseWithHard = false;
        table->purchaseId = row.id;
        table->currentIap = row;
        QEL::Firebase::Prefs::data->noAds = false;
        // The counter carries on from case to case, so it is compared with its value before the
        // purchase; noAds is cleared instead, to show that each purchase sets it.
        const int before = QEL::Firebase::Prefs::Get("iap_count", 0);
        table->OnPurchaseSuccess(Currency{});
        std::vector<std::string> expected;
        if (c.logged) expected.emplace_back(c.logged);
        expected.emplace_back("hide");
        EXPECT_EQ(events, expected) << row.iapId;
        EXPECT_EQ(QEL::Firebase::Prefs::Get("iap_count", 0), before + 1);
        EXPECT_TRUE(QEL::Firebase::Prefs::data->noAds);
    }
}

TEST(SpecialPacksDataTest, ImportRows) {
    // The trigger cell 0,4 is itself a list split at commas. From soft onwards the cells come in
    // threes, and the third group is empty, so two rewards remain. The crate name spans two
    // literals, which join without a tab.
    const std::string sheet =
        "7\tStarter\t1\t0,4\t0\t1\t1\t2\t1\t5\t0\tvalue\t2.99\t50\t120.5\t240\t24\tbg_green\ticon_starter\t"
        "pack_starter\tstarter_pack\tcom.kordavin.starter\tStarter\tDesc\tsoft\t0\t5000\tgold_"
        "crate\t2\t1\t\t\t\n"
        "8\tShort\t2\t3\t1\t0\t1\n";
    SpecialPacksData table;
    table.Init(SplitLines(sheet));
    // The second row has seven cells and is kept, unlike short rows in the parts and purchase
    // tables; its missing fields stay empty.
    ASSERT_EQ(table.specialPacks.size(), 2u);
    const SpecialPack& p = table.specialPacks[0];
    EXPECT_EQ(p.id, 7);
    EXPECT_EQ(p._triggers, (std::vector<SpecialPackTriggerType>{SpecialPackTriggerType::FinishTutorial,
                                                                SpecialPackTriggerType::EnterGame}));
    EXPECT_TRUE(p._canRepeat);
    EXPECT_TRUE(p._showAtAppStart);
    EXPECT_FALSE(p._popupShow);
    EXPECT_EQ(p.hardPrice, 120.5f);
    EXPECT_EQ(p._offerDuration, 24.0f);
    EXPECT_EQ(p.bundleId, "com.kordavin.starter");
    ASSERT_EQ(p.rewards.size(), 2u);
    EXPECT_EQ(p.rewards[1].rewardType, "gold_crate");
    EXPECT_EQ(p.rewards[1].rewardIndex, 2);
    const SpecialPack& s = table.specialPacks[1];
    EXPECT_EQ(s._triggers, std::vector<SpecialPackTriggerType>{SpecialPackTriggerType::WinDuel});
    EXPECT_TRUE(s.rewards.empty());
    EXPECT_EQ(s.price, "");
}

}  // namespace
