#pragma once

#include <cmath>

namespace ride {

// A speed in m/s as km/h with one decimal, as the hub carries it: 0 below 1 m/s, else the
// tenths taken to the nearest integer with ties to the even one (single precision, in
// the order |v| x 3.6 x 10).
inline float KmhOneDecimal(float metresPerSecond) {
    float v = std::fabs(metresPerSecond);
    if (!(v >= 1.0f)) return 0.0f;
    return std::nearbyint(v * 3.6f * 10.0f) * 0.1f;
}

}  // namespace ride
