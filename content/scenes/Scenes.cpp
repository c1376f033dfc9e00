#include "content/scenes/Scenes.h"

#include "engine/core/SceneManager.h"

namespace content {

void RegisterScenes() {
    // The boot scene. It is empty until the start-up sequence lives in it.
    engine::SceneManager::RegisterScene("Loader_Online", [](engine::Scene&) {});
}

}  // namespace content
