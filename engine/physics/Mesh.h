#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

// Triangle geometry: vertices and a list of vertex indices, three per triangle. A
// triangle's front face is the side from which its vertices run clockwise; rays and
// contacts only meet front faces of a mesh collider.
class Mesh {
public:
    Mesh() = default;
    Mesh(std::vector<Vector3> vertices, std::vector<int> triangles)
        : vertices_(std::move(vertices)), triangles_(std::move(triangles)) {}

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    void SetVertices(std::vector<Vector3> vertices) { vertices_ = std::move(vertices); }
    void SetTriangles(std::vector<int> triangles) { triangles_ = std::move(triangles); }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }
    // An empty string when the mesh is usable; otherwise what is wrong with it.
    std::string Validate() const;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
};

// Holds the mesh an object shows (and that the road search reads).
class MeshFilter : public Component {
public:
    const std::shared_ptr<const Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

private:
    std::shared_ptr<const Mesh> mesh_;
};

}  // namespace engine
