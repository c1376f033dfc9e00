// The two calendars of rewards: the day's reward, plainly or for a watched ad, and the ad
// streak (each watched ad reported, a streak reward claimed). Each call sends the
// encrypted section of the remote configuration that the client uses for its calendar.
#include <string>
#include <utility>

#include "game/backend/Bookings.h"
#include "game/backend/FbFunctions.h"
#include "game/backend/Replies.h"
#include "game/core/data/BackendRecords.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Records.h"
#include "game/core/remote/FbRemoteConfig.h"

namespace QEL::Firebase::Core {

void FbFunctions::CollectDailyReward(std::function<void(const CollectRewardData&)> OnSuccess,
                                     OnFailAction OnFail) {
    CallSteps<CollectRewardData> steps;
    steps.function = "OnCollectDailyReward";
    steps.payload = FbRemoteConfig::dailyRewardsData;
    steps.parse = Replies::MappedWithProfile<CollectRewardData>;
    Bookings::GameTotals(steps);
    steps.successEvent = [](const CollectRewardData& reply) {
        FbClientActions::OnCollectDailyRewardSuccess.Raise(reply);
    };
    steps.onSuccess = std::move(OnSuccess);
    steps.failEvent = [](const std::string& text) { FbClientActions::OnCollectDailyRewardFail.Raise(text); };
    steps.onFail = std::move(OnFail);
    Run(std::move(steps));
}

void FbFunctions::CollectAdDailyReward(std::function<void(const CollectAdDailyRewardData&)> OnSuccess,
                                       OnFailAction OnFail) {
    CallSteps<CollectAdDailyRewardData> steps;
    steps.function = "OnCollectAdDailyReward";
    steps.payload = FbRemoteConfig::dailyRewardsData;
    steps.parse = Replies::MappedWithProfile<CollectAdDailyRewardData>;
    Bookings::AdThenGameTotals(steps);
    steps.successEvent = [](const CollectAdDailyRewardData& reply) {
        FbClientActions::OnCollectAdDailyRewardSuccess.Raise(reply);
    };
    steps.onSuccess = std::move(OnSuccess);
    // The plain daily reward's fail event serves both.
    steps.failEvent = [](const std::string& text) { FbClientActions::OnCollectDailyRewardFail.Raise(text); };
    steps.onFail = std::move(OnFail);
    Run(std::move(steps));
}

void FbFunctions::SetAdStreakWatched(std::function<void(const UserAdStreakData&)> OnSuccess,
                                     OnFailAction OnFail) {
    CallSteps<UserAdStreakData> steps;
    steps.function = "OnSetAdStreakWatched";
    steps.payload = FbRemoteConfig::adStreakData;
    steps.parse = Replies::Mapped<UserAdStreakData>;
    steps.successEvent = [](const UserAdStreakData& reply) {
        FbClientActions::OnReceiveUserAdStreakDataSuccess.Raise(reply);
    };
    steps.onSuccess = std::move(OnSuccess);
    steps.failEvent = [](const std::string& text) {
        FbClientActions::OnReceiveUserAdStreakDataFailed.Raise(text);
    };
    steps.onFail = std::move(OnFail);
    Run(std::move(steps));
}

void FbFunctions::ClaimAdStreakReward(std::int32_t id,
                                      std::function<void(const CollectRewardData&)> OnSuccess,
                                      OnFailAction OnFail) {
    CallSteps<CollectRewardData> steps;
    steps.function = "ClaimAdStreakReward";
    steps.payload = Payloads::RequestRecord(AdStreakRewardData{id, FbRemoteConfig::adStreakData});
    steps.parse = Replies::MappedWithProfile<CollectRewardData>;
    Bookings::AdThenGameTotals(steps);
    // The claim installs its profile through the daily reward's event; its failures reach
    // the caller alone.
    steps.successEvent = [](const CollectRewardData& reply) {
        FbClientActions::OnCollectDailyRewardSuccess.Raise(reply);
    };
    steps.onSuccess = std::move(OnSuccess);
    steps.onFail = std::move(OnFail);
    Run(std::move(steps));
}

}  // namespace QEL::Firebase::Core
