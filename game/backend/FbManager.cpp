#include "game/backend/FbManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "game/backend/LocalMirror.h"

namespace QEL::Firebase {

std::optional<EnterChampionshipResult> FbManager::enterChampionshipResult;

namespace {
engine::Handle<FbManager> instance;

[[maybe_unused]] const bool registered = engine::RegisterStaticReset([] {
    instance.Reset();
    FbManager::enterChampionshipResult.reset();
});
}  // namespace

FbManager& FbManager::Instance() {
    if (FbManager* existing = instance.Get()) return *existing;
    auto& object = engine::GameObject::Create("FbManager");
    engine::DontDestroyOnLoad(&object);
    FbManager* created = object.AddComponent<FbManager>();
    instance = created;
    return *created;
}

void FbManager::Awake() {
    // First thing the client object does: the mirror listens before anything else can.
    mirror_ = LocalMirror::Subscribe();
}

void FbManager::OnDestroy() { mirror_.Clear(); }

}  // namespace QEL::Firebase
