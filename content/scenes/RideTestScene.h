#pragma once

#include <string>

namespace content {

// "RideTest": a generated map to try the bike on, outside the game's scene flow. The own
// bike stands at the map's start, racing at once; the test panel (auto-ride toggle,
// accelerate, brake, steering, trick and slide buttons, the brake measurement's text)
// drives it; the number keys 1 to 7 put it on the course's seven test starts, each with
// its marker; two parts presets: 0 the stock parts, 1 the jump event's fixed bike.
void RegisterRideTestScene();

// The map the next load of "RideTest" lays out; "Map_0" unless set.
void SetRideTestMap(std::string sceneName);
const std::string& RideTestMap();

}  // namespace content
