/*
 * Keeps the one routine host in a slot shared by creation, lookup, Awake and OnDestroy, which a
 * static reset empties.
 */
#include "game/core/util/CoroutineManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"

namespace {

engine::Handle<CoroutineManager>& Host() {
    static engine::Handle<CoroutineManager> host;
    return host;
}

const bool registered = engine::RegisterStaticReset([] { Host().Reset(); });

}  // namespace

CoroutineManager& CoroutineManager::Instance() {
    if (CoroutineManager* live = Host().Get()) return *live;
    engine::GameObject& go = engine::GameObject::Create("CoroutineManager");
    CoroutineManager* host = go.AddComponent<CoroutineManager>();
    Host() = host;
    engine::DontDestroyOnLoad(&go);
    return *host;
}

CoroutineManager* CoroutineManager::instance() { return Host().Get(); }

void CoroutineManager::Awake() {
    (void)registered;
    // Fills only an empty slot, so a second component does not displace the live host.
    if (!Host()) Host() = this;
}

void CoroutineManager::OnDestroy() {
    // A duplicate being destroyed must not empty the slot of the live host.
    if (Host().Get() == this) Host().Reset();
}
