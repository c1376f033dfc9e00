/*
 * Creates the network client, its actions object and the duel's controller, and fills in the
 * tuning assets and the bike template they work with. The client comes first because the
 * controller takes its avatar table from it.
 */
#include "content/scenes/MatchClientObjects.h"

#include "content/prefabs/BikePrefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/config/AssetLoader.h"
#include "game/core/config/PresentationAssets.h"
#include "game/duel/OnlineGameController.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"

namespace content {

void CreateMatchClient() {
    auto* client = engine::GameObject::Create("NetworkClient").AddComponent<NetworkClient>();
    client->namedAvatars = AssetLoader::Load<NamedAvatarsSO>("Tuning/NamedAvatars");
    engine::GameObject::Create("NetworkClientActions").AddComponent<NetworkClientActions>();

    // The duel's controller, kept across the duel's loads, with its bikes under a child.
    engine::GameObject& duel = engine::GameObject::Create("OnlineGameController");
    engine::GameObject& players = engine::GameObject::Create("Players");
    // Parented without keeping the world pose, so the bikes' parent sits at the controller's
    // origin.
    players.transform().SetParent(&duel.transform(), false);
    auto* controller = duel.AddComponent<OnlineGameController>();
    controller->mapsData = AssetLoader::Load<MapDataSO>("Tuning/MapData");
    // Shares the client's table instead of loading another, so both show the same avatars.
    controller->namedAvatars = client->namedAvatars;
    controller->playersParent = &players.transform();
    controller->playerTemplate = BikePrefab();
}

}  // namespace content
