#pragma once

namespace engine {
class Animator;
class Canvas;
}  // namespace engine

class UIController;

namespace content {

struct RaceHudParts {
    engine::Canvas& canvas;
    // The race clock's animator, which shows who leads.
    engine::Animator& clock;
};

// The race overlay's own canvas "RaceHud", laid out for 1920 x 1080 and scaled to the
// screen, wired into `ui`: the speed ("RaceHud/Speed"), the race clock ("RaceHud/Clock"),
// the wrong-way warning ("RaceHud/WrongWay"), the buttons ("RaceHud/RestartBikeButton",
// "RaceHud/RestartButton", "RaceHud/ExitButton"), the dirt splashes ("RaceHud/Dirt") and
// the post-processing switch.
RaceHudParts BuildRaceHud(UIController& ui);

// The named pictures the overlay shows: the place badges, the booster icons and the dirt
// splashes. Registered with each race scene; a second registration replaces the first.
void RegisterHudSprites();

inline constexpr const char* kFirstPlaceSprite = "hud_position_1";
inline constexpr const char* kSecondPlaceSprite = "hud_position_2";
inline constexpr int kDirtSplashCount = 3;

}  // namespace content
