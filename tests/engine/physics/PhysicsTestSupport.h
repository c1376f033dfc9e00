#pragma once

#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Mesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineTest.h"

namespace physics_test {

class PhysicsTest : public testing_support::EngineTest {
protected:
    engine::PhysicsWorld& world() { return engine::PhysicsWorld::Get(); }
    // Runs frames until `steps` more physics steps have run.
    void StepPhysics(int steps) {
        std::int64_t target = world().stepCount() + steps;
        engine().RunUntil([&] { return world().stepCount() >= target; }, steps * 4 + 8);
    }
};

// A flat grid (size × size metres, `cells` per side, facing up) tilted by `slopeDeg` about
// x (the far edge higher, so down the slope is -z) and by `sideDeg` about z.
inline std::shared_ptr<engine::Mesh> MakeGround(float size, int cells, float slopeDeg = 0.0f,
                                                float sideDeg = 0.0f) {
    std::vector<engine::Vector3> vertices;
    std::vector<int> triangles;
    engine::Quaternion tilt = engine::Quaternion::Euler(-slopeDeg, 0, sideDeg);
    float step = size / static_cast<float>(cells);
    for (int i = 0; i <= cells; ++i)
        for (int j = 0; j <= cells; ++j)
            vertices.push_back(tilt * engine::Vector3(-size / 2 + step * static_cast<float>(j), 0,
                                                      -size / 2 + step * static_cast<float>(i)));
    for (int i = 0; i < cells; ++i) {
        for (int j = 0; j < cells; ++j) {
            int a = i * (cells + 1) + j, b = a + 1, c = a + cells + 1, d = c + 1;
            // Clockwise seen from above: the front faces up.
            triangles.insert(triangles.end(), {a, c, d, a, d, b});
        }
    }
    return std::make_shared<engine::Mesh>(std::move(vertices), std::move(triangles));
}

inline engine::GameObject& MakeMeshGround(const std::shared_ptr<engine::Mesh>& mesh, int layer = 0) {
    engine::GameObject& g = engine::GameObject::Create("Ground");
    g.SetLayer(layer);
    g.AddComponent<engine::MeshCollider>()->SetSharedMesh(mesh);
    return g;
}

// Records the contact callbacks it gets as "Enter:Other", "Exit:Other"...
struct ContactLog : engine::Behaviour {
    std::vector<std::string> events;
    void OnTriggerEnter(engine::Collider& o) override {
        events.push_back("TriggerEnter:" + o.gameObject().name());
    }
    void OnTriggerExit(engine::Collider& o) override {
        events.push_back("TriggerExit:" + o.gameObject().name());
    }
    void OnTriggerStay(engine::Collider&) override { ++stays; }
    void OnCollisionEnter(const engine::Collision& c) override {
        events.push_back("CollisionEnter:" + c.gameObject->name());
        lastCollision = c;
    }
    void OnCollisionExit(const engine::Collision& c) override {
        events.push_back("CollisionExit:" + c.gameObject->name());
    }
    void OnCollisionStay(const engine::Collision&) override { ++stays; }
    int stays = 0;
    engine::Collision lastCollision;
};

}  // namespace physics_test
