// The weekly divisions and the global ranks: four calls behind the division gate.
#include <string_view>

#include "engine/core/MainThreadDispatcher.h"
#include "game/backend/FbFunctions.h"
#include "game/backend/Replies.h"
#include "game/core/data/BackendRecords.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/duel/match/NetworkClient.h"
#include "game/menus/divisions/DivisionsMenuController.h"
#include "game/services/analytics/AnalyticsManager.h"

namespace QEL::Firebase::Core {

namespace {
// Whether the gate is open. When it is closed nothing is sent and `closedAnswer` runs on
// a later drain of the main-thread queue; with divisions switched on, the class's log
// is told why first.
bool GateOpen(std::string_view operation, std::function<void()> closedAnswer) {
    const bool enabled = DivisionsMenuController::DivisionsEnabled();
    if (enabled && DivisionsMenuController::DivisionsUnlocked()) return true;
    if (enabled) {
        std::string line = "[" + std::string(operation) + "] Divisions locked, ";
        if (const auto& profile = Prefs::data) {
            line += "max championship: " + Payloads::Number(profile->maxChampionship + 1) + ", required: " +
                    Payloads::Number(FbRemoteConfig::divisionsGeoConfig.divisions_start_league) +
                    ", returning";
        } else {
            line += "no profile, returning";
        }
        FbFunctions::Log(line);
    }
    engine::MainThreadDispatcher::Enqueue(std::move(closedAnswer));
    return false;
}

// The closed-gate answer of the calls that report failures to OnFail.
std::function<void()> Locked(const FbFunctions::OnFailAction& OnFail) {
    return [OnFail] {
        if (OnFail) OnFail("Divisions locked");
    };
}
}  // namespace

void FbFunctions::JoinDivision(std::function<void(const std::string&)> Response) {
    auto respond = [Response](const std::string& text) {
        if (Response) Response(text);
    };
    if (!GateOpen("JoinDivision", [respond] { respond("Divisions disabled"); })) return;
    CallSteps<std::string> steps;
    steps.function = "OnJoinDivision";
    steps.payload = NetworkClient::PlayerName();
    steps.parse = Replies::RawText;
    // Failures answer through the same callback: the caller gets a text either way.
    steps.onSuccess = respond;
    steps.onFail = respond;
    Run(std::move(steps));
}

void FbFunctions::GetDivisionData(std::function<void(const DivisionReturnData&)> OnComplete) {
    auto complete = [OnComplete](const DivisionReturnData& data) {
        if (OnComplete) OnComplete(data);
    };
    auto failed = [complete](const std::string& text) {
        DivisionReturnData failure;
        failure.error = text;
        complete(failure);
    };
    if (!GateOpen("GetDivisionData", [failed] { failed("[Divisions locked] "); })) return;
    CallSteps<DivisionReturnData> steps;
    steps.function = "OnGetDivisionData";
    steps.parse = Replies::Mapped<DivisionReturnData>;
    steps.unparsedText = [](const std::string&, const std::string&) {
        return std::string("cannot parse data");
    };
    steps.onSuccess = complete;
    steps.onFail = failed;
    Run(std::move(steps));
}

void FbFunctions::ReceiveDivisionReward(std::function<void(const RewardsReturnData&)> OnSuccess,
                                        OnFailAction OnFail) {
    if (!GateOpen("ReceiveDivisionReward", Locked(OnFail))) return;
    CallSteps<RewardsReturnData> steps;
    steps.function = "OnReceiveDivisionReward";
    // The reply replaces the whole profile: one without a profile is not read, so the
    // profile stays as it was.
    steps.parse = Replies::MappedWithProfile<RewardsReturnData>;
    // The bookings compare the new totals with the profile's old ones, so they go before
    // the event that installs the new profile.
    steps.analytics.push_back(
        [](const RewardsReturnData& data) { AnalyticsManager::UpdateHardValue(data.userData->hard); });
    steps.analytics.push_back(
        [](const RewardsReturnData& data) { AnalyticsManager::UpdateSoftValue(data.userData->soft); });
    steps.successEvent = [](const RewardsReturnData& data) {
        FbClientActions::OnReceiveRewardsSuccess.Raise(data);
    };
    steps.onSuccess = std::move(OnSuccess);
    steps.onFail = std::move(OnFail);
    Run(std::move(steps));
}

void FbFunctions::GetGlobalRanks(std::function<void(const LeaderboardUsers&)> OnSuccess,
                                 OnFailAction OnFail) {
    if (!GateOpen("GetGlobalRanks", Locked(OnFail))) return;
    CallSteps<LeaderboardUsers> steps;
    steps.function = "OnGetGlobalRanks";
    steps.parse = Replies::EngineParsed<LeaderboardUsers>;
    steps.unparsedText = [](const std::string& text, const std::string& error) {
        return "exception: " + error + ", data: " + text;
    };
    steps.onSuccess = std::move(OnSuccess);
    steps.onFail = std::move(OnFail);
    Run(std::move(steps));
}

}  // namespace QEL::Firebase::Core
