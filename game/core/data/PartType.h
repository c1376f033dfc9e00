#pragma once

#include <cstdint>

// The eight kinds of bike part. Written to and read from the backend as their numbers.
enum class PartType : std::int32_t {
    frame = 0,
    wheels = 1,
    fork = 2,
    suspension = 3,
    brakes = 4,
    handlebar = 5,
    cogset = 6,
    crankset = 7,
};
