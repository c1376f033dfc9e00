#pragma once

#include <array>

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace engine::gl {

// A 4x4 matrix in the column order the graphics card reads.
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }
    const float* data() const { return m.data(); }
};

// An object's local space to the world, hierarchy scale included (the images of the axes
// and the origin under Transform::TransformPoint).
Mat4 ModelMatrix(const Transform& t);
// The world to a camera's view space (x right, y up, z forward along its look).
Mat4 ViewMatrix(const Transform& camera);
// View space to clip space, laid out so that a point lands where Camera::WorldToScreenPoint
// puts it: z forward is depth.
Mat4 PerspectiveMatrix(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);
Mat4 OrthographicMatrix(float halfHeight, float aspect, float nearPlane, float farPlane);
// Screen pixels from the bottom left to clip space.
Mat4 PixelMatrix(float width, float height);
// The inverse transpose of the upper 3x3 (for normals), as a 3x3 in column order; the
// identity when the matrix cannot be inverted.
std::array<float, 9> NormalMatrix(const Mat4& model);

}  // namespace engine::gl
