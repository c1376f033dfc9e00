#pragma once

// The JSON form of the engine's value types inside designer assets: vectors as
// {"x":..,"y":..,"z":..}, colours as {"r":..,"g":..,"b":..,"a":..} (a missing key keeps the
// type's default: alpha 1).

#include "engine/json/JsonFields.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
ENGINE_JSON_FIELDS(Vector2, x, y)
ENGINE_JSON_FIELDS(Vector3, x, y, z)
ENGINE_JSON_FIELDS(Color, r, g, b, a)
}  // namespace engine
