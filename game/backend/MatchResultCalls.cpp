// The end of a duel as the backend hears it: a win with the sorted results, or a loss
// that carries nothing. The backend answers with the reward either way.
#include <string>
#include <utility>

#include "game/backend/FbFunctions.h"
#include "game/backend/Replies.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Records.h"
#include "game/duel/match/MatchRecords.h"
#include "game/services/analytics/AnalyticsManager.h"

namespace QEL::Firebase::Core {

namespace {
// The steps both result calls share: the reward read by field name, the soft total booked
// against the profile before the success event lets the mirror install it, and one fail
// event for both.
CallSteps<MatchReward> ResultSteps(const char* function, std::string replyLogPrefix,
                                   std::function<void(const MatchReward&)> OnSuccess,
                                   FbFunctions::OnFailAction OnFail) {
    CallSteps<MatchReward> steps;
    steps.function = function;
    steps.parse = Replies::EngineParsed<MatchReward>;
    steps.replyLogLine = [prefix = std::move(replyLogPrefix)](const std::string& text) {
        return prefix + text;
    };
    steps.analytics.push_back([](const MatchReward& reward) {
        AnalyticsManager::UpdateSoftValue(static_cast<float>(reward.currentSoft));
    });
    steps.onSuccess = std::move(OnSuccess);
    steps.failEvent = [](const std::string& text) { FbClientActions::OnAddLootboxFail.Raise(text); };
    steps.onFail = std::move(OnFail);
    return steps;
}
}  // namespace

void FbFunctions::FinishMatch(const MatchResultPlayers& matchResult,
                              std::function<void(const MatchReward&)> OnSuccess, OnFailAction OnFail) {
    std::string payload = Payloads::RequestRecord(matchResult);
    // The payload names the riders: it goes to the class's debug log only.
    Log("[logs][FinishMatch] matchResult: " + payload);
    CallSteps<MatchReward> steps = ResultSteps(
        "OnFinishMatchV2", "[logs][OnFinishMatch] result data: ", std::move(OnSuccess), std::move(OnFail));
    steps.payload = std::move(payload);
    steps.successEvent = [](const MatchReward& reward) {
        FbClientActions::OnFinishMatchSuccess.Raise(reward);
    };
    Run(std::move(steps));
}

void FbFunctions::LostMatch(std::function<void(const MatchReward&)> OnSuccess, OnFailAction OnFail) {
    CallSteps<MatchReward> steps = ResultSteps(
        "OnLostMatchV2", "[logs][LostMatch] result data: ", std::move(OnSuccess), std::move(OnFail));
    // No payload at all: the loss is the call itself.
    steps.successEvent = [](const MatchReward& reward) { FbClientActions::OnLostMatchSuccess.Raise(reward); };
    Run(std::move(steps));
}

}  // namespace QEL::Firebase::Core
