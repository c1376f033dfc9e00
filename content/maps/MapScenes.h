#pragma once

#include <string>
#include <vector>

#include "content/maps/MapGeometry.h"
#include "content/maps/MapLibrary.h"

namespace engine {
class MeshRenderer;
}

namespace content::maps {

// Registers a scene for every map that builds; a map that does not is left out, its
// errors logged. Returns the errors.
std::vector<std::string> RegisterMapScenes();

// Lays a map's objects into the scene being built: the road and ground colliders, the
// road search's mesh, the spline, the spawn marker, the jump triggers and the finish.
void BuildMapObjects(const MapGeometry& geometry);
// Only the course itself: the colliders, the road search's mesh, the spline and the spawn
// marker, without triggers or finish. Returns the road's renderer (null for a course
// without asphalt).
engine::MeshRenderer* BuildMapSurfaces(const MapGeometry& geometry);

}  // namespace content::maps
