/*
 * Builds the matrices that take a point from local space through world and view space to clip
 * space, and those for screen pixels and normals. Vectors are columns, so a chain reads projection
 * * view * model and the translation sits in column 3. View space has z growing ahead of the
 * camera, and both projections count on that.
 */
#include "engine/render/gl/GlMath.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace engine::gl {

Mat4 ModelMatrix(const Transform& t) {
    const Vector3 o = t.TransformPoint(Vector3::zero());
    // Taking the origin's image away leaves rotation and scale alone: with the origin at (5, 0, 0)
    // and right landing on (7, 0, 0), column 0 is (2, 0, 0).
    const Vector3 axes[3] = {t.TransformPoint(Vector3::right()) - o, t.TransformPoint(Vector3::up()) - o,
                             t.TransformPoint(Vector3::forward()) - o};
    Mat4 out;
    for (int c = 0; c < 3; ++c) {
        out.at(0, c) = axes[c].x;
        out.at(1, c) = axes[c].y;
        out.at(2, c) = axes[c].z;
    }
    out.at(0, 3) = o.x;
    out.at(1, 3) = o.y;
    out.at(2, 3) = o.z;
    return out;
}

Mat4 ViewMatrix(const Transform& camera) {
    const Quaternion inverse = Quaternion::Inverse(camera.rotation());
    const Vector3 axes[3] = {inverse * Vector3::right(), inverse * Vector3::up(),
                             inverse * Vector3::forward()};
    const Vector3 p = camera.position();
    Mat4 out;
    for (int c = 0; c < 3; ++c) {
        out.at(0, c) = axes[c].x;
        out.at(1, c) = axes[c].y;
        out.at(2, c) = axes[c].z;
    }
    // The offset must be turned as well, so that the camera's own position lands on the view's
    // origin.
    const Vector3 moved = inverse * (Vector3::zero() - p);
    out.at(0, 3) = moved.x;
    out.at(1, 3) = moved.y;
    out.at(2, 3) = moved.z;
    return out;
}

Mat4 PerspectiveMatrix(float fov, float aspect, float n, float f) {
    const float t = std::tan(fov * 0.5f * Mathf::Deg2Rad);
    Mat4 out;
    out.m.fill(0.0f);
    out.at(0, 0) = 1.0f / (t * aspect);
    out.at(1, 1) = 1.0f / t;
    // Row 3 makes w equal to z, and dividing by it gives depth -1 at the near plane and 1 at the
    // far one. With n = 1 and f = 3 the row is 2z - 3: -1/1 at z = 1, 3/3 at z = 3. The planes
    // must differ.
    out.at(2, 2) = (f + n) / (f - n);
    out.at(2, 3) = -2.0f * f * n / (f - n);
    out.at(3, 2) = 1.0f;
    return out;
}

Mat4 OrthographicMatrix(float halfHeight, float aspect, float n, float f) {
    Mat4 out;
    out.at(0, 0) = 1.0f / (halfHeight * aspect);
    out.at(1, 1) = 1.0f / halfHeight;
    // Here w stays 1 and depth is linear: n = 1 and f = 3 give z - 2.
    out.at(2, 2) = 2.0f / (f - n);
    out.at(2, 3) = -(f + n) / (f - n);
    return out;
}

Mat4 PixelMatrix(float width, float height) {
    Mat4 out;
    out.at(0, 0) = 2.0f / width;
    out.at(1, 1) = 2.0f / height;
    out.at(0, 3) = -1.0f;
    out.at(1, 3) = -1.0f;
    return out;
}

std::array<float, 9> NormalMatrix(const Mat4& a) {
    const float m00 = a.at(0, 0), m01 = a.at(0, 1), m02 = a.at(0, 2);
    const float m10 = a.at(1, 0), m11 = a.at(1, 1), m12 = a.at(1, 2);
    const float m20 = a.at(2, 0), m21 = a.at(2, 1), m22 = a.at(2, 2);
    const float c00 = m11 * m22 - m12 * m21, c01 = m12 * m20 - m10 * m22, c02 = m10 * m21 - m11 * m20;
    const float det = m00 * c00 + m01 * c01 + m02 * c02;
    // A scale of 0 on one axis makes the determinant 0, which must not be divided by.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float inv = 1.0f / det;
    // The inverse's transpose is the cofactor matrix over the determinant (cRC: row R,
    // column C), written column by column.
    const float c10 = m02 * m21 - m01 * m22, c11 = m00 * m22 - m02 * m20, c12 = m01 * m20 - m00 * m21;
    const float c20 = m01 * m12 - m02 * m11, c21 = m02 * m10 - m00 * m12, c22 = m00 * m11 - m01 * m10;
    return {c00 * inv, c10 * inv, c20 * inv, c01 * inv, c11 * inv,
            c21 * inv, c02 * inv, c12 * inv, c22 * inv};
}

}  // namespace engine::gl
