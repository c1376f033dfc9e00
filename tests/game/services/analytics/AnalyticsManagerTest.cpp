/*
 * Checks what analytics events carry and how currency changes are counted. A test puts a profile
 * into Prefs and, where cards matter, rarity rows into Content, then calls the static
 * AnalyticsManager and reads back its counters or the events that the backend recorded. The
 * profile has to be in place before a booking, because a booking is the difference between the new
 * value and the one the profile still holds. The counters live in the preferences rather than in
 * an object, so tests can spoil them by key and expect them to survive a restart.
 */
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/content/Content.h"
#include "game/services/analytics/AnalyticsManager.h"
#include "sdk/backend/Analytics.h"
#include "sdk/social/Social.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::Firebase::Prefs;

// The profile starts without bike parts; tests that count cards assign them through Prefs::data
// after Init. The league stays at 0 unless a test asks for another.
std::shared_ptr<PrefsData> Profile(float hard, float soft, int maxChampionship = 0) {
    auto profile = std::make_shared<PrefsData>();
    profile->hard = hard;
    profile->soft = soft;
    profile->maxChampionship = maxChampionship;
    return profile;
}

// The position in cards identifies the part: entry i is later matched with entry i of the rarity
// row for the same type, so the order of the numbers matters.
BikeParts Parts(PartType type, std::vector<std::int32_t> cards) {
    BikeParts parts;
    parts.partType = type;
    parts.cardsCount = std::move(cards);
    return parts;
}

// A row names its part type as text while the profile uses the PartType enum, so the two are
// matched by name. That is why the cases below vary the spelling and order of rows.
PartRarity Row(std::string type, std::vector<std::int32_t> rarity) {
    PartRarity row;
    row.partType = std::move(type);
    row.rarity = std::move(rarity);
    return row;
}

// Replaces the whole content, not just the rarities, so nothing from an earlier table can remain.
// An empty vector still leaves a rarity object in place, which is a different situation from
// having no content.
void SetRarities(std::vector<PartRarity> rows) {
    Content::data = std::make_shared<ContentData>();
    Content::data->rarity = std::make_shared<PartsRarity>();
    Content::data->rarity->partsRarity = std::move(rows);
}

// "name=value" for each parameter, the value with its type: 1.5d, 3L, "text".
std::vector<std::string> Described(const std::vector<EventParameter>& parameters) {
    std::vector<std::string> out;
    for (const auto& p : parameters) {
        std::string value;
        if (auto* d = std::get_if<double>(&p.value)) {
            char buffer[32];
            // Without a format, to_chars gives the shortest text that reads back as the same
            // double, so 300.0 becomes 300 and 12.5 stays 12.5. Such text takes at most 24
            // characters, which fits the buffer.
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *d);
            value = std::string(buffer, end) + "d";
        } else if (auto* l = std::get_if<std::int64_t>(&p.value)) {
            value = std::to_string(*l) + "L";
        } else {
            // The remaining alternative has to be a string; std::get would throw for another type,
            // so a new kind of value can't pass here unnoticed.
            value = "\"" + std::get<std::string>(p.value) + "\"";
        }
        out.push_back(p.name + "=" + value);
    }
    return out;
}

// Adds nothing to the engine fixture; it gives the tests without parameters a suite name of their
// own.
class AnalyticsManagerTest : public testing_support::EngineTest {};

// The counters get distinct values, so two swapped parameters or a setter writing to the wrong key
// would show up in the comparison.
TEST_F(AnalyticsManagerTest, TheCommonParametersComeInOrderWithTheirTypes) {
    // The third argument is the highest championship, 2, which is reported below as
    // max_unlocked_league 3: the league is one more than the stored number.
    Prefs::Init(Profile(12.5f, 300.0f, 2));
    Prefs::data->bikeParts = {Parts(PartType::frame, {7, 2, 1}), Parts(PartType::wheels, {1, 4})};
    // Frame cards 7, 2, 1 meet rarities 0, 1, 2 and wheel cards 1, 4 meet 1, 2. Rarity 1 is
    // common, 2 + 1 = 3, and rarity 2 is rare, 1 + 4 = 5. The 7 cards of rarity 0 are counted
    // nowhere.
    SetRarities({Row("frame", {0, 1, 2}), Row("wheels", {1, 2})});
    AnalyticsManager::set_hard_spent(1.5f);
    AnalyticsManager::set_hard_game(2.0f);
    AnalyticsManager::set_soft_spent(3.0f);
    AnalyticsManager::set_soft_game(4.0f);
    AnalyticsManager::set_iap_count(5);
    AnalyticsManager::set_ad_count_streak(6);
    AnalyticsManager::set_ad_count_crate(7);
    AnalyticsManager::set_ad_count_daily_rewards(8);
    AnalyticsManager::set_player_realtime(9);
    AnalyticsManager::set_player_lifetime(10);
    AnalyticsManager::set_ad_hard(11.0f);
    AnalyticsManager::set_ad_soft(12.0f);
    AnalyticsManager::set_iap_hard(13.0f);
    AnalyticsManager::set_iap_soft(14.0f);
    AnalyticsManager::set_duel_win_count(15);
    AnalyticsManager::set_duel_lose_count(16);
    AnalyticsManager::set_lose_in_row(17);
    AnalyticsManager::set_win_in_row(18);

    // The extra parameter passed in comes last, after the 24 common ones. Other tests pick
    // parameters by position, so a change to this order also has to be made to their indexes.
    EXPECT_EQ(Described(AnalyticsManager::GetEventParameters(EventParameter("iap_name", "hard_1"))),
              (std::vector<std::string>{"hard_state=12.5d",
                                        "hard_spent=1.5d",
                                        "hard_game=2d",
                                        "soft_state=300d",
                                        "soft_spent=3d",
                                        "soft_game=4d",
                                        "iap_count=5L",
                                        "ad_count_streak=6L",
                                        "ad_count_crate=7L",
                                        "ad_count_daily_rewards=8L",
                                        "player_realtime=9L",
                                        "player_lifetime=10L",
                                        "max_unlocked_league=3L",
                                        "ad_hard=11d",
                                        "ad_soft=12d",
                                        "iap_hard=13d",
                                        "iap_soft=14d",
                                        "duel_win_count=15L",
                                        "duel_lose_count=16L",
                                        "common_cards_count=3L",
                                        "rare_cards_count=5L",
                                        "epic_cards_count=0L",
                                        "lose_in_row=17L",
                                        "win_in_row=18L",
                                        "iap_name=\"hard_1\""}));

    // LogEvent adds the common parameters itself. The backend therefore sees 24 of them, without
    // the iap_name that was given only to the direct call above.
    AnalyticsManager::LogEvent("duels_start_3", LogTo::All);
    const auto sent = sdk::backend::Analytics::events();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "duels_start_3");
    EXPECT_EQ(sent[0].parameters.size(), 24u);
    ASSERT_EQ(sdk::social::Social::Instance().appEvents().size(), 1u);
}

// Cards by rarity for one profile against several rarity tables.
struct CardsCase {
    // The name is what a failing case prints through PrintTo, which googletest finds because it
    // stands in the same namespace as the type.
    std::string name;
    std::vector<PartRarity> rows;
    std::int64_t common;
    std::int64_t rare;
    std::int64_t epic;
};
void PrintTo(const CardsCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds GetParam to a fixture that already has its own base, which TestWithParam
// could not do without bringing in a second testing::Test.
class CardsByRarityTest : public testing_support::EngineTest,
                          public testing::WithParamInterface<CardsCase> {};

TEST_P(CardsByRarityTest, CardsAreReadAgainstTheRowOfTheirOwnPartType) {
    const auto& c = GetParam();
    Prefs::Init(Profile(0, 0));
    // 3 common and 5 rare cards over two part types, and a type no table has a row for.
    Prefs::data->bikeParts = {Parts(PartType::frame, {7, 2, 1}), Parts(PartType::wheels, {1, 4}),
                              Parts(PartType::crankset, {9})};
    SetRarities(c.rows);
    const auto parameters = AnalyticsManager::GetEventParameters();
    ASSERT_EQ(parameters.size(), 24u);
    // Positions 19, 20 and 21 are the common, rare and epic counts in the order that the first
    // test fixes.
    EXPECT_EQ(std::get<std::int64_t>(parameters[19].value), c.common);
    EXPECT_EQ(std::get<std::int64_t>(parameters[20].value), c.rare);
    EXPECT_EQ(std::get<std::int64_t>(parameters[21].value), c.epic);
}

// The short frame row has no rarity for the third part, so its 1 card is dropped and rare falls
// from 5 to 4. With frame rarities 3, 9, 2 the 7 cards are epic, the 2 of unknown rarity 9 vanish
// and 1 is rare, which with the wheels gives 1, 5, 7. A row for an unknown type leaves just the
// wheels, 1 and 4. Case and surrounding spaces in a type name make no difference.
INSTANTIATE_TEST_SUITE_P(
    Tables, CardsByRarityTest,
    testing::Values(
        CardsCase{"in profile order", {Row("frame", {0, 1, 2}), Row("wheels", {1, 2})}, 3, 5, 0},
        CardsCase{"reordered", {Row("wheels", {1, 2}), Row("frame", {0, 1, 2})}, 3, 5, 0},
        CardsCase{"names in other case", {Row(" Frame ", {0, 1, 2}), Row("WHEELS", {1, 2})}, 3, 5, 0},
        CardsCase{"short frame row", {Row("frame", {0, 1}), Row("wheels", {1, 2})}, 3, 4, 0},
        CardsCase{"epic and unknown rarity", {Row("frame", {3, 9, 2}), Row("wheels", {1, 2})}, 1, 5, 7},
        CardsCase{"unknown type name", {Row("saddle", {1, 1, 1}), Row("wheels", {1, 2})}, 1, 4, 0},
        CardsCase{"no rows", {}, 0, 0, 0}),
    testing_support::CaseName{});

// Several parameters depend on the profile, yet building one list warns once. The parameter count
// stays at 24, so receivers get the same set of names with or without a profile.
TEST_F(AnalyticsManagerTest, WithoutAProfileTheProfileValuesReadZeroWithOneWarning) {
    AnalyticsManager::set_duel_win_count(4);
    engine::LogCapture log;
    const auto parameters = AnalyticsManager::GetEventParameters();
    ASSERT_EQ(parameters.size(), 24u);
    EXPECT_EQ(std::get<double>(parameters[0].value), 0.0);
    EXPECT_EQ(std::get<double>(parameters[3].value), 0.0);
    // With a profile the lowest league is 1, since one is added to the championship number; 0
    // therefore stands for no profile.
    EXPECT_EQ(std::get<std::int64_t>(parameters[12].value), 0) << "no league without a profile";
    EXPECT_EQ(std::get<std::int64_t>(parameters[17].value), 4) << "the device's counters still read";
    EXPECT_EQ(std::get<std::int64_t>(parameters[19].value), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);

    // Without content the cards read 0 too.
    Prefs::Init(Profile(1, 1));
    Prefs::data->bikeParts = {Parts(PartType::frame, {1, 1})};
    // Content was not set in this test, so the 1 + 1 frame cards have no rarity to be counted
    // under.
    EXPECT_EQ(std::get<std::int64_t>(AnalyticsManager::GetEventParameters()[19].value), 0);
}

// One booking after another against a profile, and the counters afterwards.
struct Booking {
    // Hard and Soft can book both gains and losses, while the ad and purchase kinds book gains
    // alone and go to counters of their own.
    enum Kind { Hard, Soft, AdHard, AdSoft, IapHard, IapSoft } kind;
    float profileValue;
    float newValue;
};
struct BookingCase {
    std::string name;
    std::vector<Booking> bookings;
    // When true, the engine restarts before each booking, the first included, so the sum can come
    // out right only if the counters are kept on the device.
    bool restartBetween;
    // hard_game, hard_spent, soft_game, soft_spent, ad_hard, ad_soft, iap_hard, iap_soft
    std::vector<float> counters;
};
void PrintTo(const BookingCase& c, std::ostream* os) { *os << c.name; }

class BookingTest : public testing_support::EngineTest, public testing::WithParamInterface<BookingCase> {};

TEST_P(BookingTest, BookingsAddTheDifferenceFromTheProfile) {
    const auto& c = GetParam();
    for (const Booking& b : c.bookings) {
        if (c.restartBetween) Restart();
        // The same number goes into hard and soft, so the case needn't say which currency the
        // booking reads. The profile is set anew for each booking, after a possible restart, and
        // the expected difference doesn't depend on the booking having changed it.
        Prefs::Init(Profile(b.profileValue, b.profileValue));
        switch (b.kind) {
            case Booking::Hard:
                AnalyticsManager::UpdateHardValue(b.newValue);
                break;
            case Booking::Soft:
                AnalyticsManager::UpdateSoftValue(b.newValue);
                break;
            case Booking::AdHard:
                AnalyticsManager::UpdateAdHardValue(b.newValue);
                break;
            case Booking::AdSoft:
                AnalyticsManager::UpdateAdSoftValue(b.newValue);
                break;
            case Booking::IapHard:
                AnalyticsManager::UpdateIapHardValue(b.newValue);
                break;
            case Booking::IapSoft:
                AnalyticsManager::UpdateIapSoftValue(b.newValue);
                break;
        }
    }
    // The order must match the one given at BookingCase::counters, because the vectors are
    // compared position by position.
    const std::vector<float> counters = {AnalyticsManager::hard_game(), AnalyticsManager::hard_spent(),
                                         AnalyticsManager::soft_game(), AnalyticsManager::soft_spent(),
                                         AnalyticsManager::ad_hard(),   AnalyticsManager::ad_soft(),
                                         AnalyticsManager::iap_hard(),  AnalyticsManager::iap_soft()};
    // Exact comparison of floats works here because the expected sums are small whole numbers. A
    // NaN that slipped into a counter would also fail, since NaN equals nothing.
    EXPECT_EQ(counters, c.counters);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Across the restart 150 - 100 and 170 - 150 add up to 70. A fall from 100 to 60 is booked as 40
// spent, a positive number. In the case with NaN and infinity the last booking is an ordinary one,
// 15 - 10 = 5, which shows that the rejected ones left the counter usable. In the last case both
// values are finite, but their difference of 6e38 is beyond the largest float, about 3.4e38, so
// the difference has to be checked as well as the inputs.
INSTANTIATE_TEST_SUITE_P(Bookings, BookingTest,
                         testing::Values(BookingCase{"equal books nothing",
                                                     {{Booking::Hard, 40, 40}, {Booking::Soft, 40, 40}},
                                                     false,
                                                     {0, 0, 0, 0, 0, 0, 0, 0}},
                                         BookingCase{"gains of 50 and 20 across a restart",
                                                     {{Booking::Hard, 100, 150}, {Booking::Hard, 150, 170}},
                                                     true,
                                                     {70, 0, 0, 0, 0, 0, 0, 0}},
                                         BookingCase{"a loss is spent",
                                                     {{Booking::Hard, 100, 60}, {Booking::Soft, 500, 480}},
                                                     false,
                                                     {0, 40, 0, 20, 0, 0, 0, 0}},
                                         BookingCase{"ad and purchase gains",
                                                     {{Booking::AdHard, 10, 15},
                                                      {Booking::AdSoft, 10, 30},
                                                      {Booking::IapHard, 0, 100},
                                                      {Booking::IapSoft, 0, 1000}},
                                                     false,
                                                     {0, 0, 0, 0, 5, 20, 100, 1000}},
                                         BookingCase{"ad and purchase losses book nothing",
                                                     {{Booking::AdHard, 10, 5},
                                                      {Booking::AdSoft, 10, 0},
                                                      {Booking::IapHard, 100, 0},
                                                      {Booking::IapSoft, 1, 0}},
                                                     false,
                                                     {0, 0, 0, 0, 0, 0, 0, 0}},
                                         BookingCase{"values that are no number book nothing",
                                                     {{Booking::Hard, 10, kNaN},
                                                      {Booking::Soft, 10, kInf},
                                                      {Booking::AdHard, 10, -kInf},
                                                      {Booking::Hard, kNaN, 20},
                                                      {Booking::Soft, 10, 15}},
                                                     false,
                                                     {0, 0, 5, 0, 0, 0, 0, 0}},
                                         BookingCase{"a difference too large for a float books nothing",
                                                     {{Booking::Hard, -3e38f, 3e38f}},
                                                     false,
                                                     {0, 0, 0, 0, 0, 0, 0, 0}}),
                         testing_support::CaseName{});

// Without a profile there is no old value to subtract, so treating it as 0 would book a false gain
// of 50. Each of the two calls warns, unlike the parameter list, which warns once for all its
// profile values.
TEST_F(AnalyticsManagerTest, ABookingWithoutAProfileBooksNothing) {
    engine::LogCapture log;
    AnalyticsManager::UpdateHardValue(50);
    AnalyticsManager::UpdateAdSoftValue(50);
    EXPECT_EQ(AnalyticsManager::hard_game(), 0.0f);
    EXPECT_EQ(AnalyticsManager::ad_soft(), 0.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
}

TEST_F(AnalyticsManagerTest, CorruptCountersReadTheirDefault) {
    // Writes under the raw keys to get values the setters would not normally store: text in a
    // number, a float in an integer, numbers that are not finite, and a word that is no boolean.
    engine::Preferences::SetString("hard_game", "lots");
    engine::Preferences::SetFloat("iap_count", 2.0f);
    engine::Preferences::SetFloat("soft_spent", std::numeric_limits<float>::quiet_NaN());
    engine::Preferences::SetFloat("ad_hard", std::numeric_limits<float>::infinity());
    engine::Preferences::SetString("first_iap", "maybe");
    EXPECT_EQ(AnalyticsManager::hard_game(), 0.0f);
    EXPECT_EQ(AnalyticsManager::iap_count(), 0);
    EXPECT_EQ(AnalyticsManager::soft_spent(), 0.0f);
    EXPECT_EQ(AnalyticsManager::ad_hard(), 0.0f);
    EXPECT_FALSE(AnalyticsManager::first_iap());

    // A booking starts again from the default rather than from the poisoned value.
    Prefs::Init(Profile(10, 10));
    // The fall from 10 to 4 is booked as 6 spent. Added to the stored NaN it would have stayed NaN
    // for good.
    AnalyticsManager::UpdateSoftValue(4);
    EXPECT_EQ(AnalyticsManager::soft_spent(), 6.0f);
}

TEST_F(AnalyticsManagerTest, TwoPurchasesSendOneFirstPurchaseEvent) {
    Prefs::Init(Profile(0, 0));
    // The first purchase sends two events: its own, then one with the same name behind "first_".
    // The second purchase finds the flag set and sends its own alone.
    AnalyticsManager::LogIapEvent("iap_hard_1", "hard_1", LogTo::All);
    AnalyticsManager::LogIapEvent("iap_jumps_2", "jumps_2", LogTo::All);
    std::vector<std::string> names;
    for (const auto& e : sdk::backend::Analytics::events()) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"iap_hard_1", "first_iap_hard_1", "iap_jumps_2"}));
    EXPECT_TRUE(AnalyticsManager::first_iap());
    // The flag is stored as the text "True", so a change of spelling would make devices that hold
    // the old text count as not having bought yet.
    EXPECT_EQ(engine::Preferences::GetString("first_iap"), "True");
    const auto events = sdk::backend::Analytics::events();
    // The first purchase event carries the 24 common parameters plus the product name at the end,
    // 25 together.
    ASSERT_EQ(events[1].parameters.size(), 25u);
    EXPECT_EQ(events[1].parameters.back().name, "iap_name");
    EXPECT_EQ(std::get<std::string>(events[1].parameters.back().value), "hard_1");
}

}  // namespace
