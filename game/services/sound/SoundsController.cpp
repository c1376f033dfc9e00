/*
 * Turns a sound name or a coin reward into playback, through static calls that reach the one
 * registered controller. Awake registers it; until then both play calls do nothing but warn. Named
 * clips go to SoundManager, while coin sounds run as a coroutine on the controller.
 */
#include "game/services/sound/SoundsController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/math/Mathf.h"
#include "game/services/sound/FxPlayerList.h"
#include "game/services/sound/SoundManager.h"

namespace {

struct Statics {
    engine::Handle<SoundsController> instance;
    bool warned = false;
};
// The warned flag is reset together with the instance, so a missing controller is reported again
// after a static reset.
Statics& S() {
    static Statics s;
    return s;
}
[[maybe_unused]] const bool registered = engine::RegisterStaticReset([] { S() = Statics{}; });

// Played before the boot scene made the controller, or in a build without one.
SoundsController* InstanceOrWarn(const std::string& what) {
    SoundsController* controller = S().instance.Get();
    if (!controller && !S().warned) {
        S().warned = true;
        engine::Debug::LogWarning("[SoundsController] no sounds controller: " + what + " plays nothing");
    }
    return controller;
}

constexpr int kMaxCoins = 10;
constexpr float kCoinsSpreadSeconds = 0.8f;

}  // namespace

SoundsController* SoundsController::instance() { return S().instance.Get(); }

void SoundsController::Awake() {
    SoundsController* current = S().instance.Get();
    // A second controller removes its own object and leaves the registered one untouched.
    if (current && current != this) {
        engine::Destroy(&gameObject());
        return;
    }
    S().instance = engine::Handle<SoundsController>(this);
    engine::DontDestroyOnLoad(&gameObject());
}

void SoundsController::Play(const std::string& clipName) {
    SoundsController* controller = InstanceOrWarn("\"" + clipName + "\"");
    if (!controller || !controller->fxList) return;
    const Clip clip = controller->fxList->GetClip(clipName);
    if (clip.clipName.empty()) return;
    SoundManager::PlayFx(clip, 1.0f, nullptr);
}

void SoundsController::PlayCoinsRewardSound(int rewardCount, float delayBeforeStart) {
    SoundsController* controller = InstanceOrWarn("the coin sound");
    if (!controller) return;
    controller->StartCoroutine(controller->CoinsRoutine(rewardCount, delayBeforeStart));
}

engine::Routine SoundsController::CoinsRoutine(int rewardCount, float delayBeforeStart) {
    co_await engine::WaitForSecondsRealtime{delayBeforeStart};
    const int n = engine::Mathf::Clamp(rewardCount, 0, kMaxCoins);
    // Leaving here also keeps the division below from having a zero divisor.
    if (n == 0) co_return;
    // A reward of 4 plays every 0.2 s; a reward of 25 is clamped to 10 and plays every 0.08 s.
    const float interval = kCoinsSpreadSeconds / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        // Fetched again for each play, since the list may go away during a wait.
        if (FxPlayerList* coins = fxCoinsSound.Get()) coins->PlayFx();
        co_await engine::WaitForSecondsRealtime{interval};
    }
}
