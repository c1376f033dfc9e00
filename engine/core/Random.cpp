/*
 * Draws from the current engine's generator, so every draw advances the one sequence that
 * InitState restarts.
 */
#include "engine/core/Random.h"

#include <random>

#include "engine/core/Engine.h"

namespace engine {

namespace {
std::mt19937& R() { return Engine::Current().random(); }
}  // namespace

float Random::value() {
    // 24 random bits spread over [0, 1] with both ends reachable.
    std::uint32_t bits = R()() >> 8;
    // Bits of 0 give 0, and the largest, 16777215, gives exactly 1.
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
    // Reversed bounds also give min, without a draw; Range(0, 3) draws 0, 1 or 2.
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(R());
}

void Random::InitState(std::uint32_t seed) { R().seed(seed); }

}  // namespace engine
