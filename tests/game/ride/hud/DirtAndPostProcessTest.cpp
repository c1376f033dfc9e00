/*
 * Tests the dirt splashes on the screen and the switch for post-processing. The splash tests put a
 * DirtOnScreen beside an image, step the clock and read the image's alpha, so a phase is measured
 * as the scaled time until the alpha starts to move or reaches its end. Random draws set the
 * splash times, which is why they are checked against ranges. The post-processing tests store a
 * quality, activate the controller and look at its volume.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Settings.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "game/core/data/PrefKeys.h"
#include "game/core/data/Prefs.h"
#include "game/ride/hud/DirtOnScreen.h"
#include "game/ride/hud/PostProcessController.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

// The dirt splashes on a full-screen image, at 60 frames a second of scaled time.
class Dirt : public testing_support::EngineTest {
protected:
    DirtOnScreen& Splashes(int sprites) {
        engine::GameObject& o = engine::GameObject::Create("Dirt");
        image = o.AddComponent<engine::Image>();
        // The grey is there to be replaced: a fade sets white, so red going from 0.3 to 1 shows
        // that one ran. Alpha 0 starts the image hidden.
        image->SetColor({0.3f, 0.3f, 0.3f, 0.0f});
        dirt = o.AddComponent<DirtOnScreen>();
        dirt->dirtImage = image;
        for (int i = 0; i < sprites; ++i)
            dirt->dirtSpriteList.push_back(engine::Sprite::Named("dirt_" + std::to_string(i)));
        return *dirt;
    }
    // Steps until `done` holds, at most `seconds` of scaled time; the scaled time it took.
    double StepUntil(const std::function<bool()>& done, double seconds) {
        // The condition is tested before each step, so one that already holds gives 0. Running out
        // of time is not reported, so callers check the result or the state themselves.
        const double start = engine::Time::time();
        while (!done() && engine::Time::time() - start < seconds) Step();
        return engine::Time::time() - start;
    }
    engine::Image* image = nullptr;
    DirtOnScreen* dirt = nullptr;
};

TEST_F(Dirt, SplashesFadeInHoldFadeOutAndComeAgainOnTheirTimes) {
    engine::Random::InitState(11);
    Splashes(3);
    Step();
    const double first = StepUntil([&] { return image->color().a > 0.0f; }, 20.0);
    EXPECT_GE(first, DirtOnScreen::kFirstSplashMin - 0.05);
    EXPECT_LE(first, DirtOnScreen::kFirstSplashMax + 0.05);
    EXPECT_EQ(image->color().r, 1.0f) << "a fade sets the image white";
    EXPECT_FALSE(image->spriteName().empty());
    const double fadeIn = StepUntil([&] { return image->color().a == 1.0f; }, 2.0);
    // Timing begins at the first frame seen with alpha above 0, when the fade is already under
    // way, hence the slack of 1.5 frames, or 0.025 s.
    EXPECT_NEAR(fadeIn, DirtOnScreen::kFadeInTime, 1.5 / 60.0);
    // The clearing and the next splash are each scheduled as the fade before them starts.
    const double hold = fadeIn + StepUntil([&] { return image->color().a < 1.0f; }, 5.0);
    EXPECT_GE(hold, DirtOnScreen::kHoldMin - 0.05);
    EXPECT_LE(hold, DirtOnScreen::kHoldMax + 0.05);
    const double fadeOut = StepUntil([&] { return image->color().a == 0.0f; }, 5.0);
    EXPECT_NEAR(fadeOut, DirtOnScreen::kFadeOutTime, 2.5 / 60.0);
    const double next = fadeOut + StepUntil([&] { return image->color().a > 0.0f; }, 15.0);
    EXPECT_GE(next, DirtOnScreen::kNextSplashMin - 0.05);
    EXPECT_LE(next, DirtOnScreen::kNextSplashMax + 0.05);
}

TEST_F(Dirt, OneSeedGivesTheSameSplashesTwice) {
    auto run = [this] {
        engine::Random::InitState(5);
        Splashes(3);
        std::vector<std::string> seen;
        // 2400 frames are 40 seconds at 60 a second. A change from alpha 0 to visible counts as
        // one splash.
        for (int i = 0; i < 60 * 40; ++i) {
            const float before = image->color().a;
            Step();
            if (before == 0.0f && image->color().a > 0.0f)
                seen.push_back(image->spriteName() + " at frame " +
                               std::to_string(engine::Time::frameCount()));
        }
        return seen;
    };
    const auto first = run();
    // The frame numbers are part of the compared text, so the second run has to start from the
    // same frame count as the first.
    Restart();
    const auto second = run();
    // Two empty lists would be equal too, so the runs must contain splashes.
    EXPECT_GE(first.size(), 2u);
    EXPECT_EQ(first, second);
}

TEST_F(Dirt, AFadeEndsExactlyAtItsEndAlpha) {
    Splashes(1);
    image->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    dirt->Splash();
    // 0.5 s at a frame time that does not divide it.
    clock().SetFrameDelta(0.07);
    StepUntil([&] { return image->color().a == 1.0f; }, 1.0);
    EXPECT_EQ(image->color().a, 1.0f);
    dirt->ClearDirt();
    StepUntil([&] { return image->color().a == 0.0f; }, 3.0);
    EXPECT_EQ(image->color().a, 0.0f);
}

TEST_F(Dirt, WithoutPicturesNothingIsEverScheduledAfterTheFirstTry) {
    Splashes(0);
    Step();
    EXPECT_TRUE(dirt->IsInvoking("Splash"));
    StepUntil([&] { return false; }, DirtOnScreen::kFirstSplashMax + 0.1);
    EXPECT_FALSE(dirt->IsInvoking());
    EXPECT_EQ(image->color().a, 0.0f);
}

TEST_F(Dirt, ADisableStopsTheFadeButNotTheScheduleAndADestroyStopsBoth) {
    Splashes(2);
    Step();
    dirt->Splash();
    Step(5);
    const float midway = image->color().a;
    ASSERT_GT(midway, 0.0f);
    ASSERT_LT(midway, 1.0f);
    dirt->SetEnabled(false);
    // 60 frames are a full second, twice the 0.5 s fade, so a fade still running would have
    // reached 1.
    Step(60);
    EXPECT_EQ(image->color().a, midway) << "the fade stopped";
    EXPECT_TRUE(dirt->IsInvoking("ClearDirt")) << "the clearing is still due";

    engine::GameObject& object = dirt->gameObject();
    // image and dirt belong to this object, so neither may be used below. The stepping passes if
    // no scheduled call touches the dead component.
    engine::DestroyImmediate(&object);
    // The scheduled calls were bound to the component: nothing runs on it any more.
    StepUntil([] { return false; }, 15.0);
    SUCCEED();
}

// ---- post-processing

struct QualityCase {
    std::string name;
    std::optional<int> stored;
    bool enabled;
};
void PrintTo(const QualityCase& c, std::ostream* os) { *os << c.name; }

class PostProcessing : public testing_support::EngineTest,
                       public ::testing::WithParamInterface<QualityCase> {};

TEST_P(PostProcessing, IsOnOnlyAtTheHighestQuality) {
    if (GetParam().stored) QEL::Firebase::Prefs::Set(PrefKeys::QualitySettings.name, *GetParam().stored);
    engine::GameObject& o = engine::GameObject::Create("PostProcessing");
    // Kept inactive until the volume is assigned, so the controller comes alive with it in place.
    o.SetActive(false);
    auto* volume = o.AddComponent<engine::PostProcessVolume>();
    // Starts in the opposite state, so the check passes only if the volume is really switched.
    volume->SetEnabled(!GetParam().enabled);
    o.AddComponent<PostProcessController>()->volume = volume;
    o.SetActive(true);
    EXPECT_EQ(volume->enabled(), GetParam().enabled);
}

// 7 is above high yet stays off, so a comparison with 2 or more would fail the last row.
INSTANTIATE_TEST_SUITE_P(Table, PostProcessing,
                         ::testing::Values(QualityCase{"nothing stored is medium", std::nullopt, false},
                                           QualityCase{"low", 0, false}, QualityCase{"medium", 1, false},
                                           QualityCase{"high", 2, true},
                                           QualityCase{"out of range", 7, false}),
                         testing_support::CaseName());

}  // namespace
