/*
 * Generates box, cylinder and capsule meshes centred on the origin. Each shape adds its vertices
 * to a ConvexBuilder, joins them by index into triangles and quads, and calls Build last. The
 * builder corrects the winding itself, so the shape code need not list corners in a particular
 * direction. This works only for convex shapes that contain the origin.
 */
#include "engine/render/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Builds a convex shape around the origin: each triangle is turned so that its front
// (clockwise seen from outside) faces away from the centre.
class ConvexBuilder {
public:
    // Returns the new vertex's index, which faces use to share corners.
    int Add(Vector3 v) {
        vertices_.push_back(v);
        return static_cast<int>(vertices_.size()) - 1;
    }
    void Triangle(int a, int b, int c) {
        const Vector3 pa = vertices_[a], pb = vertices_[b], pc = vertices_[c];
        // The centroid, seen from the origin, serves as the outward direction. A face normal
        // pointing against it means the triangle is wound inwards, and swapping two corners
        // reverses it.
        const Vector3 outward = (pa + pb + pc) / 3.0f;
        if (Vector3::Dot(Vector3::Cross(pb - pa, pc - pa), outward) < 0.0f) std::swap(b, c);
        triangles_.insert(triangles_.end(), {a, b, c});
    }
    // Corners must follow the outline, in either direction, because the quad is split along the
    // diagonal from a to c.
    void Quad(int a, int b, int c, int d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Moves the lists out, so a builder makes one mesh.
    std::shared_ptr<const Mesh> Build() {
        return std::make_shared<const Mesh>(std::move(vertices_), std::move(triangles_));
    }

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
};

}  // namespace

std::shared_ptr<const Mesh> PrimitiveMesh::Box(Vector3 size) {
    ConvexBuilder b;
    const Vector3 h = size * 0.5f;
    int c[8];
    // Each bit of the index picks the side on one axis: 5 is binary 101, giving +x, -y, +z.
    // Corners 0, 1, 3, 2 therefore go round a face, while 0, 1, 2, 3 would cross it.
    for (int i = 0; i < 8; ++i)
        c[i] = b.Add({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    b.Quad(c[0], c[1], c[3], c[2]);  // -z
    b.Quad(c[4], c[5], c[7], c[6]);  // +z
    b.Quad(c[0], c[1], c[5], c[4]);  // -y
    b.Quad(c[2], c[3], c[7], c[6]);  // +y
    b.Quad(c[0], c[2], c[6], c[4]);  // -x
    b.Quad(c[1], c[3], c[7], c[5]);  // +x
    return b.Build();
}

std::shared_ptr<const Mesh> PrimitiveMesh::CylinderX(float radius, float width, int segments) {
    // Fewer than three segments would enclose no volume.
    segments = std::max(segments, 3);
    ConvexBuilder b;
    const float half = width * 0.5f;
    const int left = b.Add({-half, 0.0f, 0.0f});
    const int right = b.Add({half, 0.0f, 0.0f});
    std::vector<int> l(segments), r(segments);
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        l[i] = b.Add({-half, radius * std::cos(a), radius * std::sin(a)});
        r[i] = b.Add({half, radius * std::cos(a), radius * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i) {
        // Wraps to 0 after the last segment to close the ring. Each step adds two cap triangles
        // and a side quad, so 8 segments make 32 triangles on 18 vertices.
        const int j = (i + 1) % segments;
        b.Triangle(left, l[i], l[j]);
        b.Triangle(right, r[i], r[j]);
        b.Quad(l[i], l[j], r[j], r[i]);
    }
    return b.Build();
}

std::shared_ptr<const Mesh> PrimitiveMesh::Capsule(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const int rings = std::max(segments / 4, 2);
    // Half the length between the two half-spheres: height 2 and radius 0.5 give 0.5. A height
    // below twice the radius gives 0, so the result is a sphere of that radius, taller than asked.
    const float straight = std::max(height - 2.0f * radius, 0.0f) * 0.5f;
    ConvexBuilder b;
    // Rings from the bottom pole to the top one; each half-sphere's equator is repeated at
    // the straight part's ends.
    std::vector<std::vector<int>> ring;
    const int bottom = b.Add({0.0f, -straight - radius, 0.0f});
    const int top = b.Add({0.0f, straight + radius, 0.0f});
    for (int half = 0; half < 2; ++half) {
        for (int k = 1; k <= rings; ++k) {
            // Runs from pole to equator in the lower half and back in the upper one. With 4 rings
            // t goes 0.25, 0.5, 0.75, 1, then 1, 0.75, 0.5, 0.25, which keeps the rows in order of
            // height for the stitching below. The value 0 is left out because the poles are single
            // vertices.
            const float t = static_cast<float>(half == 0 ? k : rings - k + 1) / static_cast<float>(rings);
            const float phi = t * Mathf::PI * 0.5f;
            // At the equator the cosine is 0, so the row sits at the end of the straight part with
            // the full radius.
            const float y = (half == 0 ? -1.0f : 1.0f) * (straight + radius * std::cos(phi));
            const float rr = radius * std::sin(phi);
            std::vector<int> row(segments);
            for (int i = 0; i < segments; ++i) {
                const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
                row[i] = b.Add({rr * std::cos(a), y, rr * std::sin(a)});
            }
            ring.push_back(std::move(row));
        }
    }
    for (int i = 0; i < segments; ++i) {
        const int j = (i + 1) % segments;
        b.Triangle(bottom, ring.front()[i], ring.front()[j]);
        b.Triangle(top, ring.back()[i], ring.back()[j]);
        // Joins each row to the next one up; the pair of equator rows in the middle forms the
        // straight wall.
        for (std::size_t k = 0; k + 1 < ring.size(); ++k)
            b.Quad(ring[k][i], ring[k][j], ring[k + 1][j], ring[k + 1][i]);
    }
    return b.Build();
}

}  // namespace engine
