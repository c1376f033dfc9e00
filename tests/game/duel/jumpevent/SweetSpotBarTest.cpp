// The run-up slider: its progress bar follows the handle, and the quality u is 1 while the
// bar is inside the target window, falling to 0 at the ends of the range it shows.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/game/duel/jumpevent/QteBarsTestSupport.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace jump_test;

// NaN compares false with every number, so a clamp written with plain comparisons can let it
// through; the odd-window cases feed it in on purpose.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kHalf = RideQteConfigSO::minMaxDifference;

// A window held at the middle of the slider, the fill following at 6 per second.
RideQteConfigSO MiddleWindow() {
    // The curve is constant, so the window centre is 0.5 at whatever point the curve is read.
    // Tests can then write the window as 0.5 minus and plus kHalf.
    RideQteConfigSO config;
    config.lerpSpeed = 6.0f;
    config.configs = {TuningCurve::Constant(0.5f)};
    return config;
}

class SweetSpot : public testing_support::EngineTest {
protected:
    // Gives a bar whose window comes from the curve. The tests that set parameterMin and
    // parameterMax by hand build their bar without InitSweetSpotBar.
    SweetSpotBar& ShownBar() {
        SweetSpotBar& bar = MakeSweetSpot(engine(), ShippedTuning());
        bar.InitSweetSpotBar(MiddleWindow());
        bar.SetActive(true);
        return bar;
    }
    // Two seconds: the fill has caught up with the handle.
    void Settle() { Step(120); }
};

TEST_F(SweetSpot, ShowingPutsTheHandleInTheWindowAndTheBarInTheMiddle) {
    SweetSpotBar& bar = ShownBar();
    EXPECT_FLOAT_EQ(bar.parameterMin, 0.5f - kHalf);
    EXPECT_FLOAT_EQ(bar.parameterMax, 0.5f + kHalf);
    EXPECT_FLOAT_EQ(bar.bestAvgValue, 0.5f);
    EXPECT_FLOAT_EQ(bar.slider->value(), 0.5f);
    EXPECT_EQ(bar.progressBar->fillAmount(), 0.5f);
    // The quality is read only after a frame has run, while the slider and the fill are already in
    // place right after showing.
    Step();
    EXPECT_EQ(bar.valueFromUpperBar, 1.0f);
    EXPECT_EQ(bar.GetValue(), 1.0f);
}

TEST_F(SweetSpot, TheFillFollowsTheHandleAtTheCurvesSpeed) {
    SweetSpotBar& bar = ShownBar();
    // The handle jumps to the top but the fill is still at 0.5. After one frame it is near 0.55,
    // so the quality follows the fill and not the handle.
    bar.slider->SetValue(1.0f);
    Step();
    // One frame closes a tenth (1/60 s x 6) of the way to the top.
    EXPECT_NEAR(bar.progressBar->fillAmount(), 0.5f + 0.5f * 0.1f, 1e-4f);
    EXPECT_EQ(bar.valueFromUpperBar, 1.0f) << "still inside the window";
}

// The expected u is the raw quality and sample is what GetValue returns: the cube of u, but not
// less than kMinSample. For u = 0.5 that is 0.5 x 0.5 x 0.5 = 0.125.
struct HandleCase {
    const char* name;
    float handle;
    float u;
    float sample;
};

class SettledHandle : public SweetSpot, public testing::WithParamInterface<HandleCase> {};

TEST_P(SettledHandle, GivesTheQualityOfItsPlace) {
    const HandleCase& c = GetParam();
    SweetSpotBar& bar = ShownBar();
    bar.slider->SetValue(c.handle);
    // With a tenth of the gap closed each frame, 120 frames leave 0.9^120, about 3 millionths of
    // it. That is far below the tolerance of 2e-3 used next.
    Settle();
    EXPECT_NEAR(bar.valueFromUpperBar, c.u, 2e-3f);
    EXPECT_NEAR(bar.GetValue(), c.sample, 2e-3f);
}

// The shown range is the window widened by three widths each side: the whole 0..1 slider.
INSTANTIATE_TEST_SUITE_P(Cases, SettledHandle,
                         testing::Values(HandleCase{"Centre", 0.5f, 1.0f, 1.0f},
                                         HandleCase{"InsideLow", 0.5f - kHalf * 0.9f, 1.0f, 1.0f},
                                         HandleCase{"InsideHigh", 0.5f + kHalf * 0.9f, 1.0f, 1.0f},
                                         HandleCase{"HalfWayDown", (0.5f - kHalf) / 2.0f, 0.5f, 0.125f},
                                         HandleCase{"AtTheShownLowEnd", 0.0f, 0.0f, SweetSpotBar::kMinSample},
                                         HandleCase{"AtTheShownHighEnd", 1.0f, 0.0f,
                                                    SweetSpotBar::kMinSample}),
                         [](const testing::TestParamInfo<HandleCase>& info) { return info.param.name; });

struct WindowCase {
    const char* name;
    float parameterMin;
    float parameterMax;
    float handle;
};

class OddWindow : public SweetSpot, public testing::WithParamInterface<WindowCase> {};

// Runs each window for two seconds, because a bad value could enter the fill on any frame and stay
// there through the lerp.
TEST_P(OddWindow, StaysFiniteAndInRange) {
    const WindowCase& c = GetParam();
    // No curve: the window is the one set here.
    SweetSpotBar& bar = MakeSweetSpot(engine(), ShippedTuning());
    bar.SetActive(true);
    bar.parameterMin = c.parameterMin;
    bar.parameterMax = c.parameterMax;
    bar.slider->SetValueWithoutNotify(c.handle);
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        // ASSERT ends the case at the first bad frame, so the message names the frame where it
        // began. The range checks below fail on NaN too, as no comparison with NaN is true.
        ASSERT_TRUE(std::isfinite(bar.fill())) << "frame " << frame;
        ASSERT_GE(bar.valueFromUpperBar, 0.0f);
        ASSERT_LE(bar.valueFromUpperBar, 1.0f);
        const float sample = bar.GetValue();
        ASSERT_GE(sample, SweetSpotBar::kMinSample);
        ASSERT_LE(sample, 1.0f);
    }
}

// These windows have no width, cover or exceed the whole slider, have their ends swapped, or hold
// NaN in the window or the handle. Only finiteness and range are checked here, not a particular
// quality.
INSTANTIATE_TEST_SUITE_P(Cases, OddWindow,
                         testing::Values(WindowCase{"WidthZero", 0.5f, 0.5f, 0.5f},
                                         WindowCase{"WidthZeroHandleAside", 0.5f, 0.5f, 0.9f},
                                         WindowCase{"WidthOne", 0.0f, 1.0f, 0.2f},
                                         WindowCase{"WiderThanTheBar", -1.0f, 2.0f, 0.7f},
                                         WindowCase{"Reversed", 0.6f, 0.4f, 0.5f},
                                         WindowCase{"WindowNotANumber", kNaN, 0.6f, 0.5f},
                                         WindowCase{"HandleNotANumber", 0.4f, 0.6f, kNaN}),
                         [](const testing::TestParamInfo<WindowCase>& info) { return info.param.name; });

// The handle and both window ends are exactly 0.5, yet the quality is 0 and not 1. GetValue still
// gives its floor kMinSample rather than 0.
TEST_F(SweetSpot, AWindowOfNoWidthCannotBeHit) {
    SweetSpotBar& bar = MakeSweetSpot(engine(), ShippedTuning());
    bar.SetActive(true);
    bar.parameterMin = bar.parameterMax = 0.5f;
    bar.slider->SetValueWithoutNotify(0.5f);
    Step(10);
    EXPECT_EQ(bar.valueFromUpperBar, 0.0f);
    EXPECT_EQ(bar.GetValue(), SweetSpotBar::kMinSample);
}

// A bar that never got a config reports itself as not initialized, and SetCurrentValue must then
// leave the window alone instead of reading a curve that is not there.
TEST_F(SweetSpot, WithoutACurveTheWindowIsNotMoved) {
    SweetSpotBar& bar = MakeSweetSpot(engine(), ShippedTuning());
    EXPECT_FALSE(bar.Initialized());
    bar.parameterMin = 0.2f;
    bar.SetCurrentValue(10.0f, 100.0f);
    EXPECT_EQ(bar.parameterMin, 0.2f);
}

TEST_F(SweetSpot, TheRatingTextShowsTheQualityNotItsCube) {
    SweetSpotBar& bar = ShownBar();
    bar.slider->SetValue((0.5f - kHalf) / 2.0f);
    Settle();
    // The text check below means something only at u near 0.5, where the cube is 0.125 and a text
    // chosen by it could differ.
    ASSERT_NEAR(bar.valueFromUpperBar, 0.5f, 2e-3f);
    bar.SetActiveText();
    // Exactly one rating may be visible at a time.
    EXPECT_EQ(ShownTexts(*bar.qteTexts), 1);
    EXPECT_EQ(QteTexts::Find(bar.valueFromUpperBar, bar.jumpEventSO->GetQteTexts())->text, "qte_good");
}

}  // namespace
