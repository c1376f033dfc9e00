#pragma once

#include <vector>

#include "engine/math/Vector3.h"

// How far along the course a rider is, measured against the control point ahead of it
// and the one after that. Distances are straight (3D) and rounded to 0.1 m, so that the
// jitter of a standing bike does not read as movement.

// The distance in metres from `from` to `to`, rounded to one decimal, ties to even.
double RoundedDistance(engine::Vector3 from, engine::Vector3 to);

// Whether a control point follows `index`.
bool HasPointAfter(const std::vector<engine::Vector3>& points, int index);

// The rounded distances from `position` to point `index` and, when one follows, to the
// next point (`toSecond` is left as it was at the last point). A bad index changes nothing.
void MeasureCheckpoints(const std::vector<engine::Vector3>& points, engine::Vector3 position, int index,
                        double& toFirst, double& toSecond);

// The control point a rider starts counting from: the nearest of the course's first few
// points. A course may begin with points behind the start line, and the count only moves
// on past a point the rider rides by, so it cannot start at the very first point.
int StartingCheckpoint(const std::vector<engine::Vector3>& points, engine::Vector3 position);

// The course's control points in world space, read into `cache` while it is empty.
const std::vector<engine::Vector3>& CourseControlPoints(std::vector<engine::Vector3>& cache);
