/*
 * Checks how a statistic's value becomes bar fills and a number, and how the popup passes one
 * preset to its bars. MakeBar builds and wires a StatBar, marking its images so that an untouched
 * one can be told from one set to zero. One table drives ManualRefresh with whole presets on the
 * shipped ranges, a second calls FillProgressBar with ranges of its own, and ValueText is checked
 * by itself. The popup tests go in through UiManager's static call and read the result off the
 * bars built earlier.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "game/core/config/JumpAssets.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/UiManager.h"
#include "game/menus/garage/BikeStatsPopup.h"
#include "game/menus/garage/StatBar.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

// A bar as the scene recipes build one: the single bar, both side bars and the number.
struct BuiltBar {
    StatBar* bar = nullptr;
    engine::Image* single = nullptr;
    engine::Image* left = nullptr;
    engine::Image* right = nullptr;
    engine::Text* text = nullptr;
};

// Everything is created and wired inside one construction scope, and the returned pointers are
// plain observers of objects the canvas holds. With sideBars false, left and right stay null both
// in the result and on the component, which is how a statistic with a neutral point ends up on the
// single bar. The text starts as "unchanged" so a test can tell that no refresh reached it.
BuiltBar MakeBar(engine::Engine& game, StatisticsTypes type, bool sideBars = true) {
    engine::Engine::ConstructionScope scope(game);
    engine::Canvas& canvas = engine::ui::CreateCanvas("Stats");
    BuiltBar built;
    built.bar = canvas.gameObject().AddComponent<StatBar>();
    built.bar->statisticsType = type;
    built.single = &engine::ui::CreateImage("Bar", canvas.transform());
    built.text = &engine::ui::CreateText("Value", canvas.transform(), "unchanged");
    built.bar->progressBar = engine::Handle<engine::Image>(built.single);
    built.bar->valueText = engine::Handle<engine::Text>(built.text);
    if (sideBars) {
        built.left = &engine::ui::CreateImage("BarL", canvas.transform());
        built.right = &engine::ui::CreateImage("BarR", canvas.transform());
        built.bar->progressBarL = engine::Handle<engine::Image>(built.left);
        built.bar->progressBarR = engine::Handle<engine::Image>(built.right);
    }
    // Marks that show whether a rule touched an image.
    for (engine::Image* image : {built.single, built.left, built.right})
        if (image) image->SetFillAmount(0.125f);
    return built;
}

PartsPresetSO Preset(std::vector<StatisticUiValue> statistics) {
    PartsPresetSO preset;
    preset.statistics = std::move(statistics);
    return preset;
}

// ---- ManualRefresh on the shipped ranges: maxSpeed 30..55, weight 90..80 (smaller is
// better), suspension 180..230 around 200; the rider's base mass is 70 kg.

struct PresetCase {
    // Handed to CaseName when the table is instantiated, and printed by PrintTo.
    const char* name;
    StatisticsTypes type;
    std::vector<StatisticUiValue> statistics;
    std::string text;
    // Expected fills, where 0.125 stands for MakeBar's mark: the rule must not write to that image
    // at all, which differs from writing 0.
    float single, left, right;
};
// GoogleTest finds this by argument-dependent lookup and prints the name on a failure instead of
// the raw bytes of the struct.
void PrintTo(const PresetCase& c, std::ostream* os) { *os << c.name; }

// Worked fills: speed 42.5 gives (42.5 - 30) / (55 - 30) = 0.5. Weight 12.5 plus 70 is 82.5, and
// (90 - 82.5) / (90 - 80) = 0.75. Suspension 215 gives (215 - 200) / (230 - 200) = 0.5 on the
// right, and 190 gives (200 - 190) / (200 - 180) = 0.5 on the left. The missing speed counts as 0,
// below the range, and ends as an empty bar rather than a negative fill.
const PresetCase kPresetCases[] = {
    {"max speed fills along its range",
     StatisticsTypes::maxSpeed,
     {{StatisticsTypes::acceleration, 150.0f}, {StatisticsTypes::maxSpeed, 42.5f}},
     "42.5",
     0.5f,
     0.125f,
     0.125f},
    {"weight adds the base mass on a smaller is better scale",
     StatisticsTypes::weight,
     {{StatisticsTypes::weight, 12.5f}},
     "82.5",
     0.75f,
     0.125f,
     0.125f},
    {"the first entry of the statistic counts",
     StatisticsTypes::maxSpeed,
     {{StatisticsTypes::maxSpeed, 55.0f}, {StatisticsTypes::maxSpeed, 30.0f}},
     "55",
     1.0f,
     0.125f,
     0.125f},
    {"a missing entry reads 0",
     StatisticsTypes::maxSpeed,
     {{StatisticsTypes::acceleration, 150.0f}},
     "0",
     0.0f,
     0.125f,
     0.125f},
    {"suspension above its neutral point fills the right bar only",
     StatisticsTypes::suspension,
     {{StatisticsTypes::suspension, 215.0f}},
     "215",
     0.125f,
     0.0f,
     0.5f},
    {"suspension below its neutral point fills the left bar only",
     StatisticsTypes::suspension,
     {{StatisticsTypes::suspension, 190.0f}},
     "190",
     0.125f,
     0.5f,
     0.0f},
};

class StatBarPresetTest : public testing_support::EngineTest,
                          public ::testing::WithParamInterface<PresetCase> {};

// The bar finds its own entry in the preset by statisticsType and its range in the shipped data,
// so the case supplies neither. All three images are checked each time, because a bar with a
// neutral point must leave the single image alone and a bar without one must leave both sides
// alone.
TEST_P(StatBarPresetTest, ShowsThePresetsValueAndFillsAgainstTheShippedRange) {
    const PresetCase& c = GetParam();
    BuiltBar built = MakeBar(engine(), c.type);
    built.bar->ManualRefresh(Preset(c.statistics));
    EXPECT_EQ(built.text->text(), c.text);
    EXPECT_FLOAT_EQ(built.single->fillAmount(), c.single);
    EXPECT_FLOAT_EQ(built.left->fillAmount(), c.left);
    EXPECT_FLOAT_EQ(built.right->fillAmount(), c.right);
}

INSTANTIATE_TEST_SUITE_P(Table, StatBarPresetTest, ::testing::ValuesIn(kPresetCases),
                         testing_support::CaseName{});

// ---- the bar rule on its own ranges

struct FillCase {
    const char* name;
    // The statistic, the worse end, the better end and the neutral point, in that order. In the
    // cases here a neutral point of 0 means there is none, and the worse end may be the larger
    // number.
    StatsMinMax range;
    float value;
    // When false, null side images are passed to the rule, and the left and right expectations
    // below are not compared.
    bool sideBars;
    float single, left, right;
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

// Brakes at 250 fill (250 - 200) / (400 - 200) = 0.25. Where both ends are 300 the division would
// be 0 / 0 at 300, so the rule has to decide: full at the value, empty below it. Suspension 205
// without side bars ignores the neutral point and fills (205 - 180) / (230 - 180) = 0.5. With the
// neutral point on the lower end, the left side has no width and stays at 0 even for 190.
const FillCase kFillCases[] = {
    {"ascending range", {StatisticsTypes::brakes, 200.0f, 400.0f, 0.0f}, 250.0f, true, 0.25f, 0.125f, 0.125f},
    {"descending range at its better end",
     {StatisticsTypes::steering, 40.0f, 20.0f, 0.0f},
     20.0f,
     true,
     1.0f,
     0.125f,
     0.125f},
    {"descending range at its worse end",
     {StatisticsTypes::steering, 40.0f, 20.0f, 0.0f},
     40.0f,
     true,
     0.0f,
     0.125f,
     0.125f},
    {"a range of no width below it",
     {StatisticsTypes::brakes, 300.0f, 300.0f, 0.0f},
     299.0f,
     true,
     0.0f,
     0.125f,
     0.125f},
    {"a range of no width at it",
     {StatisticsTypes::brakes, 300.0f, 300.0f, 0.0f},
     300.0f,
     true,
     1.0f,
     0.125f,
     0.125f},
    {"on the neutral point neither side fills",
     {StatisticsTypes::suspension, 180.0f, 230.0f, 200.0f},
     200.0f,
     true,
     0.125f,
     0.0f,
     0.0f},
    {"a neutral point without side bars fills the single bar",
     {StatisticsTypes::suspension, 180.0f, 230.0f, 200.0f},
     205.0f,
     false,
     0.5f,
     0.0f,
     0.0f},
    {"a neutral point at the range's end leaves that side empty",
     {StatisticsTypes::suspension, 200.0f, 230.0f, 200.0f},
     190.0f,
     true,
     0.125f,
     0.0f,
     0.0f},
};

class StatBarFillTest : public testing_support::EngineTest, public ::testing::WithParamInterface<FillCase> {};

// The static rule is called directly, so neither the shipped ranges nor the rider's mass take
// part. A NaN compares unequal to everything, so EXPECT_FLOAT_EQ also fails if a zero width slips
// into a division.
TEST_P(StatBarFillTest, FillsBySideOrAlongTheRangeWithoutANaN) {
    const FillCase& c = GetParam();
    BuiltBar built = MakeBar(engine(), c.range.statisticType, c.sideBars);
    StatBar::FillProgressBar(c.range, c.value, built.single, built.left, built.right);
    EXPECT_FLOAT_EQ(built.single->fillAmount(), c.single);
    // Without side bars these pointers are null and must not be dereferenced.
    if (c.sideBars) {
        EXPECT_FLOAT_EQ(built.left->fillAmount(), c.left);
        EXPECT_FLOAT_EQ(built.right->fillAmount(), c.right);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StatBarFillTest, ::testing::ValuesIn(kFillCases),
                         testing_support::CaseName{});

// 3.456 rounds up to 3.46 instead of being cut to 3.45, and 3 loses its point along with its
// zeros. 1234.5 shows that thousands are not grouped.
TEST(StatBarText, AtMostTwoDecimalsWithAPointAndNoTrailingZeros) {
    const std::pair<float, const char*> cases[] = {
        {3.456f, "3.46"}, {3.0f, "3"}, {82.5f, "82.5"}, {0.1f, "0.1"}, {-1.25f, "-1.25"}, {1234.5f, "1234.5"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(StatBar::ValueText(value), text) << value;
}

// ---- the bike stats popup

class BikeStatsPopupTest : public testing_support::EngineTest {
protected:
    // The two bars sit on canvases of their own, so the popup reaches them only through the
    // statBars handles. They are built before this function opens its own construction scope,
    // since MakeBar opens one for each bar.
    void SetUp() override {
        EngineTest::SetUp();
        speed = MakeBar(engine(), StatisticsTypes::maxSpeed);
        weight = MakeBar(engine(), StatisticsTypes::weight);
        engine::Engine::ConstructionScope scope(engine());
        engine::Canvas& canvas = engine::ui::CreateCanvas("BikeStatsPopup");
        screen = canvas.gameObject().AddComponent<MenuBase>();
        popup = canvas.gameObject().AddComponent<BikeStatsPopup>();
        popup->popup = engine::Handle<MenuBase>(screen);
        popup->statBars = {engine::Handle<StatBar>(speed.bar), engine::Handle<StatBar>(weight.bar)};
    }
    // Kept out of SetUp so that a test can also run with no registry at all. With withPopup false
    // the registry exists but its popup handle stays empty, which is a separate case for the
    // static call.
    void MakeRegistry(bool withPopup) {
        engine::Engine::ConstructionScope scope(engine());
        registry = engine::GameObject::Create("UiManager").AddComponent<UiManager>();
        if (withPopup) registry->bikeStatsPopup = engine::Handle<BikeStatsPopup>(popup);
    }

    BuiltBar speed, weight;
    MenuBase* screen = nullptr;
    BikeStatsPopup* popup = nullptr;
    UiManager* registry = nullptr;
    // On the bars this reads 42.5 for speed, and 15 + 70 = 85 for weight.
    const PartsPresetSO event =
        Preset({{StatisticsTypes::maxSpeed, 42.5f}, {StatisticsTypes::weight, 15.0f}});
};

TEST_F(BikeStatsPopupTest, TheRegistryShowsThePresetOnEveryBarThenTheScreen) {
    MakeRegistry(true);
    Step();
    // Establishes that the screen starts hidden, so the active state checked afterwards comes from
    // the call.
    ASSERT_FALSE(screen->isActive());
    UiManager::ShowBikeStatsPopup(event);
    EXPECT_TRUE(screen->isActive());
    EXPECT_EQ(speed.text->text(), "42.5");
    EXPECT_EQ(weight.text->text(), "85");
    // Must stop the test when nothing was kept, as the next line dereferences it.
    ASSERT_TRUE(popup->partsPresetSO);
    EXPECT_FLOAT_EQ(popup->partsPresetSO->statistics[0].value, 42.5f) << "a copy of the preset is kept";
}

// First the static call finds no registry, then one whose popup handle is empty. Neither may open
// the screen, write to a bar or keep the preset.
TEST_F(BikeStatsPopupTest, WithoutARegistryOrItsPopupNothingShows) {
    Step();
    UiManager::ShowBikeStatsPopup(event);
    EXPECT_FALSE(screen->isActive());
    EXPECT_EQ(speed.text->text(), "unchanged");

    MakeRegistry(false);
    Step();
    UiManager::ShowBikeStatsPopup(event);
    EXPECT_FALSE(screen->isActive());
    EXPECT_FALSE(popup->partsPresetSO);
}

}  // namespace
