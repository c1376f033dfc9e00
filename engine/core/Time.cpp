/*
 * Reads and sets the time values of the current engine, which are held in its TimeState. While
 * inFixedStep is set, both delta times and time() answer with fixed-step values, so the same
 * calling code works in either kind of step.
 */
#include "engine/core/Time.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
TimeState& T() { return Engine::Current().time(); }
}  // namespace

float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
    // Written as a negation so that NaN, which fails every comparison, is rejected too.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        Debug::LogError("The fixed step must be a positive number of seconds");
        return;
    }
    T().fixedDeltaTime = seconds;
}
double Time::time() { return T().inFixedStep ? T().fixedTime : T().time; }
double Time::unscaledTime() { return T().unscaledTime; }
double Time::fixedTime() { return T().fixedTime; }
double Time::realtimeSinceStartup() {
    Engine& e = Engine::Current();
    // Asks the clock at each call instead of reading a stored value.
    return e.clock().Now() - e.time().startClock;
}
float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) {
    // Zero is accepted here, unlike for the fixed step.
    if (!(scale >= 0.0f) || !std::isfinite(scale)) {
        Debug::LogError("The time scale must be a finite number of at least 0");
        return;
    }
    T().timeScale = scale;
}
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
std::int64_t Time::frameCount() { return T().frameCount; }

}  // namespace engine
