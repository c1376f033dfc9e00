// The championship entry: the fee in soft currency, taken when the player can pay it.
#include <cstddef>

#include "engine/json/Json.h"
#include "game/core/data/Records.h"
#include "game/core/data/content/ContentData.h"
#include "server/Database.h"
#include "server/GameServer.h"

namespace server {

namespace {
// How long the client waits for an opponent, in seconds.
constexpr std::int32_t kWaitForOpponent = 5;
}  // namespace

sdk::backend::LocalAnswer GameServer::TryEnterChampionship(const std::optional<std::string>& payload) {
    std::lock_guard lock(mutex_);
    auto request = engine::JsonMapper::Deserialize<ChampionshipEnterData>(payload.value_or(std::string()));
    if (!request)
        return sdk::backend::LocalAnswer::Fault("INVALID_ARGUMENT: not a championship entry request");
    const ChampionshipEnterData data = request.take();

    Database::Transaction tx(*db_);
    std::string error;
    if (!tx.ok()) return sdk::backend::LocalAnswer::Fault("INTERNAL: the game server's store failed");
    auto profile = LoadProfile(error);
    if (!profile) return sdk::backend::LocalAnswer::Fault("INTERNAL: the game server's store failed");

    EnterChampionshipResult result;
    result.championshipId = data.championshipId;
    result.mapId = data.mapId;
    // A championship the content does not list cannot be entered.
    const auto* championships = content_ ? content_->championshipData.get() : nullptr;
    const bool listed = championships && data.championshipId >= 0 &&
                        static_cast<std::size_t>(data.championshipId) < championships->betValue.size();
    const float fee =
        listed ? static_cast<float>(championships->betValue[static_cast<std::size_t>(data.championshipId)])
               : 0.0f;
    if (listed && profile->soft >= fee) {
        profile->soft -= fee;
        if (!SaveProfile(*profile, error) || !PutOpenEntry(data.championshipId, error) || !tx.Commit(error))
            return sdk::backend::LocalAnswer::Fault("INTERNAL: the game server's store failed");
        result.canEnter = true;
        result.record = true;
        result.waitForOpponentTime = kWaitForOpponent;
    }
    // A refusal is a reply like any other, with canEnter false; nothing is taken.
    return sdk::backend::LocalAnswer::Reply(engine::JsonUtility::ToJson(result));
}

}  // namespace server
