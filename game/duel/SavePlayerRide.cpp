/*
 * Gathers a duel ride in memory and hands it over for upload once. Awake decides whether a
 * recording exists, the two Add methods fill it behind the CanRecord gate, and SendPlayerDataIfCan
 * closes it. Both finished and overflowed_ only ever go from false to true here, and either one
 * ends the recording.
 */
#include "game/duel/SavePlayerRide.h"

#include "engine/core/Time.h"
#include "game/backend/FbFunctions.h"
#include "game/backend/FbManager.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/RecordingReader.h"
#include "game/duel/OnlineGameController.h"
#include "game/duel/PlayerData.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/ride/bike/PlayerController.h"

void SavePlayerRide::Awake() {
    subscriptions_ += NetworkClientActions::OnGameStateChanged().Subscribe([this](GameState state) {
        if (state == GameState::GameStarted) GameStarted();
    });
    const auto& entry = QEL::Firebase::FbManager::enterChampionshipResult;
    if (!entry || !entry->record) return;
    const std::int32_t rankPoints = QEL::Firebase::Prefs::data ? QEL::Firebase::Prefs::data->rankPoints : 0;
    botRecordingData.emplace(entry->mapId, entry->championshipId, rankPoints);
}

void SavePlayerRide::FixedUpdate() {
    // Input added before the start is still kept, stamped with 0, because the counter has not
    // moved yet.
    if (canUpdateTimer) counter += engine::Time::fixedDeltaTime();
}

void SavePlayerRide::OnDestroy() { subscriptions_.Clear(); }

void SavePlayerRide::GameStarted() { canUpdateTimer = true; }

bool SavePlayerRide::CanRecord() const {
    const auto& entry = QEL::Firebase::FbManager::enterChampionshipResult;
    return entry && entry->record && !finished && botRecordingData && !overflowed_;
}

void SavePlayerRide::AddPlayerData(const RecordingData& update) {
    if (!CanRecord()) return;
    // The size is tested before appending, so a ride of exactly kMaxEntries stays valid; the entry
    // after that is dropped and marks the whole ride as overflowed.
    if (botRecordingData->inputData.size() >= RecordingReader::kMaxEntries) {
        overflowed_ = true;
        return;
    }
    // The record rounds the time to 2 decimals, ties to even.
    botRecordingData->AddPlayerData(update, counter);
}

void SavePlayerRide::AddPlayerPosAndRot(PlayerPosAndRot pose) {
    if (!CanRecord()) return;
    if (botRecordingData->playerPosData.size() >= RecordingReader::kMaxEntries) {
        overflowed_ = true;
        return;
    }
    botRecordingData->AddPlayerPos(std::move(pose));
}

void SavePlayerRide::SendPlayerDataIfCan(const RecordingData& update, bool playerWon) {
    if (finished || !update.isFinished) return;
    // Set ahead of the checks below, so a ride they turn down is closed too and a later call
    // cannot send it.
    finished = true;
    if (!botRecordingData) return;
    // Cut short, the ride would post a time it never rode.
    if (overflowed_) return;
    // An id of 0 stays when there is no controller or it holds no bot data; a negative id ends the
    // method without an upload.
    botRecordingData->botId = 0;
    if (OnlineGameController* controller = OnlineGameController::Instance.Get(); controller && controller->botData) {
        if (controller->botData->botId < 0) return;
        botRecordingData->botId = controller->botData->botId;
    }
    botRecordingData->playerWon = playerWon;
    PlayerController* hub = playerController.Get();
    PlayerData* record = hub ? hub->playerData.Get() : nullptr;
    botRecordingData->spawnPoint = record ? record->info.spawnPoint : 0;
    QEL::Firebase::Core::FbFunctions::SendBotRecordingData(*botRecordingData);
}
