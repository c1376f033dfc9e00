#include "game/duel/match/NetworkClient.h"

#include <random>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/StaticReset.h"
#include "game/backend/FbFunctions.h"
#include "game/backend/FbManager.h"
#include "game/backend/auth/FbAuth.h"
#include "game/backend/bootstrap/FbLoader.h"
#include "game/core/data/Prefs.h"
#include "game/duel/match/NetworkClientActions.h"

using QEL::Firebase::Prefs;

bool NetworkClient::IsOnlineGame = false;

namespace {
const bool registered = engine::RegisterStaticReset([] { NetworkClient::IsOnlineGame = false; });
}  // namespace

std::string NetworkClient::ClientID() { return Prefs::Get("ClientID", std::string()); }

std::string NetworkClient::PlayerName() { return Prefs::Get("playerName", std::string()); }

void NetworkClient::SetPlayerName(const std::string& name) {
    // Sent before it is stored, so that the call compares with the previous name.
    QEL::Firebase::Core::FbFunctions::SetPlayerName(name);
    Prefs::Set("playerName", name);
    FbLoader::SendFacebookIdToFirebase();
    NetworkClientActions::OnSetPlayerName().Raise(name);
}

bool NetworkClient::UserNameSaved() { return Prefs::Get("UserNameSaved", false); }

void NetworkClient::SetUserNameSaved(bool saved) { Prefs::Set("UserNameSaved", saved); }

std::string NetworkClient::GeneratePlayerName() {
    std::uniform_int_distribution<int> digit(0, 9);
    std::string name = "Guest";
    auto& random = engine::Engine::Current().random();
    for (int i = 0; i < 8; ++i) name.push_back(static_cast<char>('0' + digit(random)));
    return name;
}

void NetworkClient::SetPlayerId() {
    if (!QEL::Firebase::FbManager::isInitialized()) return;
    // Nobody signed in yet (a reply that raced a sign-out): keep the stored id.
    if (auto user = QEL::Firebase::Core::FbAuth::firebaseUser()) Prefs::Set("ClientID", user->userId);
}

std::string NetworkClient::CurrentCulture() { return engine::Application::deviceCulture(); }
