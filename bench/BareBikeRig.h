/*
 * Builds a small physics scene and advances it by hand, one fixed step at a time. The tilted grid
 * and the bikes' start height come from the same slope angle, so the wheels start at the surface.
 * The rig owns the engine and keeps plain pointers to the bodies and the world, which must not be
 * used once the engine is gone. Periodic resets make a long run repeat the same short descent. The
 * two-bike ride rig shares the time step and reset interval.
 */
#pragma once

// The bare bike rig of the physics benchmarks: a rigid body on two of our wheel colliders,
// on a generated slope, reset to the top every 250 steps, and the loop that callgrind counts.
#include <benchmark/benchmark.h>

#include "bench/BenchCollector.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Mesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace bench_rig {

using namespace engine;

constexpr float kDt = 0.02f;
constexpr float kSlopeDeg = 6.0f;
constexpr float kRadius = 0.34f;
constexpr float kSuspension = 0.2f;
// Share of the suspension travel: 0.5 of 0.2 m puts the body 0.1 m higher at the start.
constexpr float kTarget = 0.5f;
constexpr float kMass = 90.0f;
constexpr float kHalfBase = 0.525f;
// Keep this a multiple of 10: RideRig cuts it into ten phases that index ten-entry tables. With
// 255, step 254 / 25 would give phase 10, past their end.
constexpr int kResetEvery = 250;  // steps before a bike is put back at the top

// A 200 m square grid tilted so that down the slope is -z; clockwise faces point up.
struct Ground {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    Ground() {
        const int cells = 40;
        const float size = 200.0f;
        Quaternion tilt = Quaternion::Euler(-kSlopeDeg, 0, 0);
        float step = size / cells;
        for (int i = 0; i <= cells; ++i)
            for (int j = 0; j <= cells; ++j)
                vertices.push_back(tilt * Vector3(-size / 2 + step * j, 0, -size / 2 + step * i));
        for (int i = 0; i < cells; ++i)
            for (int j = 0; j < cells; ++j) {
                // Corners of one cell, with 41 vertices to a row: the first cell has a=0, b=1,
                // c=41, d=42 and gives triangles 0-41-42 and 0-42-1. Swapping two indices would
                // turn a face over.
                int a = i * (cells + 1) + j, b = a + 1, c = a + cells + 1, d = c + 1;
                triangles.insert(triangles.end(), {a, c, d, a, d, b});
            }
    }
};

inline float GroundHeight(float z) { return std::tan(kSlopeDeg * Mathf::Deg2Rad) * z; }

// Bikes stand 3 m apart at z = 40. The height is 4.20 (slope) + 0.10 (suspension) + 0.34 (radius),
// about 4.64 m. Index 33 is the last on the grid, at x = 99.
inline Vector3 StartPosition(int bike) {
    float x = bike * 3.0f;
    return {x, GroundHeight(40.0f) + kSuspension * (1 - kTarget) + kRadius, 40.0f};
}

// ---- our rig -----------------------------------------------------------------------------

struct OurRig {
    std::unique_ptr<Engine> engine;
    std::vector<Rigidbody*> bodies;
    PhysicsWorld* world = nullptr;
    int steps = 0;

    explicit OurRig(int bikes) {
        engine = std::make_unique<Engine>(EngineConfig{}, std::make_shared<TestClock>());
        world = &PhysicsWorld::Get();
        // Built by the first rig and reused by later ones.
        static const Ground ground;
        GameObject& g = GameObject::Create("Ground");
        g.AddComponent<MeshCollider>()->SetSharedMesh(
            std::make_shared<Mesh>(ground.vertices, ground.triangles));
        for (int i = 0; i < bikes; ++i) {
            GameObject& bike = GameObject::Create("Bike");
            // The half turn faces the bike down the slope, and the pitch lays it parallel to the
            // ground.
            bike.transform().SetPositionAndRotation(StartPosition(i), Quaternion::Euler(kSlopeDeg, 180, 0));
            auto* frame = bike.AddComponent<BoxCollider>();
            frame->SetCenter({0, 0.45f, 0});
            frame->SetSize({0.2f, 0.3f, 1.0f});
            for (float z : {kHalfBase, -kHalfBase}) {
                GameObject& o = GameObject::Create(z > 0 ? "coll_front_wheel" : "coll_rear_wheel");
                o.transform().SetParent(&bike.transform(), false);
                o.transform().SetLocalPosition({0, 0, z});
                auto* w = o.AddComponent<WheelCollider>();
                w->SetRadius(kRadius);
                w->SetSuspensionDistance(kSuspension);
                w->SetSuspensionSpring({1850, 300, kTarget});
                w->SetForceAppPointDistance(0.1f);
            }
            auto* rb = bike.AddComponent<Rigidbody>();
            rb->SetMass(kMass);
            rb->SetConstraints(FreezeRotationZ);
            rb->SetCenterOfMass({0, -0.1f, 0});
            rb->SetAngularDrag(7);
            bodies.push_back(rb);
        }
    }
    ~OurRig() {
        // Drops the pointers before the engine that they depend on goes.
        bodies.clear();
        engine.reset();
    }
    void Step() {
        // The count rises first, so call 250 resets and then steps: the first descent has 249
        // steps, later ones 250.
        if (++steps % kResetEvery == 0) {
            for (std::size_t i = 0; i < bodies.size(); ++i) {
                bodies[i]->SetPosition(StartPosition(static_cast<int>(i)));
                bodies[i]->SetRotation(Quaternion::Euler(kSlopeDeg, 180, 0));
                bodies[i]->SetVelocity(Vector3::zero());
                bodies[i]->SetAngularVelocity(Vector3::zero());
            }
        }
        // Steps the world directly, leaving the engine's frame work out of the measurement.
        world->OnFixedStep(kDt);
    }
    // Needs at least one bike, as does Describe.
    float Speed() const { return bodies[0]->velocity().magnitude(); }
    void Describe() const {
        std::printf("ours: pos %s euler %s\n", bodies[0]->position().ToString().c_str(),
                    bodies[0]->rotation().eulerAngles().ToString().c_str());
    }
};


template <class Rig>
__attribute__((noinline)) void StepLoop(Rig& rig, int steps) {
    for (int i = 0; i < steps; ++i) rig.Step();
}

}  // namespace bench_rig
