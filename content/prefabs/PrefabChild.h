#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace content {

// A new object under `parent` at a local position, on the bike's layer: the parts of the
// bike and its rider.
engine::Transform& Child(engine::Transform& parent, const char* name, engine::Vector3 local);

}  // namespace content
