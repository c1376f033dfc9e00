#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "game/core/data/Records.h"

namespace engine {
class Sprite;
}

// What the duel screens (the championship rows, the matchmaking popup) ask of the duel
// flow's controller. The controller installs itself when it is created; the screens reach
// it only through Current(), which reads as none once its owner is destroyed, and they log
// a call that finds no controller.
class DuelFlowLink {
public:
    virtual ~DuelFlowLink() = default;

    // The championship and map the entry reply named: kept for the duel, and the profile's
    // currentChampionship set to the championship.
    virtual void SetChampionshipId(int championshipId, int mapId) = 0;
    // The entry data of the duel being entered: its championship and map.
    virtual ChampionshipEnterData GetChampionshipData() const = 0;
    // The social lookup found the running duel's opponent: its name (decoded, as the
    // network gave it) and picture replace the drawn ones, so the race shows the same face.
    virtual void SetOpponentLook(const std::string& name, std::shared_ptr<engine::Sprite> avatar) = 0;

    // The installed link while its owner lives, else none.
    static DuelFlowLink* Current();
    // `owner` is the scene object that holds `link` (usually the link itself).
    static void Install(const engine::Object& owner, DuelFlowLink& link);
};
