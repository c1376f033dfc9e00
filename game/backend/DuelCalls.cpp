// The calls on the road of one duel: the entry request, the opponent's recorded ride or
// profile, and the confirmation as the duel's map starts to load.
#include <cstddef>

#include "engine/core/Log.h"
#include "game/backend/FbFunctions.h"
#include "game/backend/Replies.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/RecordingReader.h"
#include "game/core/data/Records.h"
#include "game/core/data/RideRecords.h"
#include "game/core/remote/FbRemoteConfig.h"

namespace QEL::Firebase::Core {

namespace {
// The league chance of a championship. The remote list may be shorter than the list of
// championships: a championship without an entry sends zero bounds.
BotLeagueChance LeagueChanceOf(std::int32_t championshipId) {
    // The remote list is indexed by championship id. With three entries, ids 0 to 2 get their own
    // chance, while 3 or -1 falls through to the warning below.
    const auto& chances = FbRemoteConfig::botLeagueChances.bot_league_chances;
    // The sign is tested before the cast, because a negative id turned into an unsigned index
    // would become a huge number.
    if (championshipId >= 0 && static_cast<std::size_t>(championshipId) < chances.size()) {
        return chances[static_cast<std::size_t>(championshipId)];
    }
    // A missing entry does not stop the request: the warning is its only trace on the client.
    engine::Debug::LogWarning("[FbFunctions] OnGetBotInfoV5: no league chance for championship " +
                              Payloads::Number(championshipId) + ", sending zero bounds");
    return BotLeagueChance{};
}
}  // namespace

// Works on the caller's own record, not a copy: the three fields set here stay changed in it after
// the call returns.
void FbFunctions::TryEnterChampionship(ChampionshipEnterData& data,
                                       std::function<void(const EnterChampionshipResult&)> OnSuccess,
                                       OnFailAction OnFail) {
    // Whatever the caller put in these fields is overwritten with the remote configuration's
    // values. This has to come before RequestRecord, which builds the payload from the record.
    data.botsVersion = FbRemoteConfig::botsConfig.bots_version;
    data.overrideSlowerRide = FbRemoteConfig::botsConfig.override_slower_ride;
    data.mapsBackendVersion = FbRemoteConfig::leagueConfig.maps_version;

    CallSteps<EnterChampionshipResult> steps;
    steps.function = "TryEnterChampionshipV2";
    steps.payload = Payloads::RequestRecord(data);
    steps.parse = Replies::Mapped<EnterChampionshipResult>;
    steps.successEvent = [](const EnterChampionshipResult& result) {
        FbClientActions::OnTryEnterChampionshipSuccess.Raise(result);
    };
    steps.onSuccess = std::move(OnSuccess);
    steps.failEvent = [](const std::string& text) {
        FbClientActions::OnTryEnterChampionshipFailed.Raise(text);
    };
    steps.onFail = std::move(OnFail);
    Run(std::move(steps));
}

// Also writes into the caller's record, but fills a different set of fields than
// TryEnterChampionship: overrideSlowerRide and mapsBackendVersion go out as the record already
// holds them.
void FbFunctions::GetBotInfo(ChampionshipEnterData& data,
                             std::function<void(const BotRecordingData&)> OnSuccess, OnFailAction OnFail) {
    data.abTestId = FbRemoteConfig::tutorialConfig.AB_test_group_id;
    data.botsVersion = FbRemoteConfig::botsConfig.bots_version;
    // Chosen by the record's championshipId, so the caller must have set that before the call.
    data.leagueChance = LeagueChanceOf(data.championshipId);

    CallSteps<BotRecordingData> steps;
    steps.function = "OnGetBotInfoV5";
    steps.payload = Payloads::RequestRecord(data);
    // A ride of another championship or map, or one the reader refuses, is no ride.
    const RecordingReader::Request request{data.championshipId, data.mapId};
    // The ids are captured by value, so the reply is checked against what was asked for, even if
    // the caller's record has since changed or gone.
    steps.parse = [request](const std::string& text) {
        RecordingReader::Result read = RecordingReader::Read(text, request);
        if (!read.ride) return ParsedReply<BotRecordingData>::Fail(std::move(read.reason));
        // Reached only with a ride present, so the dereference holds. The ride is moved out of the
        // local result, which spares a copy of the recording.
        return ParsedReply<BotRecordingData>::Ok(std::move(*read.ride));
    };
    steps.successEvent = [](const BotRecordingData& ride) {
        FbClientActions::OnGetBotInfoSuccess.Raise(ride);
    };
    steps.onSuccess = std::move(OnSuccess);
    steps.failEvent = [](const std::string& text) { FbClientActions::OnGetBotInfoFailed.Raise(text); };
    steps.onFail = std::move(OnFail);
    Run(std::move(steps));
}

void FbFunctions::GetOpponentInfo(const std::string& firebaseId,
                                  std::function<void(const OpponentInfoFirebase&)> OnSuccess,
                                  OnFailAction OnFail) {
    CallSteps<OpponentInfoFirebase> steps;
    steps.function = "OnGetOpponentInfo";
    // The id goes as the bare payload, without a request record around it.
    steps.payload = firebaseId;
    steps.parse = Replies::Mapped<OpponentInfoFirebase>;
    steps.successEvent = [](const OpponentInfoFirebase& info) {
        FbClientActions::OnGetOpponentInfoSuccess.Raise(info);
    };
    steps.onSuccess = std::move(OnSuccess);
    steps.failEvent = [](const std::string& text) { FbClientActions::OnGetOpponentInfoFailed.Raise(text); };
    steps.onFail = std::move(OnFail);
    Run(std::move(steps));
}

void FbFunctions::EnterChampionship(std::int32_t championshipId, std::function<void(bool)> OnSuccess,
                                    OnFailAction OnFail) {
    CallSteps<bool> steps;
    steps.function = "EnterChampionship";
    steps.payload = Payloads::Number(championshipId);
    // A reply that does not read fails with its own text (the default).
    steps.parse = Replies::Boolean;
    // A reply of false is still a success: it reaches the event and the callback as false, and the
    // fail event stays silent. TryToWatchAd differs, since it hands its caller true for either
    // value.
    steps.successEvent = [](const bool& value) { FbClientActions::OnEnterChampionshipSuccess.Raise(value); };
    // Wrapped only when there is a callback. A lambda around an empty function would itself count
    // as set, and calling it would throw std::bad_function_call.
    if (OnSuccess)
        steps.onSuccess = [OnSuccess = std::move(OnSuccess)](const bool& value) { OnSuccess(value); };
    steps.failEvent = [](const std::string& text) { FbClientActions::OnEnterChampionshipFailed.Raise(text); };
    steps.onFail = std::move(OnFail);
    Run(std::move(steps));
}

std::string FbFunctions::OnSendTutorialBotRecordingData(const BotRecordingData&) { return std::string(); }

}  // namespace QEL::Firebase::Core
