#pragma once

namespace content {

// Registers every scene recipe of the game with the scene manager.
void RegisterScenes();

}  // namespace content
