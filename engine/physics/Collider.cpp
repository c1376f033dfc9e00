/*
 * Checks and stores collider settings, and builds Bullet shapes from them. A setter that accepts a
 * value ends in ShapeChanged, which tells the physics world only while the collider is registered;
 * otherwise the value just waits in its field. Enabling adds the collider to the world, while
 * disabling, component destruction and the destructor remove it. registered_ and world_ are only
 * read here, as guards for those calls. CreateShape works from the unscaled fields and the scale
 * it is given, and hands back the centre unscaled.
 */
#include "engine/physics/Collider.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletInternal.h"
#include "engine/physics/Mesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Ignores sign, so mirrored scales count by size: (1, -3, 2) gives 3.
float MaxAbs(Vector3 s) { return Mathf::Max(std::fabs(s.x), Mathf::Max(std::fabs(s.y), std::fabs(s.z))); }

// NaN and infinity fail the isfinite test. Setters call this before they store anything, so a
// throw leaves the collider as it was.
void RequirePositive(float value, const char* what) {
    if (!(std::isfinite(value) && value > 0.0f))
        throw std::invalid_argument(std::string(what) + " must be a finite number above 0");
}

// A triangle mesh shape that owns a copy of its geometry (Bullet only references it).
struct MeshGeometry {
    // The array below holds raw pointers into these two vectors, so neither may be resized once
    // the constructor has run.
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;
    MeshGeometry(const Mesh& mesh, Vector3 scale) {
        // Scale is baked into the copied vertices, so a different scale needs a new shape.
        vertices.reserve(mesh.vertices().size() * 3);
        for (Vector3 v : mesh.vertices()) {
            vertices.push_back(v.x * scale.x);
            vertices.push_back(v.y * scale.y);
            vertices.push_back(v.z * scale.z);
        }
        indices = mesh.triangles();
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(indices.size() / 3);
        // Points at the member copy, not at the mesh, which may therefore change or go away later.
        // The strides step over three tightly packed values, and PHY_FLOAT holds only while
        // btScalar is float.
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = static_cast<int>(mesh.vertices().size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
        part.m_vertexStride = 3 * sizeof(btScalar);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        array.addIndexedMesh(part, PHY_INTEGER);
    }
};

// The order of the bases matters: MeshGeometry is built first, because Bullet's constructor reads
// the array at once to build its bounding volume tree, and it is destroyed last.
class OwningMeshShape : private MeshGeometry, public btBvhTriangleMeshShape {
public:
    OwningMeshShape(const Mesh& mesh, Vector3 scale)
        : MeshGeometry(mesh, scale), btBvhTriangleMeshShape(&array, true, true) {}
};

}  // namespace

Collider::~Collider() {
    if (registered_ && world_) world_->RemoveCollider(*this);
}

void Collider::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // Stored before the refresh because IsEnabledSelf reports this field.
    enabled_ = value;
    RefreshEnabledState();
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    ShapeChanged();
}

// Starts at the collider's own object and climbs through the parents, so the nearest body wins.
Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

void Collider::ShapeChanged() {
    if (registered_ && world_) world_->ColliderChanged(*this);
}

void Collider::OnComponentAwake() {}

void Collider::OnComponentEnabled() { PhysicsWorld::Get().AddCollider(*this); }

void Collider::OnComponentDisabled() {
    if (registered_ && world_) world_->RemoveCollider(*this);
}

void Collider::OnComponentDestroyed() {
    if (registered_ && world_) world_->RemoveCollider(*this);
}

void BoxCollider::SetCenter(Vector3 center) {
    if (!center.IsFinite())
        return Debug::LogError("Refused a non-finite box collider centre on '" + name() + "'");
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 size) {
    // All three edges are checked before size_ changes, so a bad z cannot leave a half-updated
    // size.
    RequirePositive(size.x, "A box collider's size");
    RequirePositive(size.y, "A box collider's size");
    RequirePositive(size.z, "A box collider's size");
    size_ = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vector3 scale, Vector3& centre) const {
    centre = center_;
    // Bullet takes half extents. Size (1, 1, 1) at scale (2, -1, 0.2) gives (1, 0.5, 0.1), and the
    // margin below becomes 0.02; the 0.04 cap applies once the smallest half extent reaches 0.2.
    Vector3 half(std::fabs(size_.x * scale.x) / 2, std::fabs(size_.y * scale.y) / 2,
                 std::fabs(size_.z * scale.z) / 2);
    auto shape = std::make_unique<btBoxShape>(bullet::ToBt(half));
    // Bullet keeps a margin inside boxes; keep it small against small boxes.
    shape->setMargin(Mathf::Min(0.04f, Mathf::Min(half.x, Mathf::Min(half.y, half.z)) * 0.2f));
    return shape;
}

void SphereCollider::SetCenter(Vector3 center) {
    if (!center.IsFinite())
        return Debug::LogError("Refused a non-finite sphere collider centre on '" + name() + "'");
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    RequirePositive(radius, "A sphere collider's radius");
    radius_ = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vector3 scale, Vector3& centre) const {
    centre = center_;
    // A sphere cannot stretch, so the largest axis scale sets the radius: 0.5 at scale (1, -3, 2)
    // becomes 1.5.
    return std::make_unique<btSphereShape>(radius_ * MaxAbs(scale));
}

void CapsuleCollider::SetCenter(Vector3 center) {
    if (!center.IsFinite())
        return Debug::LogError("Refused a non-finite capsule collider centre on '" + name() + "'");
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    RequirePositive(radius, "A capsule collider's radius");
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    RequirePositive(height, "A capsule collider's height");
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    // A refused direction is logged and the old one kept, whereas a bad radius or height throws.
    if (direction < 0 || direction > 2) return Debug::LogError("A capsule's direction is 0, 1 or 2");
    direction_ = direction;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vector3 scale, Vector3& centre) const {
    centre = center_;
    float axisScale = std::fabs(direction_ == 0 ? scale.x : (direction_ == 1 ? scale.y : scale.z));
    // The thickness follows the larger of the two scales across the axis, as the cross-section
    // must stay round.
    float radialScale = direction_ == 0   ? Mathf::Max(std::fabs(scale.y), std::fabs(scale.z))
                        : direction_ == 1 ? Mathf::Max(std::fabs(scale.x), std::fabs(scale.z))
                                          : Mathf::Max(std::fabs(scale.x), std::fabs(scale.y));
    float r = radius_ * radialScale;
    // Bullet's capsule height leaves out the caps, so both radii come off. Height 2 and radius 0.5
    // give a cylinder of 1 at scale 1; with a radial scale of 3 the result would be -1, and the
    // clamp leaves a sphere of radius 1.5.
    float cylinder = Mathf::Max(0.0f, height_ * axisScale - 2.0f * r);
    if (direction_ == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (direction_ == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

// A null mesh is accepted and clears the shape; a mesh that fails validation leaves the previous
// one in place.
void MeshCollider::SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
    if (mesh) {
        std::string problem = mesh->Validate();
        if (!problem.empty()) {
            Debug::LogError("Refused the mesh of mesh collider '" + name() + "': " + problem);
            return;
        }
    }
    mesh_ = std::move(mesh);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(Vector3 scale, Vector3& centre) const {
    centre = Vector3::zero();
    // Null tells the caller that there is no shape to add; an empty mesh passes Validate and ends
    // up here.
    if (!mesh_ || mesh_->triangleCount() == 0) return nullptr;
    return std::make_unique<OwningMeshShape>(*mesh_, scale);
}

// Returns the first problem found, or an empty string for a usable mesh. The index check keeps
// Bullet from reading outside the vertex copy: with 4 vertices, only 0 to 3 pass.
std::string Mesh::Validate() const {
    if (triangles_.size() % 3 != 0) return "the triangle list is not a multiple of three";
    for (int i : triangles_)
        if (i < 0 || i >= static_cast<int>(vertices_.size())) return "a triangle refers to a missing vertex";
    for (Vector3 v : vertices_)
        if (!v.IsFinite()) return "a vertex is not finite";
    return {};
}

}  // namespace engine
