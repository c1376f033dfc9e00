#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/geometry/Spline.h"

// The course's spline, on the map's spline object. The latest one created is the course.
class CurrentSpline : public engine::Behaviour {
public:
    static engine::Handle<CurrentSpline> Instance;

    engine::Handle<engine::Spline> spline;

    void Awake() override;
};
