// The age window from its template: the three lists, the default date chosen for the
// player, the dates it takes and refuses, its buttons and its privacy address.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/prefabs/BikePrefab.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/format/DateTime.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFind.h"
#include "game/ads/game/AgeTagWindow.h"
#include "game/ads/mediation/AdHelper.h"
#include "game/ads/mediation/AgeTagManager.h"
#include "game/core/base/ParameterManager.h"
#include "tests/game/ads/AdsTestSupport.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::Ads::AdHelper;
using QEL::Ads::AgeTagConfig;
using QEL::Ads::AgeTagManager;
using QEL::ProjectPluginParameters::ParameterManager;

// Opens the age window from its prefab on a clock fixed at 1 March 2026 and works it as a player
// would, choosing list entries and pressing buttons by their path. A test calls Gate before
// Opened, because the window takes its preselected date from the current configuration while it
// opens. A confirmed date ends up as an age in AgeTagManager, where the tests read it back, and a
// refused one leaves the window open with an error. The privacy tests mount their own parameters
// and look at the addresses the application was asked to open.
constexpr const char* kConfirm = "AgeTagCanvas(Clone)/Canvas/Window/ConfirmButton";
// The root carries the "(Clone)" suffix of an instantiated prefab, so these paths lead to a widget
// once Opened has run.
constexpr const char* kPrivacy = "AgeTagCanvas(Clone)/Canvas/Window/PrivacyButton";

// Today is 2026-03-01 on the device; 2026 is a common year, 2024 a leap year.
class AgeWindow : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The cast is to a reference, so an engine running on another clock throws std::bad_cast
        // here instead of letting the tests depend on the real date.
        auto& utc = dynamic_cast<engine::TestUtcClock&>(engine().utcClock());
        // Noon keeps the calendar date at 1 March in zones less than twelve hours from UTC. The
        // expected ages and the first listed year, 2026, rest on this date.
        utc.SetUtcNowTicks(engine::DateTime::FromParts(2026, 3, 1, 12, 0, 0)->ticks());
        content::RegisterPrefabs();
    }
    // The gate on with the built-in default date, chosen for the player or not.
    static void Gate(bool autoComplete, std::string defaultDate = AgeTagConfig::Default().DefaultDate) {
        AgeTagConfig config = AgeTagConfig::Default();
        config.SystemEnabled = true;
        config.AutoComplete = autoComplete;
        config.DefaultDate = std::move(defaultDate);
        // The configuration is put in place directly and labelled as downloaded, so these tests
        // need neither a host nor a cache file.
        AgeTagManager::SetConfig(config, AgeTagManager::Source::Downloaded);
    }
    // The window made from its template and shown, its lists filled.
    AgeTagWindow& Opened() {
        const engine::Prefab* prefab = AgeTagWindow::Template();
        EXPECT_NE(prefab, nullptr);
        engine::GameObject& root = engine::Instantiate(*prefab);
        AgeTagWindow* window = root.GetComponentInChildren<AgeTagWindow>(true);
        window->Show();
        // Callers look at the lists and captions as they stand one frame after Show.
        Step();
        return *window;
    }
    // These are positions in the lists, not parts of a date: {23, 4, 28} stands for 24 May 1998,
    // since the year list starts at 2026 and counts down.
    static std::vector<int> Chosen(const AgeTagWindow& w) {
        return {w.day->value(), w.month->value(), w.year->value()};
    }
    static std::vector<std::string> Captions(const AgeTagWindow& w) {
        return {w.day->captionText()->text(), w.month->captionText()->text(), w.year->captionText()->text()};
    }
    // Picks a date in the lists as the player would.
    static void Pick(AgeTagWindow& w, int day, int month, int year) {
        // Days and months start at 1 and positions at 0, while years run backwards from 2026: 1998
        // is position 28 and 1876 is position 150. A failed assertion ends Pick but not the test
        // that called it.
        ASSERT_TRUE(w.day->Choose(day - 1));
        ASSERT_TRUE(w.month->Choose(month - 1));
        ASSERT_TRUE(w.year->Choose(2026 - year));
    }
};

TEST_F(AgeWindow, TheListsHoldEveryDayMonthAndTheYearsFromNowBack150) {
    Gate(false);
    AgeTagWindow& w = Opened();
    // The day list has 31 entries before a month is chosen, so a date such as 31 April can be
    // picked and has to be refused when it is confirmed.
    ASSERT_EQ(w.day->options().size(), 31u);
    EXPECT_EQ(w.day->options().front().text, "01");
    EXPECT_EQ(w.day->options()[9].text, "10");
    EXPECT_EQ(w.day->options().back().text, "31");
    ASSERT_EQ(w.month->options().size(), 12u);
    EXPECT_EQ(w.month->options()[8].text, "09");
    EXPECT_EQ(w.month->options().back().text, "12");
    // Both ends are listed, so going back 150 years gives 151 entries, from 2026 to 2026 - 150 =
    // 1876.
    ASSERT_EQ(w.year->options().size(), 151u);
    EXPECT_EQ(w.year->options().front().text, "2026");
    EXPECT_EQ(w.year->options().back().text, "1876");
    EXPECT_TRUE(w.isShown);
    EXPECT_TRUE(w.parent->activeSelf());
    EXPECT_TRUE(w.firstText->activeInHierarchy());
    EXPECT_FALSE(w.errorText->activeInHierarchy());
    EXPECT_EQ(w.pattern, "dd-MM-yyyy");
}

struct PreselectCase {
    const char* name;
    bool autoComplete;
    const char* defaultDate;
    std::vector<int> chosen;
    std::vector<std::string> captions;
    // A warning is expected when a date should have been preselected but could not be. With auto
    // complete off the lists stay on their first entries silently.
    bool warned;
};
void PrintTo(const PreselectCase& c, std::ostream* os) { *os << c.name; }

class AgeWindowPreselect : public AgeWindow, public ::testing::WithParamInterface<PreselectCase> {};

TEST_P(AgeWindowPreselect, ChoosesTheDefaultDateOnlyWhenItIsAListedDate) {
    const PreselectCase& c = GetParam();
    Gate(c.autoComplete, c.defaultDate);
    // The capture starts before the window opens, because the warning is logged while the default
    // date is being applied.
    engine::LogCapture log;
    AgeTagWindow& w = Opened();
    EXPECT_EQ(Chosen(w), c.chosen);
    EXPECT_EQ(Captions(w), c.captions);
    EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "nothing is preselected"), c.warned);
}

// Without a preselected date each list stays at position 0, which reads as 1 January 2026.
const std::vector<int> kFirst = {0, 0, 0};
const std::vector<std::string> kFirstCaptions = {"01", "01", "2026"};

// The year rows sit on both sides of the list's ends: 1876 is the last position, 150, while 1875
// would need 151 and 2027 would need -1. For 31.02.2000 each part is listed on its own, but
// together they form no date, so checking the parts one by one is not enough.
INSTANTIATE_TEST_SUITE_P(
    Table, AgeWindowPreselect,
    ::testing::Values(
        PreselectCase{"built in default", true, "24.05.1998", {23, 4, 28}, {"24", "05", "1998"}, false},
        PreselectCase{"oldest listed year", true, "01.12.1876", {0, 11, 150}, {"01", "12", "1876"}, false},
        PreselectCase{"auto complete off", false, "24.05.1998", kFirst, kFirstCaptions, false},
        PreselectCase{"other format", true, "1998-05-24", kFirst, kFirstCaptions, true},
        PreselectCase{"before the listed years", true, "24.05.1875", kFirst, kFirstCaptions, true},
        PreselectCase{"a future year", true, "24.05.2027", kFirst, kFirstCaptions, true},
        PreselectCase{"no such day", true, "31.02.2000", kFirst, kFirstCaptions, true},
        PreselectCase{"empty", true, "", kFirst, kFirstCaptions, true}),
    testing_support::CaseName{});

struct DateCase {
    const char* name;
    int day, month, year;
    int age;  // -1: refused with "Wrong date!"
};
void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }

class AgeWindowDates : public AgeWindow, public ::testing::WithParamInterface<DateCase> {};

TEST_P(AgeWindowDates, ARealDateBeforeTodayIsStoredAndAnythingElseSaysWrongDate) {
    const DateCase& c = GetParam();
    Gate(true);
    AgeTagWindow& w = Opened();
    int closed = 0;
    auto sub = AgeTagWindow::WindowClosed().Subscribe([&] { ++closed; });
    Pick(w, c.day, c.month, c.year);
    // The press goes through the button's own binding, so this also shows that the confirm button
    // leads to the age being stored.
    const auto pressed = engine::Press(kConfirm);
    ASSERT_TRUE(pressed) << pressed.reason;
    if (c.age >= 0) {
        EXPECT_EQ(AgeTagManager::GetAge(), c.age);
        EXPECT_FALSE(w.isShown);
        EXPECT_FALSE(w.parent->activeSelf());
        EXPECT_EQ(closed, 1);
        return;
    }
    // GetAge gives -1 while no age is stored, which keeps that state apart from the valid age 0.
    EXPECT_EQ(AgeTagManager::GetAge(), -1) << "nothing stored";
    EXPECT_TRUE(w.isShown) << "the window stays open";
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(w.error->text(), "Wrong date!");
    EXPECT_TRUE(w.errorText->activeInHierarchy());
    // The error takes the place of the introductory text, so the two are not shown together.
    EXPECT_FALSE(w.firstText->activeInHierarchy());

    // The player may choose again.
    Pick(w, 28, 2, 2026);
    // A refusal must not block the window: the same button accepts yesterday's date, which stores
    // age 0 and closes it.
    ASSERT_TRUE(engine::Press(kConfirm));
    EXPECT_EQ(AgeTagManager::GetAge(), 0);
    EXPECT_FALSE(w.isShown);
}

// An age counts completed years. For 24 May 1998 the difference 2026 - 1998 = 28 drops to 27,
// because the birthday has not come by 1 March, while 1 March 2000 gives the full 26 on the day
// itself. Today's date is refused although its age would be 0, and yesterday's is the latest one
// accepted.
INSTANTIATE_TEST_SUITE_P(Table, AgeWindowDates,
                         ::testing::Values(DateCase{"today", 1, 3, 2026, -1},
                                           DateCase{"yesterday", 28, 2, 2026, 0},
                                           DateCase{"the built in default", 24, 5, 1998, 27},
                                           DateCase{"29 February of a leap year", 29, 2, 2024, 2},
                                           DateCase{"29 February of a common year", 29, 2, 2025, -1},
                                           DateCase{"31 April", 31, 4, 2000, -1},
                                           DateCase{"a birthday today", 1, 3, 2000, 26},
                                           DateCase{"the oldest listed year", 31, 12, 1876, 149}),
                         testing_support::CaseName{});

TEST_F(AgeWindow, AStoredAgeAlsoSetsTheContentFilter) {
    Gate(true);
    AgeTagWindow& w = Opened();
    // The tenth birthday was one day ago, so the age is 2026 - 2016 = 10 with nothing taken off.
    Pick(w, 28, 2, 2016);
    w.SetAge();
    EXPECT_EQ(AgeTagManager::GetAge(), 10);
    // The expected filter is computed by the same mapping, so this checks that the filter follows
    // the stored age and leaves the mapping's own values open.
    EXPECT_EQ(AdHelper::AdContentFilteringVal(), AdHelper::AgeToAdmobFilter(10));
}

TEST_F(AgeWindow, ShowAndHideRaiseTheirEventsAndTheButtonsAreBoundInTheTemplate) {
    Gate(false);
    std::vector<std::string> heard;
    // WindowShown is raised while the window opens, so a subscription made after Opened would miss
    // it.
    auto shown = AgeTagWindow::WindowShown().Subscribe([&] { heard.emplace_back("shown"); });
    auto closed = AgeTagWindow::WindowClosed().Subscribe([&] { heard.emplace_back("closed"); });
    AgeTagWindow& w = Opened();
    w.Hide();
    EXPECT_EQ(heard, (std::vector<std::string>{"shown", "closed"}));
    EXPECT_FALSE(w.isShown);
    EXPECT_FALSE(w.parent->activeSelf());
    auto* confirm = engine::FindWidget<engine::Button>(kConfirm);
    auto* privacy = engine::FindWidget<engine::Button>(kPrivacy);
    ASSERT_TRUE(confirm && privacy);
    // The binding is looked up as text at position 0, so the method names in the template and in
    // the window have to be changed together, along with this test.
    EXPECT_EQ(confirm->onClick.GetPersistentMethodName(0), "SetAge");
    EXPECT_EQ(privacy->onClick.GetPersistentMethodName(0), "PrivacyPolicy");
}

struct PrivacyCase {
    const char* name;
    const char* address;  // nullptr: no parameter
    bool opened;
};
void PrintTo(const PrivacyCase& c, std::ostream* os) { *os << c.name; }

class AgeWindowPrivacy : public AgeWindow, public ::testing::WithParamInterface<PrivacyCase> {};

TEST_P(AgeWindowPrivacy, OpensOnlyAnHttpsAddress) {
    const PrivacyCase& c = GetParam();
    testing_support::TempDir resources;
    // The parameters are mounted before the window opens and the button is pressed, so the address
    // under test is the one in place. For nullptr the key is left out altogether, which differs
    // from an empty address.
    ads_test::MountParameters(
        resources, c.address ? std::string(R"({"parameters": {"privacy_policy_url": ")") + c.address + "\"}}"
                             : std::string(R"({"parameters": {}})"));
    Gate(false);
    Opened();
    // Capturing starts after the window is open, so the errors counted below come from the press
    // alone.
    engine::LogCapture log;
    ASSERT_TRUE(engine::Press(kPrivacy));
    if (c.opened) {
        EXPECT_EQ(engine::Application::openedUrls(), std::vector<std::string>{c.address});
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    } else {
        EXPECT_TRUE(engine::Application::openedUrls().empty());
        // A refusal has to leave a trace in the log as well as open nothing. The check matches the
        // prefix alone and leaves the wording free.
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[AgeTagWindow] "));
    }
}

// The https prefix is not enough: an address without a host or with a blank inside is refused too.
INSTANTIATE_TEST_SUITE_P(
    Table, AgeWindowPrivacy,
    ::testing::Values(PrivacyCase{"https", "https://kordavin.example/privacy-policy.txt", true},
                      PrivacyCase{"plain http", "http://kordavin.example/privacy-policy.txt", false},
                      PrivacyCase{"another scheme", "file:///etc/passwd", false},
                      PrivacyCase{"no host", "https:///privacy", false},
                      PrivacyCase{"a blank inside", "https://kordavin.example/a b", false},
                      PrivacyCase{"missing", nullptr, false}),
    testing_support::CaseName{});

// No folder is mounted here, so the test reads the parameters the game itself ships and fails if
// the entry is removed or changed to another scheme.
TEST_F(AgeWindow, TheShippedParametersHoldAnHttpsPrivacyAddress) {
    const auto& parameters = ParameterManager::Instance();
    ASSERT_TRUE(parameters.Has(AgeTagWindow::kPrivacyPolicyParameter));
    // Searching backwards from position 0 can match at the very start or not at all, so a result
    // of 0 means the address begins with the prefix.
    EXPECT_EQ(parameters.Get(AgeTagWindow::kPrivacyPolicyParameter).rfind("https://", 0), 0u);
}

}  // namespace
