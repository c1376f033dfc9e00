#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/maps/MapDesign.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Mesh.h"

struct MapData;

// The geometry a map's design makes, in world space: the meshes of its surfaces, the
// course's control points and where its start, triggers and finish stand. Pure and
// deterministic: the same design and start points give the same numbers bit for bit.
namespace content::maps {

// One cross-section of the course.
struct CourseRow {
    engine::Vector3 centre;   // on the road surface
    engine::Vector3 forward;  // level, along the course
    engine::Vector3 right;    // level, across it
    float along = 0.0f;       // metres from the start
    int segment = 0;
};

struct TriggerPose {
    engine::Vector3 position;
    engine::Quaternion rotation;
    float along = 0.0f;
};

struct MapGeometry {
    std::vector<CourseRow> rows;
    // The road strip along the whole course (the road search's mesh), and the same strip
    // split by surface for the colliders.
    std::shared_ptr<engine::Mesh> road;
    std::shared_ptr<engine::Mesh> asphalt;
    std::shared_ptr<engine::Mesh> gravel;
    // The off-road ground on both sides; beside dirt stretches it is dirt.
    std::shared_ptr<engine::Mesh> ground;
    std::shared_ptr<engine::Mesh> dirt;
    // Control points on the centre line, a seat's height above the road (where a bike put
    // back on the course stands on its wheels).
    std::vector<engine::Vector3> controlPoints;
    std::vector<engine::Vector3> starts;
    engine::Quaternion startRotation;
    TriggerPose finish;
    std::vector<TriggerPose> jumpTriggers;
    // Each kicker's lip on the road surface, facing along the course.
    std::vector<TriggerPose> lips;
    float length = 0.0f;
    float roadWidth = 0.0f;
};

// How high above the road the control points (and the start points) stand.
inline constexpr float kSeatHeight = 1.0f;
// The start points stand this far into the level start.
inline constexpr float kStartInto = 10.0f;
// A jump trigger stands this far before its lip.
inline constexpr float kJumpTriggerBeforeLip = 3.0f;

// Builds the course from its design and the map's start points; none, with errors naming
// the file and the segment, when it cannot be built (a bend tighter than its shoulders, a
// course that comes back over itself, a start off the road).
std::unique_ptr<MapGeometry> BuildMapGeometry(const MapDesign& design, const MapData& map,
                                              std::vector<std::string>& errors);

}  // namespace content::maps
