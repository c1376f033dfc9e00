#pragma once

#include <memory>
#include <vector>

#include "engine/physics/Mesh.h"

namespace content {

// One corner of a course profile: the height at a distance along the course.
struct ProfilePoint {
    float z;
    float y;
};

// A strip of ground from x0 to x1 across, following a height profile along +z (heights
// straight between the profile's points), in cells of at most `cell` metres. Its faces
// point up.
std::shared_ptr<engine::Mesh> ProfileStrip(float x0, float x1, const std::vector<ProfilePoint>& profile,
                                           float cell = 2.0f);

}  // namespace content
