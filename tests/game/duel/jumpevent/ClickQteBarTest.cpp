// The tap bar: it empties over the tuning's time once shown, takes one tap while it runs,
// and pushes the bike down for a tap outside its perfect window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "tests/game/duel/jumpevent/QteBarsTestSupport.h"
#include "tests/game/ride/rider/RiderTestSupport.h"

namespace {

using namespace jump_test;
using ride_test::Body;

class TapBar : public ride_test::HeldBikeTest {
protected:
    void SetUp() override {
        HeldBikeTest::SetUp();
        tuning = ShippedTuning();
    }
    // The bike high above nothing, falling freely, and the bar shown and run one frame.
    ClickQteBar& ShownBar() {
        // The height keeps the ground out of reach, so gravity and the bar's push are the only
        // changes of speed to measure. The push helpers need this pointer and work only after this
        // call.
        hub = &HeldBike({0.0f, 500.0f, 0.0f});
        ClickQteBar& bar = MakeTapBar(engine(), tuning);
        bar.Init([this] { ++clicks; });
        bar.SetActive(true);
        Step();
        return bar;
    }
    // The change of the bike's upward speed over the next physics step, less gravity's.
    float PushOverOneStep() {
        // Subtracting gravity times the step leaves the push alone: an untouched falling bike
        // gives about 0, a pushed one the value of DescendPush.
        const float before = Body(*hub).velocity().y;
        OneStep();
        const float dt = engine::Time::fixedDeltaTime();
        return Body(*hub).velocity().y - before - engine::Physics::gravity().y * dt;
    }
    float DescendPush() const {
        // A force F acting over one step changes the speed of a mass m by F * dt / m. The result
        // is negative because the tuning's force points down.
        return tuning->descendForce * engine::Time::fixedDeltaTime() / Body(*hub).mass();
    }
    std::shared_ptr<JumpEventSO> tuning;
    PlayerController* hub = nullptr;
    int clicks = 0;
};

TEST_F(TapBar, TheShippedWindowIsTheMiddleSeventhAroundTheHalfOfTheRun) {
    ClickQteBar& bar = MakeTapBar(engine(), tuning);
    bar.SetActive(true);  // an inactive bar is set up when first shown
    EXPECT_FLOAT_EQ(tuning->perfectTime / tuning->time, 0.5f);
    // 0.071428575 is 1/14, half the width of the window, so the window runs from about 0.4286 to
    // 0.5714 and covers one seventh of the run.
    EXPECT_EQ(bar.qteValueBestMin, 0.5f - 0.071428575f);
    EXPECT_EQ(bar.qteValueBestMax, 0.5f + 0.071428575f);
    EXPECT_EQ(bar.bar->anchoredPosition().x, 100.0f);
    EXPECT_LT(tuning->descendForce, 0.0f) << "a missed window pushes the bike down";
}

TEST_F(TapBar, TheFillEmptiesWithGameTimeAndTheBarRunsOutAfterItsTime) {
    ClickQteBar& bar = ShownBar();
    EXPECT_TRUE(bar.canUpdate());
    Step(29);
    // Half a second of the 1.2 has passed, so the fill is about 0.583.
    EXPECT_NEAR(bar.qteBar->fillAmount(), 1.0f - 0.5f / 1.2f, 1e-4f);
    Step(42);  // 71 frames: 1.183 s
    EXPECT_TRUE(bar.canUpdate());
    Step(2);  // past 1.2 s
    EXPECT_FALSE(bar.canUpdate());
    // Compared exactly: a frame that overshoots the end must leave the fill at zero, not below it.
    EXPECT_EQ(bar.qteBar->fillAmount(), 0.0f);
}

// The bar reads the tap's moment as 1 - its fill, so the moments a tap can have are those
// values; these are the ones around `x`.
std::vector<float> MomentsAround(float x) {
    std::vector<float> out;
    // Starts from the fill that belongs to the moment and walks to its float neighbours on both
    // sides. Floats just under 0.5 lie twice as close together as those above it, so a moment near
    // 0.43 may have no fill near 0.57 that gives it back exactly.
    float low = 1.0f - x, high = low;
    for (int i = 0; i < 16; ++i) {
        out.push_back(1.0f - low);
        out.push_back(1.0f - high);
        low = std::nextafter(low, 0.0f);
        high = std::nextafter(high, 1.0f);
    }
    // Values below and above x were added in turn, and the binary searches of the two helpers
    // below need them in order.
    std::sort(out.begin(), out.end());
    return out;
}
// The first moment at or after `x` (`after`), or the last at or before it.
float Reachable(float x, bool after) {
    const std::vector<float> m = MomentsAround(x);
    // lower_bound finds the first value not below x, and the element before upper_bound is the
    // last one not above it, so x itself is returned when the bar can represent it.
    return after ? *std::lower_bound(m.begin(), m.end(), x) : *(std::upper_bound(m.begin(), m.end(), x) - 1);
}
// The first moment strictly after `x` (`after`), or the last strictly before it.
float Outside(float x, bool after) {
    const std::vector<float> m = MomentsAround(x);
    // The two searches are swapped compared with Reachable, which leaves out x itself and gives
    // the nearest moment on the far side of an edge.
    return after ? *std::upper_bound(m.begin(), m.end(), x) : *(std::lower_bound(m.begin(), m.end(), x) - 1);
}

struct TapCase {
    const char* name;
    // A function rather than a number, because the window's limits are known only once the bar has
    // been built.
    float (*elapsed)(const ClickQteBar&);
    bool pushed;
    const char* text;
};

class TapMoment : public TapBar, public testing::WithParamInterface<TapCase> {};

TEST_P(TapMoment, OnlyATapOutsideTheWindowPushesAndItsTextFollowsTheWindow) {
    const TapCase& c = GetParam();
    ClickQteBar& bar = ShownBar();
    const float x = c.elapsed(bar);
    // Setting the fill places the tap at an exact moment, which stepping whole frames could not
    // reach.
    bar.qteBar->SetFillAmount(1.0f - x);
    ASSERT_EQ(1.0f - bar.qteBar->fillAmount(), x) << "the moment is representable on the bar";
    bar.OnButtonClick();
    EXPECT_TRUE(bar.clicked);
    EXPECT_FALSE(bar.canUpdate());
    EXPECT_EQ(clicks, 1);
    // The push is measured after the tap, as the force shows in the speed only once a physics step
    // has run.
    EXPECT_NEAR(PushOverOneStep(), c.pushed ? DescendPush() : 0.0f, 1e-3f);
    const QteTextData* text = QteTexts::Find(x, tuning->GetLandQteTexts());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, c.text);
    EXPECT_EQ(ShownTexts(*bar.qteTexts), 1);
}

// Both edges belong to the window: the first and last reachable moments inside it are perfect and
// push nothing, while their nearest neighbours outside count as early or late and push the bike
// down.
INSTANTIATE_TEST_SUITE_P(
    Cases, TapMoment,
    testing::Values(
        TapCase{"AtTheStart", [](const ClickQteBar&) { return 0.0f; }, true, "qte_early"},
        TapCase{"JustBeforeTheWindow", [](const ClickQteBar& b) { return Outside(b.qteValueBestMin, false); },
                true, "qte_early"},
        TapCase{"AtTheWindowsStart", [](const ClickQteBar& b) { return Reachable(b.qteValueBestMin, true); },
                false, "qte_perfect"},
        TapCase{"AtThePerfectMoment", [](const ClickQteBar&) { return 0.5f; }, false, "qte_perfect"},
        TapCase{"AtTheWindowsEnd", [](const ClickQteBar& b) { return Reachable(b.qteValueBestMax, false); },
                false, "qte_perfect"},
        TapCase{"JustAfterTheWindow", [](const ClickQteBar& b) { return Outside(b.qteValueBestMax, true); },
                true, "qte_late"},
        TapCase{"AtTheEnd", [](const ClickQteBar&) { return 1.0f; }, true, "qte_late"}),
    [](const testing::TestParamInfo<TapCase>& info) { return info.param.name; });

TEST_F(TapBar, ATapAfterTheRunOutIsIgnoredAndCountsAsNoTap) {
    ClickQteBar& bar = ShownBar();
    // 80 frames are about 1.33 seconds, past the run of 1.2.
    Step(80);
    ASSERT_FALSE(bar.canUpdate());
    bar.OnButtonClick();
    EXPECT_FALSE(bar.clicked);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(PushOverOneStep(), 0.0f, 1e-3f);
    EXPECT_EQ(ShownTexts(*bar.qteTexts), 0);
}

TEST_F(TapBar, ASecondTapIsIgnored) {
    ClickQteBar& bar = ShownBar();
    bar.OnButtonClick();  // early: pushed once
    bar.OnButtonClick();
    EXPECT_EQ(clicks, 1);
    // Both taps fall before the same physics step, so a second push would add up and show here as
    // twice the value.
    EXPECT_NEAR(PushOverOneStep(), DescendPush(), 1e-3f);
    EXPECT_EQ(ShownTexts(*bar.qteTexts), 1);
    const float fill = bar.qteBar->fillAmount();
    Step(10);
    EXPECT_EQ(bar.qteBar->fillAmount(), fill) << "a tapped bar stops";
}

TEST_F(TapBar, AHiddenBarNeitherRunsNorTakesATap) {
    ClickQteBar& bar = MakeTapBar(engine(), tuning);
    bar.Init([this] { ++clicks; });
    // The bar has its callback but was never shown, so neither the frames nor the tap may change
    // it.
    Step(5);
    bar.OnButtonClick();
    EXPECT_FALSE(bar.canUpdate());
    EXPECT_FALSE(bar.clicked);
    EXPECT_EQ(bar.time, 0.0f);
    EXPECT_EQ(clicks, 0);
}

TEST_F(TapBar, TheRatingTextGoesAfterItsLifetime) {
    ClickQteBar& bar = ShownBar();
    bar.OnButtonClick();
    ASSERT_EQ(ShownTexts(*bar.qteTexts), 1);
    // Converts the lifetime from seconds to frames; the two extra frames make up for the fraction
    // lost in the cast.
    Step(static_cast<int>(tuning->GetQteTextLifetime() * 60.0f) + 2);
    // The text object has to be gone from its parent, not just hidden.
    EXPECT_EQ(bar.qteTexts->transform().childCount(), 0);
}

struct DurationCase {
    const char* name;
    float time;
};

class TapBarDuration : public TapBar, public testing::WithParamInterface<DurationCase> {};

TEST_P(TapBarDuration, ABarWithoutATimeRunsOnePhysicsStep) {
    // Changed before the bar is built, because its duration and window are checked straight after
    // that, before it is shown.
    tuning->time = GetParam().time;
    // A perfect time above zero makes a plain division by the time visible: 0.6 / 0 is infinite,
    // and the limits of the window must stay finite.
    tuning->perfectTime = 0.6f;
    ClickQteBar& bar = MakeTapBar(engine(), tuning);
    EXPECT_EQ(bar.Duration(), engine::Time::fixedDeltaTime());
    EXPECT_TRUE(std::isfinite(bar.qteValueBestMin));
    EXPECT_TRUE(std::isfinite(bar.qteValueBestMax));
    bar.SetActive(true);
    Step();
    EXPECT_TRUE(bar.canUpdate());
    Step();
    EXPECT_FALSE(bar.canUpdate()) << "two frames are longer than one physics step";
    EXPECT_TRUE(std::isfinite(bar.qteBar->fillAmount()));
}

// NaN is a case of its own because each ordered comparison with it is false, so a test for "zero
// or less" alone would let it through.
INSTANTIATE_TEST_SUITE_P(Cases, TapBarDuration,
                         testing::Values(DurationCase{"Zero", 0.0f}, DurationCase{"Negative", -1.0f},
                                         DurationCase{"NotANumber", std::numeric_limits<float>::quiet_NaN()}),
                         [](const testing::TestParamInfo<DurationCase>& info) { return info.param.name; });

}  // namespace
