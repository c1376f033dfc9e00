#pragma once

namespace engine {
class Animator;
class Canvas;
}  // namespace engine

class UIController;

namespace content {

// The race overlay's own elements on `overlay`, wired into `ui`: the speed ("Hud/Speed"),
// the race clock ("Hud/Clock", whose animator shows who leads), the wrong-way warning
// ("Hud/WrongWay"), the buttons ("Hud/RestartBikeButton", "Hud/RestartButton",
// "Hud/ExitButton"), the dirt splashes ("Hud/Dirt") and the post-processing switch.
// Returns the clock's animator.
engine::Animator& BuildRaceHud(engine::Canvas& overlay, UIController& ui);

// The named pictures the overlay shows: the place badges, the booster icons and the dirt
// splashes. Registered with each race scene; a second registration replaces the first.
void RegisterHudSprites();

inline constexpr const char* kFirstPlaceSprite = "hud_position_1";
inline constexpr const char* kSecondPlaceSprite = "hud_position_2";
inline constexpr int kDirtSplashCount = 3;

}  // namespace content
