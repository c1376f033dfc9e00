#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/geometry/NearestPointIndex.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

// On each bike: how far the bike is from the road, across (a bike high above the road
// over a jump is on it), and how far along the course it has come.
class BikePathController : public engine::Behaviour {
public:
    engine::Handle<engine::Transform> bikeTransform;
    // Seconds of real time after the start before the distance counts (set in the scene).
    float startDelay = 1.0f;
    // The last result.
    float distance = 0.0f;
    bool canCalculate = false;
    bool initialized = false;
    // The road's data, built on the first query: its vertices and triangles, the k-d tree
    // over the vertices and the vertex-to-triangle index (`kd()` and `vt()` of the search).
    engine::MeshPointSearch road;
    // Scratch values of the last search, in the road's space and in the world.
    engine::Vector3 localPosition;
    engine::Vector3 closestPoint;

    // The index of the last control point this bike has passed, kept by the respawn so that
    // a bike put back never skips ahead (or falls behind) where the course passes near
    // itself; -1 before the first.
    int passedPoint = -1;

    void Start() override;
    // Moves passedPoint on as the bike comes by the control points.
    void Update() override;

    // Metres from the bike to the road, across; 0 without a road or before startDelay.
    float GetDistance();

private:
    void Initialize();
    std::vector<engine::Vector3> splinePoints_;
};
