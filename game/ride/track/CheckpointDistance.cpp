/*
 * Turns a position and the course's control points into rounded distances and a starting index;
 * the caller owns the point list and the distances, and nothing is stored here.
 */
#include "game/ride/track/CheckpointDistance.h"

#include <algorithm>
#include <cmath>

#include "engine/geometry/Spline.h"
#include "game/ride/track/CurrentSpline.h"
#include "game/ride/track/GameController.h"

double RoundedDistance(engine::Vector3 from, engine::Vector3 to) {
    // 12.34 becomes 123.4, then 123 and 12.3; the tie 12.25 becomes 122.5, then the even 122 and
    // 12.2.
    const double d = engine::Vector3::Distance(from, to);
    // The default rounding mode rounds halves to the even neighbour.
    return std::nearbyint(d * 10.0) / 10.0;
}

bool HasPointAfter(const std::vector<engine::Vector3>& points, int index) {
    // Adds 1 to the index because size() - 1 would wrap to a huge number for an empty list.
    return index >= 0 && static_cast<std::size_t>(index) + 1 < points.size();
}

void MeasureCheckpoints(const std::vector<engine::Vector3>& points, engine::Vector3 position, int index,
                        double& toFirst, double& toSecond) {
    if (index < 0 || static_cast<std::size_t>(index) >= points.size()) return;
    toFirst = RoundedDistance(position, points[static_cast<std::size_t>(index)]);
    if (HasPointAfter(points, index))
        toSecond = RoundedDistance(position, points[static_cast<std::size_t>(index) + 1]);
}

int StartingCheckpoint(const std::vector<engine::Vector3>& points, engine::Vector3 position) {
    // The search gives -1 for an empty list; max turns that into 0, so a caller still has to check
    // the index against the list.
    return std::max(0, NearestControlPoint(points, position, 0, GameController::kRespawnLookAhead));
}

const std::vector<engine::Vector3>& CourseControlPoints(std::vector<engine::Vector3>& cache) {
    // Without a spline the cache stays empty, and the next call tries again.
    if (cache.empty()) {
        const CurrentSpline* current = CurrentSpline::Instance.Get();
        if (const engine::Spline* spline = current ? current->spline.Get() : nullptr)
            cache = spline->WorldControlPoints();
    }
    return cache;
}
