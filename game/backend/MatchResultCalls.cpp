// The end of a duel reported to the backend, which answers with the reward.
#include "game/backend/FbFunctions.h"
#include "game/backend/Replies.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Records.h"
#include "game/services/analytics/AnalyticsManager.h"

namespace QEL::Firebase::Core {

void FbFunctions::LostMatch(std::function<void(const MatchReward&)> OnSuccess, OnFailAction OnFail) {
    CallSteps<MatchReward> steps;
    steps.function = "OnLostMatchV2";
    // The call carries no data at all, not an empty text.
    steps.payload = std::nullopt;
    steps.replyLogLine = [](const std::string& text) { return "[logs][LostMatch] result data: " + text; };
    steps.parse = Replies::EngineParsed<MatchReward>;
    // The booking compares the new total with the soft currency the profile still holds,
    // so it goes before the event that applies the reward.
    steps.analytics.push_back([](const MatchReward& reward) {
        AnalyticsManager::UpdateSoftValue(static_cast<float>(reward.currentSoft));
    });
    steps.successEvent = [](const MatchReward& reward) { FbClientActions::OnLostMatchSuccess.Raise(reward); };
    steps.onSuccess = std::move(OnSuccess);
    steps.failEvent = [](const std::string& text) { FbClientActions::OnAddLootboxFail.Raise(text); };
    steps.onFail = std::move(OnFail);
    Run(std::move(steps));
}

}  // namespace QEL::Firebase::Core
