#pragma once

#include <cmath>

#include "engine/math/Vector3.h"

// The bike test course ("BikeTest"): separate pads for the figures the bike is tuned to,
// each with its start. Every pad runs along +z; the bike starts facing +z.
namespace content::bike_test {

// A pad's ground rectangle and the lowest ground on it.
struct Pad {
    const char* name;
    float x0, x1, z0, z1;
    float lowestY;
    // Where a bike starts, its wheels just above the ground.
    engine::Vector3 start;
    bool Contains(engine::Vector3 p) const { return p.x >= x0 && p.x <= x1 && p.z >= z0 && p.z <= z1; }
};

// The pivot of a resting bike is this far above the ground; starts add a little.
inline constexpr float kStartHeight = 1.0f;

// A level run 1250 m long (road 20 m wide, ground to its left, a dirt patch to its
// right) with a strip of gravel across it near the end.
inline constexpr Pad kLevel{"level run", -30.0f, 30.0f, 0.0f, 1250.0f, 0.0f, {0.0f, kStartHeight, 5.0f}};
inline constexpr float kGravelZ0 = 1150.0f;
inline constexpr float kGravelZ1 = 1180.0f;
inline constexpr float kDirtZ0 = 100.0f;
inline constexpr float kDirtZ1 = 200.0f;

// A slope of -4 degrees, 800 m long, after 20 m of level top; a level run-out after it.
inline constexpr float kSlopeDegrees = 4.0f;
inline constexpr float kSlopeTopZ = 20.0f;
inline constexpr float kSlopeEndZ = 820.0f;
inline const float kSlopeTopY = (kSlopeEndZ - kSlopeTopZ) * std::tan(kSlopeDegrees * 3.14159265f / 180.0f);
inline const Pad kSlope{
    "slope", 90.0f, 110.0f, 0.0f, 900.0f, 0.0f, {100.0f, kSlopeTopY + kStartHeight, 5.0f}};

// A level pad 200 m square for circles.
inline constexpr Pad kCirclePad{
    "circle pad", -250.0f, -50.0f, 0.0f, 200.0f, 0.0f, {-150.0f, kStartHeight, 60.0f}};

// A kicker: 150 m of level run-up, a 20-degree ramp to a lip 1.5 m high, a 2 m deck, then
// a landing of -15 degrees 30 m long down to a level run-out of some 250 m.
inline constexpr float kKickerDegrees = 20.0f;
inline constexpr float kKickerStartZ = 150.0f;
inline constexpr float kLipHeight = 1.5f;
inline const float kLipZ = kKickerStartZ + kLipHeight / std::tan(kKickerDegrees * 3.14159265f / 180.0f);
inline const float kLandingTopZ = kLipZ + 2.0f;
inline constexpr float kLandingDegrees = 15.0f;
inline constexpr float kLandingLength = 30.0f;
inline const float kLandingEndZ = kLandingTopZ + kLandingLength;
inline const float kRunOutY = kLipHeight - kLandingLength * std::tan(kLandingDegrees * 3.14159265f / 180.0f);
inline const Pad kKicker{"kicker", 240.0f, 260.0f, 0.0f, 450.0f, kRunOutY, {250.0f, kStartHeight, 5.0f}};

}  // namespace content::bike_test
