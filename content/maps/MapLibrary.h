#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/maps/MapGeometry.h"

namespace content::maps {

// The maps the game ships, by scene name, each from its design "Maps/<scene>".
const std::vector<std::string>& MapSceneNames();

struct BuiltMap {
    std::shared_ptr<const MapGeometry> geometry;
    std::vector<std::string> errors;
};

// Reads the design of `sceneName` and the start points of its map ("Tuning/MapData") and
// builds its geometry; errors name the file and the segment.
BuiltMap BuildMap(const std::string& sceneName);

}  // namespace content::maps
