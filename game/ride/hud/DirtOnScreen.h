#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

// Dirt that splashes onto the screen now and then during a ride: a random splash fades in,
// stays a moment and fades out, and the next comes a few seconds later. All in scaled
// time, drawn from the engine's seeded random source. Without splash pictures nothing
// ever comes.
//
// A disable stops the fade that runs, not the calls already scheduled; those never run
// once the component is gone.
class DirtOnScreen : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::Sprite>> dirtSpriteList;
    // The full-screen image the splash is shown in.
    engine::Handle<engine::Image> dirtImage;

    // Seconds, drawn in each range.
    static constexpr float kFirstSplashMin = 10.0f, kFirstSplashMax = 15.0f;
    static constexpr float kFadeInTime = 0.5f;
    static constexpr float kHoldMin = 1.0f, kHoldMax = 2.0f;
    static constexpr float kFadeOutTime = 2.0f;
    static constexpr float kNextSplashMin = 3.0f, kNextSplashMax = 10.0f;

    void Start() override;
    void OnDisable() override;

    void Splash();
    void ClearDirt();

private:
    void Fade(float from, float to, float duration);
    engine::Routine FadeRoutine(float from, float to, float duration);
    engine::RoutineHandle fade_;
};
