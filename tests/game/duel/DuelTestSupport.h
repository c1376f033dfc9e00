#pragma once

#include <string>

#include "content/prefabs/BikePrefab.h"
#include "content/prefabs/RideLayers.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/backend/FbManager.h"
#include "game/core/data/Prefs.h"
#include "game/duel/OnlineGameController.h"
#include "game/duel/PlayerData.h"
#include "game/duel/SavePlayerRide.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkIdentity.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/PlayerInput.h"
#include "tests/game/backend/BackendTestSupport.h"
#include "tests/game/ride/RideTestSupport.h"

namespace duel_test {

// A duel in a fresh engine: the local backend, the duel controller, the stock profile,
// and duel bikes made from the bike template with the duel's components.
class DuelTest : public testing_support::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        content::NameRideLayers();
        QEL::Firebase::Prefs::data = ride_test::StockProfile();
        QEL::Firebase::Prefs::data->rankPoints = 120;
        NetworkClient::IsOnlineGame = true;
        controller = engine::GameObject::Create("OnlineGameController").AddComponent<OnlineGameController>();
    }

    // Sets the entry result the recorder reads when its bike is created.
    static void Entry(bool record, int championshipId = 1, int mapId = 4) {
        EnterChampionshipResult entry;
        entry.canEnter = true;
        entry.record = record;
        entry.championshipId = championshipId;
        entry.mapId = mapId;
        QEL::Firebase::FbManager::enterChampionshipResult = entry;
    }

    // A duel bike: the template (it carries its identity, recorder and record), initialised as
    // the duel flow does before its components start.
    PlayerData& DuelBike(bool own, engine::Vector3 at = {0.0f, 1.0f, 0.0f}) {
        PlayerController& hub = content::SpawnBike(at, engine::Quaternion::identity());
        engine::GameObject& bike = hub.gameObject();
        auto* identity = bike.GetComponent<NetworkIdentity>();
        identity->isControlling = own;
        identity->id = own ? "me" : "bot";
        auto* record = bike.GetComponent<PlayerData>();
        record->Initialize(Player(identity->id, own ? "Me" : "Rival", own ? 0 : 1), !own);
        return *record;
    }

    engine::PhysicsWorld& world() { return engine::PhysicsWorld::Get(); }
    // Runs frames until `steps` more physics steps have run.
    void StepPhysics(int steps) {
        std::int64_t target = world().stepCount() + steps;
        engine().RunUntil([&] { return world().stepCount() >= target; }, steps * 4 + 8);
    }

    OnlineGameController* controller = nullptr;
};

}  // namespace duel_test
