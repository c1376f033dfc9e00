// The upload of the own recorded ride, which becomes another player's opponent.
#include "engine/core/Log.h"
#include "game/backend/FbFunctions.h"
#include "game/backend/Replies.h"
#include "game/core/data/RecordingReader.h"
#include "game/core/data/RideRecords.h"
#include "game/core/remote/FbRemoteConfig.h"

namespace QEL::Firebase::Core {

void FbFunctions::SendBotRecordingData(BotRecordingData& data) {
    data.botsVersion = FbRemoteConfig::botsConfig.bots_version;
    data.overrideSlowerRide = FbRemoteConfig::botsConfig.override_slower_ride;
    std::string payload = Payloads::RequestRecord(data);
    // Every reader refuses a larger recording; sending it would only fill the pool.
    if (payload.size() > RecordingReader::kMaxTextBytes) {
        engine::Debug::LogWarning("[FbFunctions] AddBotRecordingDataV2 not sent: the recording is larger than 8 MB");
        return;
    }
    CallSteps<std::string> steps;
    steps.function = "AddBotRecordingDataV2";
    steps.payload = std::move(payload);
    steps.parse = Replies::RawText;
    Run(std::move(steps));
}

}  // namespace QEL::Firebase::Core
