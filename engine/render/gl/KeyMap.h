#pragma once

#include <SDL.h>

#include "engine/input/Input.h"

namespace engine::gl {

// The engine's key for an SDL key; None for keys the engine has no name for.
KeyCode KeyFromSdl(SDL_Keycode key);

}  // namespace engine::gl
