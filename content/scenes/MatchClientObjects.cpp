#include "content/scenes/MatchClientObjects.h"

#include "engine/core/GameObject.h"
#include "game/core/config/AssetLoader.h"
#include "game/core/config/PresentationAssets.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"

namespace content {

void CreateMatchClient() {
    auto* client = engine::GameObject::Create("NetworkClient").AddComponent<NetworkClient>();
    client->namedAvatars = AssetLoader::Load<NamedAvatarsSO>("Tuning/NamedAvatars");
    engine::GameObject::Create("NetworkClientActions").AddComponent<NetworkClientActions>();
}

}  // namespace content
