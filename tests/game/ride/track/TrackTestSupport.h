#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/geometry/Spline.h"
#include "game/ride/track/BikePath.h"
#include "game/ride/track/CurrentSpline.h"
#include "game/ride/track/GameController.h"
#include "tests/game/ride/RideTestSupport.h"

namespace track_test {

// A ride test with a course: a spline through given points and a race hub.
class TrackTest : public ride_test::RideTest {
protected:
    engine::Spline& Course(std::vector<engine::Vector3> points) {
        engine::GameObject& g = engine::GameObject::Create("Spline");
        auto* spline = g.AddComponent<engine::Spline>();
        spline->SetLocalControlPoints(std::move(points));
        g.AddComponent<CurrentSpline>();
        return *spline;
    }

    GameController& Controller() {
        engine::GameObject& g = engine::GameObject::Create("GameController");
        return *g.AddComponent<GameController>();
    }

    // The road search's mesh, without a collider.
    BikePath& Path(std::shared_ptr<engine::Mesh> mesh) {
        engine::GameObject& g = engine::GameObject::Create("BikePath");
        g.AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
        return *g.AddComponent<BikePath>();
    }
};

}  // namespace track_test
