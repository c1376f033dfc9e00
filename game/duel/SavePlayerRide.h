#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/data/RideRecords.h"

class PlayerController;

// The recorder on a duel bike: when the championship entry asked for a recording, it
// keeps the bike's input changes and poses from the race start on and uploads them once,
// after the duel's result, as a ride other players can race.
class SavePlayerRide : public engine::Behaviour {
public:
    engine::Handle<PlayerController> playerController;
    // None when this duel is not recorded.
    std::optional<BotRecordingData> botRecordingData;
    // Set at the race start: from then on `counter` runs.
    bool canUpdateTimer = false;
    // Seconds of physics steps since the race start.
    float counter = 0.0f;
    // The upload was asked for: nothing more is recorded and nothing sent again.
    bool finished = false;

    // Joins the match's state changes and creates the recording when the current entry
    // result asks for one, with the rank points the profile has now.
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // The race started.
    void GameStarted();

    // The entry result asked for a recording and nothing has been uploaded yet.
    bool CanRecord() const;
    // Appends an input change at the current counter.
    void AddPlayerData(const RecordingData& update);
    void AddPlayerPosAndRot(PlayerPosAndRot pose);
    // The upload, once the own ride is finished: at most once per duel, and only when
    // the duel is recorded, the raced recording allows it (botId not negative) and the
    // ride still fits what readers take. The start position is the own bike's.
    void SendPlayerDataIfCan(const RecordingData& update, bool playerWon);

    // The ride outgrew the readers' limits: it will not be uploaded, and nothing more is kept.
    bool overflowed() const { return overflowed_; }

private:
    bool overflowed_ = false;
    engine::SubscriptionBag subscriptions_;
};
