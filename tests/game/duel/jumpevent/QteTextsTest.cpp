// The shipped rating texts: every value of 0..1 has one, the tap bar's follow its perfect
// window, and a value outside every range shows nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "tests/game/duel/jumpevent/QteBarsTestSupport.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace jump_test;

// Each test gets its own copy of the shipped tuning and may change it without affecting the
// others.
class RatingTexts : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tuning = ShippedTuning();
    }
    std::shared_ptr<JumpEventSO> tuning;
};

TEST_F(RatingTexts, EveryValueOfBothListsHasAText) {
    for (const auto* list : {&tuning->GetQteTexts(), &tuning->GetLandQteTexts()}) {
        // Each range begins at the float right after the one before it ends: no value falls
        // between two ranges.
        ASSERT_FALSE(list->empty());
        EXPECT_EQ(list->front().valuesRange.x, 0.0f);
        EXPECT_EQ(list->back().valuesRange.y, 1.0f);
        for (std::size_t i = 1; i < list->size(); ++i) {
            const float end = (*list)[i - 1].valuesRange.y;
            const float start = (*list)[i].valuesRange.x;
            // Touching ranges may share their border value or be one float apart. The 2.0 only
            // gives nextafter an upward direction, as it lies above the last range's end.
            EXPECT_TRUE(start == end || start == std::nextafter(end, 2.0f)) << (*list)[i].text;
            EXPECT_NE(QteTexts::Find(end, *list), nullptr);
            EXPECT_NE(QteTexts::Find(start, *list), nullptr);
        }
        // Dividing by 4096, a power of two, is exact in float, so the sweep hits 0 and 1
        // precisely.
        for (int i = 0; i <= 4096; ++i) EXPECT_NE(QteTexts::Find(i / 4096.0f, *list), nullptr) << i;
    }
}

// The land flag picks the tap bar's list over the run-up's, and a null text means that no range
// may match.
struct TextCase {
    const char* name;
    bool land;
    float value;
    const char* text;
};

class RatingByRange : public RatingTexts, public testing::WithParamInterface<TextCase> {};

TEST_P(RatingByRange, PicksTheFirstRangeHoldingTheValue) {
    const TextCase& c = GetParam();
    const QteTextData* found =
        QteTexts::Find(c.value, c.land ? tuning->GetLandQteTexts() : tuning->GetQteTexts());
    // Returns early, since there is no found entry to read a text from.
    if (!c.text) {
        EXPECT_EQ(found, nullptr);
        return;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->text, c.text);
}

// The perfect window of the tap bar, about 0.4286 to 0.5714, with both ends included. The cases
// step one float outside each end and expect early and late there.
constexpr float kMin = 0.5f - 1.0f / 14.0f;
constexpr float kMax = 0.5f + 1.0f / 14.0f;
// Any ordered comparison with NaN is false, so a lookup that only ruled out values below or above
// a range would wrongly accept it.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The two lists rate alike values differently: 0.55 is only good in the run-up, though it lies
// inside the tap bar's perfect window.
INSTANTIATE_TEST_SUITE_P(
    Cases, RatingByRange,
    testing::Values(
        TextCase{"RunUpZero", false, 0.0f, "qte_bad"}, TextCase{"RunUpBad", false, 0.39f, "qte_bad"},
        TextCase{"RunUpGood", false, 0.55f, "qte_good"}, TextCase{"RunUpGreat", false, 0.8f, "qte_great"},
        TextCase{"RunUpPerfect", false, 1.0f, "qte_perfect"}, TextCase{"TapEarly", true, 0.2f, "qte_early"},
        TextCase{"TapJustEarly", true, std::nextafter(kMin, 0.0f), "qte_early"},
        TextCase{"TapWindowStart", true, kMin, "qte_perfect"},
        TextCase{"TapWindowEnd", true, kMax, "qte_perfect"},
        TextCase{"TapJustLate", true, std::nextafter(kMax, 1.0f), "qte_late"},
        TextCase{"TapLate", true, 0.9f, "qte_late"}, TextCase{"AboveEveryRange", true, 1.5f, nullptr},
        TextCase{"BelowEveryRange", false, -0.1f, nullptr}, TextCase{"NotANumber", false, kNaN, nullptr}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

TEST_F(RatingTexts, AValueOutsideEveryRangeShowsNothing) {
    ClickQteBar& bar = MakeTapBar(engine(), tuning);
    bar.SetActiveText(1.5f);
    EXPECT_EQ(bar.qteTexts->transform().childCount(), 0);
}

TEST_F(RatingTexts, AMissingTemplateLogsAnErrorAndShowsNothing) {
    ClickQteBar& bar = MakeTapBar(engine(), tuning);
    // The bar holds the same tuning object, so this change reaches it even though the bar was
    // built earlier.
    tuning->qteTextTemplate = "Tests/JumpEvent/NoSuchTemplate";
    engine::LogCapture log;
    // 0.5 lies in the perfect window, so a text is found and only spawning it can fail. That has
    // to log exactly one error.
    bar.SetActiveText(0.5f);
    EXPECT_EQ(bar.qteTexts->transform().childCount(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

// These values are pinned to the shipped asset, so retuning the descend force or the number of
// colours means changing this test too.
TEST_F(RatingTexts, TheShippedTuningHasOneColourPerCrateOfADifficulty) {
    EXPECT_EQ(tuning->rewardsMarksColors.size(), 4u);
    EXPECT_EQ(tuning->landingParticleColors.size(), 4u);
    EXPECT_EQ(tuning->descendForce, -6000.0f);
}

}  // namespace
