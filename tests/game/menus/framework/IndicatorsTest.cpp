/*
 * Exercises three layers in turn: the rule that counts part types with a part ready to upgrade, a
 * single indicator dot with its count, and the controller that feeds four such dots. Small
 * builders make the content tables, profiles and game objects, and parameter tables drive the
 * cases. Content, profile, login type and client events are shared static state, reached through
 * Content::data, Prefs, FbManager and FbClientActions. A controller test that needs a profile or
 * login therefore installs it first, then builds the controller, calls Step() so that it starts,
 * and after that raises events or calls a refresh and looks at the dots.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/format/DateTime.h"
#include "engine/format/NumberFormat.h"
#include "engine/ui/Graphic.h"
#include "game/backend/FbManager.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/content/Content.h"
#include "game/menus/framework/Indicator.h"
#include "game/menus/framework/IndicatorsController.h"
#include "game/menus/framework/PartsReadyToUpgrade.h"
#include "game/menus/framework/UiManager.h"
#include "tests/game/menus/framework/MenuTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

using QEL::Firebase::FbManager;
using QEL::Firebase::Prefs;

// Common parts need 2, 4 and 8 cards from levels 0, 1 and 2 (3 is the top), rare ones 3 and 6,
// epic ones 5. Frames: part 0 stock, part 1 common. Wheels: common, rare, common. Fork: epic.
// Brakes: a rarity number the game does not know.
PartRarity Rarities(std::string type, std::vector<std::int32_t> rarity) {
    PartRarity row;
    row.partType = std::move(type);
    // The size has to be taken before rarity is moved from on the next line. Both lists end up
    // equally long, so one part index serves for both.
    row.championshipToUnlock.assign(rarity.size(), 0);
    row.rarity = std::move(rarity);
    return row;
}

// The cards list is indexed by the part's current level, so its length is also the top level:
// three entries mean that a part at level 3 has nothing left to buy.
CardUpgrade Table(std::string rarity, std::vector<std::int32_t> cardsNeeded) {
    CardUpgrade table;
    table.type = std::move(rarity);
    // One price per level, sized from cardsNeeded while it still holds its entries; after the move
    // below its size could no longer be relied on.
    table.softNeeded.assign(cardsNeeded.size(), 10);
    table.cardsNeeded = std::move(cardsNeeded);
    return table;
}

// A rarity list is indexed by part number and a cards list by level. Wheel 1 has rarity 2, which
// is rare, so at level 1 it needs 6 cards, while wheel 0 is common and needs 4 there.
std::shared_ptr<ContentData> PartsContent() {
    auto content = std::make_shared<ContentData>();
    content->rarity = std::make_shared<PartsRarity>();
    content->rarity->partsRarity = {Rarities("frame", {0, 1}), Rarities("wheels", {1, 2, 1}),
                                    Rarities("fork", {3}), Rarities("brakes", {7})};
    content->cards = std::make_shared<CardsUpgrade>();
    content->cards->cardsNeeded = {Table("common", {2, 4, 8}), Table("rare", {3, 6}), Table("epic", {5})};
    return content;
}

// Cards and levels run in parallel by part index. Nothing here makes them equally long, because
// one case passes cards without levels.
BikeParts Parts(PartType type, std::vector<std::int32_t> cards, std::vector<std::int32_t> levels) {
    BikeParts parts;
    parts.partType = type;
    parts.cardsCount = std::move(cards);
    parts.partLevels = std::move(levels);
    return parts;
}

std::shared_ptr<PrefsData> ProfileOf(std::vector<BikeParts> parts) {
    auto profile = std::make_shared<PrefsData>();
    profile->bikeParts = std::move(parts);
    return profile;
}

// ---- the part rule

struct PartsCase {
    std::string name;
    std::vector<BikeParts> parts;
    // Counts part types, not parts: two ready wheels add 1.
    int count;
};
void PrintTo(const PartsCase& c, std::ostream* os) { *os << c.name; }

class PartsRuleTest : public testing_support::EngineTest, public ::testing::WithParamInterface<PartsCase> {};

// Content has to be in place before the count, which takes just the profile as its argument and
// looks up rarities and card needs in Content::data.
TEST_P(PartsRuleTest, CountsThePartTypesWithAReadyPart) {
    Content::data = PartsContent();
    // The temporary profile lives until the end of the full expression, so the reference passed to
    // the function stays valid during the call.
    EXPECT_EQ(CountPartTypesReadyToUpgrade(*ProfileOf(GetParam().parts)), GetParam().count);
}

// In the first case wheel 0 (common, level 1) has the 4 cards it needs and wheel 1 (rare, level 0)
// its 3, which gives one type; frame 1 (common, level 0) has its 2, which gives the second. With 3
// cards at level 1 a common wheel is one short of 4. The second fork has 99 cards, but the content
// lists a single fork. The cases with missing or out-of-range data expect 0, so the rule has to
// check an index before it reads a table.
INSTANTIATE_TEST_SUITE_P(
    Profiles, PartsRuleTest,
    ::testing::Values(
        PartsCase{"two ready wheels and one ready frame count two",
                  {Parts(PartType::wheels, {4, 3, 0}, {1, 0, 0}), Parts(PartType::frame, {0, 2}, {1, 0})},
                  2},
        PartsCase{
            "a stock part with many cards never counts", {Parts(PartType::frame, {1000, 0}, {1, 0})}, 0},
        PartsCase{"a part at its rarity's top level never counts", {Parts(PartType::wheels, {1000}, {3})}, 0},
        PartsCase{"cards below what the level needs", {Parts(PartType::wheels, {3}, {1})}, 0},
        PartsCase{"an epic fork with its cards", {Parts(PartType::fork, {5}, {0})}, 1},
        PartsCase{"a profile with fewer levels than cards", {Parts(PartType::wheels, {99, 99}, {})}, 0},
        PartsCase{"a part the content has no rarity for", {Parts(PartType::fork, {0, 99}, {0, 0})}, 0},
        PartsCase{"a level beyond its rarity's table", {Parts(PartType::wheels, {99}, {7})}, 0},
        PartsCase{"a negative level", {Parts(PartType::wheels, {99}, {-1})}, 0},
        PartsCase{"a rarity number the game does not know", {Parts(PartType::brakes, {99}, {0})}, 0},
        PartsCase{"a part type the content does not list", {Parts(PartType::cogset, {99}, {0})}, 0}),
    testing_support::CaseName{});

// A TEST_F on the parameterized fixture runs once and must not call GetParam(), as it has no
// parameter.
TEST_F(PartsRuleTest, NoContentCountsNothing) {
    Content::data.reset();
    // The same fork counts 1 in the table above, so the 0 here comes from the absent content
    // alone.
    EXPECT_EQ(CountPartTypesReadyToUpgrade(*ProfileOf({Parts(PartType::fork, {5}, {0})})), 0);
}

// ---- one indicator

struct IndicatorCase {
    std::string name;
    // Chooses whether a further Show() adds to the current count or replaces it.
    bool addIndicatorsCount;
    // Counts shown in turn; none stands for DisableIndicator().
    std::vector<std::optional<int>> steps;
    int count;
    std::string text;
    bool shown;
};
void PrintTo(const IndicatorCase& c, std::ostream* os) { *os << c.name; }

struct BuiltIndicator {
    Indicator* indicator = nullptr;
    engine::Text* text = nullptr;
};

// The Indicator sits on the holder and the text on a child object, which is the one shown and
// hidden. Hiding the dot thus leaves the holder and its component active. The links are set while
// the construction scope is open, and the scope closes when the function returns.
BuiltIndicator MakeIndicator(engine::Engine& engine, const std::string& name, MenuBase* screen = nullptr,
                             bool addCounts = false) {
    engine::Engine::ConstructionScope scope(engine);
    BuiltIndicator built;
    engine::GameObject& holder = engine::GameObject::Create(name);
    engine::GameObject& dot = engine::GameObject::Create(name + "Dot");
    dot.transform().SetParent(&holder.transform(), false);
    built.text = dot.AddComponent<engine::Text>();
    built.indicator = holder.AddComponent<Indicator>();
    built.indicator->indicatorGo = engine::Handle<engine::GameObject>(&dot);
    built.indicator->textCount = engine::Handle<engine::Text>(built.text);
    built.indicator->addIndicatorsCount = addCounts;
    // Without a screen the handle keeps its default, and no menu is linked to the indicator.
    if (screen) built.indicator->menuResetingIndicators = engine::Handle<MenuBase>(screen);
    return built;
}

// Looks at the dot's own active flag and not at its parents. A missing dot counts as hidden, and
// the test of the handle has to come first because the right side dereferences it.
bool Shown(const Indicator& i) { return i.indicatorGo.Get() && i.indicatorGo->activeSelf(); }

class IndicatorTest : public menus_test::MenuTest, public ::testing::WithParamInterface<IndicatorCase> {};

TEST_P(IndicatorTest, ShowsItsCount) {
    const IndicatorCase& c = GetParam();
    BuiltIndicator built = MakeIndicator(engine(), "Garage", nullptr, c.addIndicatorsCount);
    EXPECT_FALSE(Shown(*built.indicator)) << "hidden at creation";
    for (const auto& step : c.steps) {
        // Tests whether a count is present, not its value, so a step of 0 still goes to Show(0)
        // and not to DisableIndicator().
        if (step) {
            built.indicator->Show(*step);
        } else {
            built.indicator->DisableIndicator();
        }
    }
    // Count, text and visibility are checked separately because they can differ: after a disable
    // the count is 0 and the dot hidden, while the text still reads "4".
    EXPECT_EQ(built.indicator->currentCount, c.count);
    EXPECT_EQ(built.text->text(), c.text);
    EXPECT_EQ(Shown(*built.indicator), c.shown);
}

// Showing 3 and then 2 leaves 2 when counts replace and 5 when they add. A disable in between sets
// the count back to 0, so the 2 that follows stands alone. Adding 5 to 2147483647 has to stay
// there, since a plain int sum would overflow.
INSTANTIATE_TEST_SUITE_P(
    Counts, IndicatorTest,
    ::testing::Values(
        IndicatorCase{"a new count replaces the shown one", false, {3, 2}, 2, "2", true},
        IndicatorCase{"counts add up", true, {3, 2}, 5, "5", true},
        IndicatorCase{"a disable between starts again", true, {3, std::nullopt, 2}, 2, "2", true},
        IndicatorCase{"a count of 0 shows an exclamation mark", false, {0}, 0, "!", true},
        IndicatorCase{"counts that add up stop at the largest int",
                      true,
                      {2147483647, 5},
                      2147483647,
                      "2147483647",
                      true},
        IndicatorCase{"a disable hides and keeps the text", false, {4, std::nullopt}, 0, "4", false}),
    testing_support::CaseName{});

// Counts add up here, so 4 and 3 make 7 before the screen opens. Opening it drops the whole 7 to 0
// and does not take off a single Show().
TEST_F(IndicatorTest, OpeningTheLinkedScreenClearsItWhateverTheCount) {
    MenuBase* garage = Make("GarageMenu").menu;
    BuiltIndicator built = MakeIndicator(engine(), "Garage", garage, true);
    Step();
    built.indicator->Show(4);
    built.indicator->Show(3);
    garage->Show();
    EXPECT_FALSE(Shown(*built.indicator));
    EXPECT_EQ(built.indicator->currentCount, 0);

    // Once the indicator has gone, opening the screen again reaches nothing.
    engine::DestroyImmediate(&built.indicator->gameObject());
    garage->Hide(false);
    Step(60);
    // No expectation follows: the test passes if this call completes although the indicator that
    // was linked to the screen is destroyed.
    garage->Show();
}

// ---- the controller

class IndicatorsControllerTest : public menus_test::MenuTest {
protected:
    // The base set-up comes first because the indicators are built in its engine. Of the four,
    // just the packs indicator adds its counts up; for the others a new count replaces the old
    // one.
    void SetUp() override {
        MenuTest::SetUp();
        Content::data = PartsContent();
        parts = MakeIndicator(engine(), "Parts");
        daily = MakeIndicator(engine(), "Daily");
        settings = MakeIndicator(engine(), "Settings");
        packs = MakeIndicator(engine(), "Packs", nullptr, true);
    }
    // Links the four indicators while the construction scope is open. The start-up refresh is
    // looked for after a Step(), so a profile, login or date that it should see has to be set
    // before this call. The returned reference is good until the "Indicators" object is destroyed.
    IndicatorsController& MakeController() {
        engine::Engine::ConstructionScope scope(engine());
        auto* c = engine::GameObject::Create("Indicators").AddComponent<IndicatorsController>();
        c->partsIndicator = engine::Handle<Indicator>(parts.indicator);
        c->dailyIndicator = engine::Handle<Indicator>(daily.indicator);
        c->settingsIndicator = engine::Handle<Indicator>(settings.indicator);
        c->specialPackIndicator = engine::Handle<Indicator>(packs.indicator);
        return *c;
    }
    // The cast to a reference throws std::bad_cast if the engine runs on another kind of clock, so
    // a wrong set-up fails at once.
    engine::TestUtcClock& Calendar() { return dynamic_cast<engine::TestUtcClock&>(engine().utcClock()); }
    // The parts must name a real date and hour, as the result of FromParts is dereferenced without
    // a check.
    void SetUtcNow(int year, int month, int day, int hour = 12) {
        Calendar().SetUtcNowTicks(engine::DateTime::FromParts(year, month, day, hour)->ticks());
    }
    // Two types are ready: wheel 0 is common at level 1 with its 4 cards, and the fork is epic at
    // level 0 with its 5. That is the 2 which the controller tests expect. A call makes a new
    // profile, so changes to one do not reach another.
    static std::shared_ptr<PrefsData> ReadyProfile() {
        return ProfileOf({Parts(PartType::wheels, {4}, {1}), Parts(PartType::fork, {5}, {0})});
    }

    BuiltIndicator parts, daily, settings, packs;
};

TEST_F(IndicatorsControllerTest, AtStartItCountsPartsAndShowsTheDailyClaimAndTheGuestReminder) {
    auto profile = ReadyProfile();
    profile->lastDailyDate = engine::DateTime::UtcNow().ticks() - 1;
    Prefs::Init(profile);
    FbManager::SetUserLoginType(LoginType::Guest);
    MakeController();
    Step();
    EXPECT_TRUE(Shown(*parts.indicator));
    EXPECT_EQ(parts.text->text(), "2");
    EXPECT_TRUE(Shown(*daily.indicator)) << "the last claim lies one tick before now";
    // The daily indicator carries no number: the exclamation mark is the text an indicator shows
    // for a count of 0.
    EXPECT_EQ(daily.text->text(), "!");
    EXPECT_TRUE(Shown(*settings.indicator));
    EXPECT_FALSE(Shown(*packs.indicator));
}

// The test keeps its pointer to the profile it gave to Prefs and changes lastDailyDate through it,
// relying on the controller reading that same object. The comparison is strict: now is hidden, now
// - 1 is shown, and a day ahead is hidden.
TEST_F(IndicatorsControllerTest, TheDailyIndicatorShowsOneTickAfterTheLastClaimAndHidesAtIt) {
    auto profile = ReadyProfile();
    Prefs::Init(profile);
    IndicatorsController& c = MakeController();
    Step();
    const std::int64_t now = engine::DateTime::UtcNow().ticks();
    profile->lastDailyDate = now;
    c.RefreshDailyIndicator();
    EXPECT_FALSE(Shown(*daily.indicator)) << "claimed now";
    profile->lastDailyDate = now - 1;
    c.RefreshDailyIndicator();
    EXPECT_TRUE(Shown(*daily.indicator)) << "claimed one tick before now";
    profile->lastDailyDate = now + engine::TimeSpan::TicksPerDay;
    c.RefreshDailyIndicator();
    EXPECT_FALSE(Shown(*daily.indicator)) << "the next claim lies ahead";
}

struct ReminderCase {
    std::string name;
    std::optional<std::string> stored;  // "settingsIndicatorDate", none when never written
    LoginType login;
    bool shown;
};
void PrintTo(const ReminderCase& c, std::ostream* os) { *os << c.name; }

// Gives 18:00 of the day, while the test's clock stands at 12:00. A stored 1 January therefore
// lies six hours ahead and still counts as today, and 31 December lies just 18 hours back and
// still counts as another day. What matters is the date, not the time gone by.
std::string TicksText(int year, int month, int day) {
    return engine::NumberFormat::ToString(engine::DateTime::FromParts(year, month, day, 18)->ticks());
}

class SettingsReminderTest : public IndicatorsControllerTest,
                             public ::testing::WithParamInterface<ReminderCase> {};

// Now is 1 January 2027, 12:00 UTC.
TEST_P(SettingsReminderTest, ShowsAtMostOncePerUtcDayForAGuest) {
    const ReminderCase& c = GetParam();
    SetUtcNow(2027, 1, 1);
    Prefs::Init(ReadyProfile());
    FbManager::SetUserLoginType(c.login);
    // Written before the controller is made, since the start-up refresh reads it. Without a stored
    // value the key stays unwritten.
    if (c.stored) Prefs::Set(PrefKeys::SettingsIndicatorDate.name, *c.stored);
    IndicatorsController& controller = MakeController();
    Step();
    EXPECT_EQ(Shown(*settings.indicator), c.shown);
    const std::string now = engine::NumberFormat::ToString(engine::DateTime::UtcNow().ticks());
    // An unwritten key reads as "0".
    const std::string before = c.stored.value_or("0");
    // When the reminder shows, the stored text becomes the current ticks, even where it was
    // unreadable before; otherwise it stays as it was.
    EXPECT_EQ(Prefs::Get(PrefKeys::SettingsIndicatorDate), c.shown ? now : before)
        << "the day is stored only when the reminder shows";
    if (c.shown) {
        EXPECT_EQ(controller.settingsLastDayIndicator().ticks(), engine::DateTime::UtcNow().ticks());
    }
}

// Text that is no valid day is treated like a reminder never shown, so bad data costs one extra
// reminder and cannot block it for good. The two provider cases store nothing, so the login type
// alone holds the reminder back.
INSTANTIATE_TEST_SUITE_P(
    Days, SettingsReminderTest,
    ::testing::Values(
        ReminderCase{"never shown", std::nullopt, LoginType::Guest, true},
        ReminderCase{"seen on 31 December", TicksText(2026, 12, 31), LoginType::Guest, true},
        ReminderCase{"seen earlier today", TicksText(2027, 1, 1), LoginType::Guest, false},
        ReminderCase{"a stored day that is no number", "yesterday", LoginType::Guest, true},
        ReminderCase{"a stored number with more after it", "638000000000000000x", LoginType::Guest, true},
        ReminderCase{"stored ticks beyond the calendar", "3155378976000000000", LoginType::Guest, true},
        ReminderCase{"stored ticks that overflow", "99999999999999999999999", LoginType::Guest, true},
        ReminderCase{"negative stored ticks", "-5", LoginType::Guest, true},
        ReminderCase{"a player signed in with Facebook", std::nullopt, LoginType::Facebook, false},
        ReminderCase{"a player signed in with Play Games", std::nullopt, LoginType::Gpg, false}),
    testing_support::CaseName{});

TEST_F(IndicatorsControllerTest, TheReminderShowsOnceADayAndAProviderLoginClearsIt) {
    SetUtcNow(2026, 12, 31, 8);
    Prefs::Init(ReadyProfile());
    FbManager::SetUserLoginType(LoginType::Guest);
    IndicatorsController& c = MakeController();
    Step();
    ASSERT_TRUE(Shown(*settings.indicator));
    // Hidden by hand, so that the next check tells whether the refresh showed it again.
    settings.indicator->DisableIndicator();

    SetUtcNow(2026, 12, 31, 23);
    c.RefreshSettingsIndicator();
    EXPECT_FALSE(Shown(*settings.indicator)) << "the same day twice";

    // One hour after the last refresh, yet a new day. The day number falls from 31 to 1 and the
    // month from 12 to 1, so comparing either by size without the year would miss it.
    SetUtcNow(2027, 1, 1, 0);
    c.RefreshSettingsIndicator();
    EXPECT_TRUE(Shown(*settings.indicator)) << "the first of January is a new day";

    FbManager::SetUserLoginType(LoginType::Guest);
    EXPECT_TRUE(Shown(*settings.indicator)) << "a guest login keeps it";
    // Takes effect within the call: no Step() or refresh comes before the check.
    FbManager::SetUserLoginType(LoginType::Facebook);
    EXPECT_FALSE(Shown(*settings.indicator));
}

// The raise member is a plain function pointer, so its lambdas capture nothing and get the profile
// as their argument.
struct ProfileEventCase {
    std::string name;
    // Raises the event with the ready profile (or installs it first, for the events that
    // count from the profile in memory).
    void (*raise)(const std::shared_ptr<PrefsData>& ready);
};
void PrintTo(const ProfileEventCase& c, std::ostream* os) { *os << c.name; }

class IndicatorsEventTest : public IndicatorsControllerTest,
                            public ::testing::WithParamInterface<ProfileEventCase> {};

// Starts from a profile without parts, which keeps the indicator hidden. The count must then reach
// 2 during the raise itself, as no Step() follows it.
TEST_P(IndicatorsEventTest, TheCountFollowsTheProfile) {
    Prefs::Init(ProfileOf({}));
    MakeController();
    Step();
    ASSERT_FALSE(Shown(*parts.indicator));
    GetParam().raise(ReadyProfile());
    EXPECT_TRUE(Shown(*parts.indicator));
    EXPECT_EQ(parts.indicator->currentCount, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Events, IndicatorsEventTest,
    ::testing::Values(
        ProfileEventCase{"an upgrade counts from the profile in memory",
                         [](const std::shared_ptr<PrefsData>& ready) {
                             // This event carries no whole profile, so the ready one has to be in
                             // Prefs before the raise.
                             Prefs::Init(ready);
                             FbClientActions::OnUpgradeBikePartSuccess.Raise(BikePartsSoft{});
                         }},
        ProfileEventCase{
            "a crate opened with gems counts from its reply",
            [](const std::shared_ptr<PrefsData>& ready) {
                // Prefs still holds the empty profile here, so a count of 2 can come from the
                // reply alone.
                FbClientActions::OnOpenLootboxWithHardSuccess.Raise(OpenLootboxReturnData{ready, {}});
            }},
        ProfileEventCase{"an opened crate counts from its reply",
                         [](const std::shared_ptr<PrefsData>& ready) {
                             FbClientActions::OnOpenLootboxSuccess.Raise(OpenLootboxReturnData{ready, {}});
                         }},
        ProfileEventCase{"a reply without its profile counts from the profile in memory",
                         [](const std::shared_ptr<PrefsData>& ready) {
                             // With a null profile in the reply the controller falls back on
                             // Prefs, which is why the ready one is installed first.
                             Prefs::Init(ready);
                             FbClientActions::OnOpenLootboxSuccess.Raise(OpenLootboxReturnData{nullptr, {}});
                         }},
        ProfileEventCase{"a downloaded profile counts from the new profile",
                         [](const std::shared_ptr<PrefsData>& ready) {
                             FbClientActions::OnDownloadUserData.Raise(ready);
                         }}),
    testing_support::CaseName{});

TEST_F(IndicatorsControllerTest,
       WithoutAProfileThePartsAndDailyIndicatorsHideKeepingTheirTextsWithOneWarning) {
    // Created before the controller so that the warning of the start-up refresh is captured too.
    engine::LogCapture log;
    // Gives both dots a text and makes them visible, so that hiding them and keeping the text can
    // be told apart from never having been shown.
    parts.indicator->Show(7);
    daily.indicator->Show(0);
    MakeController();
    Step();
    EXPECT_FALSE(Shown(*parts.indicator));
    EXPECT_FALSE(Shown(*daily.indicator));
    EXPECT_EQ(parts.text->text(), "7");
    EXPECT_EQ(daily.text->text(), "!");
    // Two more occasions to miss the profile, after the one at start-up, yet the total stays at
    // one warning.
    FbClientActions::OnUpgradeBikePartSuccess.Raise(BikePartsSoft{});
    FbClientActions::OnOpenLootboxSuccess.Raise(OpenLootboxReturnData{});
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("no profile"));
}

TEST_F(IndicatorsControllerTest, SpecialPacksAddUpAndTheDestroyedControllerHearsNothing) {
    Prefs::Init(ReadyProfile());
    IndicatorsController& c = MakeController();
    Step();
    // This indicator adds its counts, so 2 and 1 read "3".
    c.ShowSpecialPackIndicators(2);
    c.ShowSpecialPackIndicators(1);
    EXPECT_EQ(packs.text->text(), "3");

    engine::DestroyImmediate(&c.gameObject());
    // Hidden first, because a controller that still listened would count 2 from either profile
    // raised below and show the dot again.
    parts.indicator->DisableIndicator();
    FbClientActions::OnDownloadUserData.Raise(ReadyProfile());
    FbClientActions::OnOpenLootboxWithHardSuccess.Raise(OpenLootboxReturnData{ReadyProfile(), {}});
    FbManager::SetUserLoginType(LoginType::Facebook);
    EXPECT_FALSE(Shown(*parts.indicator));
}

TEST_F(IndicatorsControllerTest, TheRegistryHandsOutTheMainMenusIndicators) {
    EXPECT_EQ(UiManager::GetIndicators(), nullptr) << "before any main menu";
    IndicatorsController& c = MakeController();
    {
        // The inner block closes the construction scope before the registry is asked for its
        // indicators.
        engine::Engine::ConstructionScope scope(engine());
        auto* registry = engine::GameObject::Create("UiManager").AddComponent<UiManager>();
        registry->indicators = engine::Handle<IndicatorsController>(&c);
    }
    EXPECT_EQ(UiManager::GetIndicators(), &c);
}

}  // namespace
