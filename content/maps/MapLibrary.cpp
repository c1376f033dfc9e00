/*
 * Takes a scene name to finished geometry: loads the design's text, parses it, finds its map's
 * start points and builds. The first step to fail ends the work with its reasons in `errors` and
 * `geometry` left null, so the pointer tells success from failure.
 */
#include "content/maps/MapLibrary.h"

#include "engine/resources/Resources.h"
#include "game/core/config/AssetLoader.h"
#include "game/core/config/PresentationAssets.h"

namespace content::maps {

const std::vector<std::string>& MapSceneNames() {
    static const std::vector<std::string> names = {"Map_0", "Map_1", "Map_2",         "Map_3",
                                                   "Map_4", "Map_5", "Map_0_Tutorial"};
    return names;
}

BuiltMap BuildMap(const std::string& sceneName) {
    BuiltMap built;
    const std::string file = "Maps/" + sceneName;
    auto text = engine::Resources::LoadText(file);
    if (!text) {
        built.errors.push_back(file + ": missing");
        return built;
    }
    auto design = ParseMapDesign(*text, file, built.errors);
    if (!design) return built;
    // The name inside the design must match the one asked for, so a design copied to another file
    // name without being edited is refused.
    if (design->sceneName != sceneName) {
        built.errors.push_back(file + ": its sceneName is '" + design->sceneName + "'");
        return built;
    }
    auto maps = AssetLoader::Load<MapDataSO>("Tuning/MapData");
    const MapData* map = maps->GetMap(design->mapId);
    if (!map) {
        built.errors.push_back(file + ": no map " + std::to_string(design->mapId) + " in Tuning/MapData");
        return built;
    }
    built.geometry = BuildMapGeometry(*design, *map, built.errors);
    return built;
}

}  // namespace content::maps
