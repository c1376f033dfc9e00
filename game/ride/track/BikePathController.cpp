/*
 * Measures one bike against the course in two independent ways. GetDistance works on demand: it
 * gives 0 until the wait begun in Start is over, and builds its search data on the first query
 * after that. Update runs from the first frame without that wait and moves passedPoint along the
 * control points of the course's spline.
 */
#include "game/ride/track/BikePathController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/ride/track/BikePath.h"
#include "game/ride/track/CurrentSpline.h"
#include "game/ride/track/GameController.h"

namespace {

// Holds a handle instead of a pointer, because the controller may be gone when the wait ends.
engine::Routine EnableAfter(engine::Handle<BikePathController> self, float seconds) {
    co_await engine::WaitForSecondsRealtime{seconds};
    if (auto* c = self.Get()) c->canCalculate = true;
}

}  // namespace

void BikePathController::Start() {
    StartCoroutine(EnableAfter(engine::Handle<BikePathController>(this), startDelay));
}

void BikePathController::Initialize() {
    const BikePath* path = BikePath::instance.Get();
    road = path && path->mesh ? engine::MeshPointSearch(*path->mesh) : engine::MeshPointSearch();
    initialized = true;
}

float BikePathController::GetDistance() {
    BikePath* path = BikePath::instance.Get();
    if (!path || !canCalculate) return 0.0f;
    if (!initialized) Initialize();
    const engine::Transform* bike = bikeTransform.Get();
    if (!bike) bike = &transform();
    const engine::Transform& roadSpace = path->transform();
    const engine::Vector3 position = bike->position();
    // The search runs on the mesh's own coordinates, so the bike's position goes into the road's
    // space and the found point comes back into the world.
    localPosition = roadSpace.InverseTransformPoint(position);
    auto found = road.Closest(localPosition);
    if (!found.found) return distance = 0.0f;
    closestPoint = roadSpace.TransformPoint(found.point);
    // Only the separation across counts.
    closestPoint.y = position.y;
    // For a bike at (0, 10, 0) and a closest road point at (3, 0, 4), the point is lifted to (3,
    // 10, 4) and the distance is 5, not about 11.2.
    distance = engine::Vector3::Distance(position, closestPoint);
    return distance;
}

void BikePathController::Update() {
    // Tried again on each frame until the spline has points; after that the copy is kept.
    if (splinePoints_.empty()) {
        const CurrentSpline* current = CurrentSpline::Instance.Get();
        const engine::Spline* spline = current ? current->spline.Get() : nullptr;
        if (!spline) return;
        splinePoints_ = spline->WorldControlPoints();
        if (splinePoints_.empty()) return;
    }
    const engine::Transform* bike = bikeTransform.Get();
    const engine::Vector3 position = (bike ? *bike : transform()).position();
    // The first time from the whole course (a bike may start anywhere), then only onwards.
    const int last = passedPoint < 0 ? static_cast<int>(splinePoints_.size()) - 1
                                     : passedPoint + GameController::kRespawnLookAhead;
    // The range begins at passedPoint itself, so a bike riding back finds that same point at the
    // lowest and its progress never shrinks.
    const int nearest = NearestControlPoint(splinePoints_, position, passedPoint < 0 ? 0 : passedPoint, last);
    if (nearest > passedPoint) passedPoint = nearest;
}
