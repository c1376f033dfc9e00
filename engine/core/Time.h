#pragma once

#include <cstdint>

namespace engine {

// The current engine's time. Inside FixedUpdate, deltaTime and time read the fixed step.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static double time();
    static double unscaledTime();
    static double fixedTime();
    static double realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    static std::int64_t frameCount();
};

}  // namespace engine
