/*
 * Runs an endless cycle in which Splash and ClearDirt schedule each other, with Start making the
 * first call. Both fade the one image through a single routine, so a new fade replaces the one
 * before.
 */
#include "game/ride/hud/DirtOnScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Graphic.h"

void DirtOnScreen::Start() {
    Invoke("Splash", engine::Random::Range(kFirstSplashMin, kFirstSplashMax), [this] { Splash(); });
}

void DirtOnScreen::OnDisable() { fade_.Stop(); }

void DirtOnScreen::Splash() {
    // Returning before the Invoke ends the cycle, since nothing else schedules another splash.
    if (dirtSpriteList.empty()) return;
    const int pick = engine::Random::Range(0, static_cast<int>(dirtSpriteList.size()));
    if (engine::Image* image = dirtImage.Get())
        image->SetSprite(dirtSpriteList[static_cast<std::size_t>(pick)]);
    Fade(0.0f, 1.0f, kFadeInTime);
    // The hold counts from the start of the 0.5 s fade-in, so a drawn 1.5 s leaves the dirt fully
    // opaque for about 1 s.
    Invoke("ClearDirt", engine::Random::Range(kHoldMin, kHoldMax), [this] { ClearDirt(); });
}

void DirtOnScreen::ClearDirt() {
    Fade(1.0f, 0.0f, kFadeOutTime);
    Invoke("Splash", engine::Random::Range(kNextSplashMin, kNextSplashMax), [this] { Splash(); });
}

void DirtOnScreen::Fade(float from, float to, float duration) {
    // Two running fades would both write the image's alpha.
    fade_.Stop();
    // A routine cannot run on an inactive object; the schedule goes on without the fade.
    if (!gameObject().activeInHierarchy()) return;
    fade_ = StartCoroutine(FadeRoutine(from, to, duration));
}

engine::Routine DirtOnScreen::FadeRoutine(float from, float to, float duration) {
    if (engine::Image* image = dirtImage.Get()) image->SetColor(engine::Color(1.0f, 1.0f, 1.0f, from));
    float elapsed = 0.0f;
    while (elapsed < duration) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
        const float share = duration > 0.0f ? engine::Mathf::Clamp01(elapsed / duration) : 1.0f;
        if (engine::Image* image = dirtImage.Get())
            image->SetAlpha(engine::Mathf::LerpUnclamped(from, to, share));
    }
    // Sets the exact end value, also when a zero duration skips the loop.
    if (engine::Image* image = dirtImage.Get()) image->SetAlpha(to);
}
