#pragma once

#include <cstdint>

namespace engine {

// The engine's seeded random source: runs with the same seed draw the same numbers.
class Random {
public:
    // In [0, 1], both ends included.
    static float value();
    // Floats: [min, max], both ends included. Ints: [min, max), max excluded (min when equal).
    static float Range(float min, float max);
    static int Range(int min, int max);
    static void InitState(std::uint32_t seed);
};

}  // namespace engine
