/*
 * Logs a warning only when its key is new to the engine's set, and does nothing without an engine.
 */
#include "engine/render/Assets.h"

#include "engine/core/Log.h"

namespace engine {

void Assets::WarnOnce(const std::string& key, std::string_view message) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    if (engine->GetSystem<Assets>().warned_.insert(key).second) Debug::LogWarning(message);
}

}  // namespace engine
