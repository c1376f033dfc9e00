/*
 * Makes the object's spline available through a static handle, which Awake sets only after it has
 * looked up the spline.
 */
#include "game/ride/track/CurrentSpline.h"

#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"

engine::Handle<CurrentSpline> CurrentSpline::Instance;

namespace {
const bool registered = engine::RegisterStaticReset([] { CurrentSpline::Instance.Reset(); });
}

void CurrentSpline::Awake() {
    spline = gameObject().GetComponent<engine::Spline>();
    Instance = this;
}
