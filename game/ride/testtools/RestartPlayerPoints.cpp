/*
 * Moves the own bike between fixed start points and shows the scenery that belongs to the chosen
 * one. Awake hides the maps; a key press in Update then calls RestartPlayer, which checks the
 * point, switches the maps, places the body and asks the bike for its own restart. One index
 * selects both the start point and its map, so the two lists must be in the same order.
 */
#include "game/ride/testtools/RestartPlayerPoints.h"

#include <cstddef>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/config/JumpAssets.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/PlayerInput.h"

namespace {
// Gives null both for an id outside the list and for an empty handle, so a caller needs a single
// check. The null is cast because both returns must have the same type for the deduced return
// type.
template <class List>
auto* EntryAt(const List& list, int id) {
    using Entry = decltype(list.front().Get());
    if (id < 0 || static_cast<std::size_t>(id) >= list.size()) return static_cast<Entry>(nullptr);
    return list[static_cast<std::size_t>(id)].Get();
}
}  // namespace

void RestartPlayerPoints::Awake() {
    for (const auto& map : maps) {
        if (engine::GameObject* object = map.Get()) object->SetActive(false);
    }
}

void RestartPlayerPoints::Update() {
    static constexpr engine::KeyCode kDigits[kKeys] = {
        engine::KeyCode::Alpha1, engine::KeyCode::Alpha2, engine::KeyCode::Alpha3, engine::KeyCode::Alpha4,
        engine::KeyCode::Alpha5, engine::KeyCode::Alpha6, engine::KeyCode::Alpha7};
    // Key 1 stands for index 0 and key 7 for index 6; a key without a start point ends in
    // RestartPlayer's warning.
    for (int key = 0; key < kKeys; ++key) {
        if (engine::Input::GetKeyDown(kDigits[key])) RestartPlayer(key);
    }
}

void RestartPlayerPoints::RestartPlayer(int spawnPointId) {
    engine::Transform* point = EntryAt(spawnPoints, spawnPointId);
    if (!point) {
        engine::Debug::LogWarning("[RestartPlayerPoints] no start point " + std::to_string(spawnPointId) +
                                  "; the bike stays");
        return;
    }
    // Comes before the search for the bike, so the maps change even when there is no bike to move.
    for (std::size_t i = 0; i < maps.size(); ++i) {
        if (engine::GameObject* object = maps[i].Get())
            object->SetActive(static_cast<int>(i) == spawnPointId);
    }
    PlayerController* hub = PlayerController::Instance.Get();
    engine::Rigidbody* body = hub ? hub->GetPlayerRigidbody() : nullptr;
    if (!body) {
        engine::Debug::LogWarning("[RestartPlayerPoints] no own bike to move");
        return;
    }
    body->SetPosition(point->position());
    body->SetRotation(point->rotation());
    // A body that is only moved would keep its speed and spin, so both are cleared.
    body->SetVelocity(engine::Vector3::zero());
    body->SetAngularVelocity(engine::Vector3::zero());
    // The bike's own restart carries out the rest at its next physics step, and drops the
    // pose it had pinned.
    if (PlayerInput* input = hub->input.Get()) input->restartBike = true;
}

void RestartPlayerPoints::SetPreset(int presetId) {
    // The range is tested before the entry is read; an empty entry counts as unknown too.
    const bool known = presetId >= 0 && static_cast<std::size_t>(presetId) < partsPresets.size() &&
                       partsPresets[static_cast<std::size_t>(presetId)];
    if (!known) {
        engine::Debug::LogWarning("[RestartPlayerPoints] no parts preset " + std::to_string(presetId) +
                                  "; the bike keeps its parts");
        return;
    }
    partsPresets[static_cast<std::size_t>(presetId)]->ApplyPreset();
}
