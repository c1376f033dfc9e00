// The crate slots: starting a crate's opening timer, and opening a crate plainly or for
// hard currency, each with a variant for the tutorial's crate.
#include <string>
#include <utility>
#include <vector>

#include "game/backend/Bookings.h"
#include "game/backend/FbFunctions.h"
#include "game/backend/Replies.h"
#include "game/core/data/BackendRecords.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/Records.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/services/analytics/AnalyticsManager.h"

namespace QEL::Firebase::Core {

namespace {
using LootboxesAction = std::function<void(const std::vector<Lootbox>&)>;
using OpeningAction = std::function<void(const OpenLootboxReturnData&)>;

// A start answers with every slot; both starts share the regular events.
void RunStart(const char* function, std::string payload, LootboxesAction OnSuccess,
              FbFunctions::OnFailAction OnFail) {
    CallSteps<std::vector<Lootbox>> steps;
    steps.function = function;
    steps.payload = std::move(payload);
    steps.parse = Replies::Mapped<std::vector<Lootbox>>;
    steps.successEvent = [](const std::vector<Lootbox>& slots) {
        FbClientActions::OnStartOpeningLootboxSuccess.Raise(slots);
    };
    steps.onSuccess = std::move(OnSuccess);
    steps.failEvent = [](const std::string& text) { FbClientActions::OnStartOpeningLootboxFail.Raise(text); };
    steps.onFail = std::move(OnFail);
    FbFunctions::Run(std::move(steps));
}

// The steps of an opening without its bookings: plain or with hard, by the event pair.
CallSteps<OpenLootboxReturnData> OpeningSteps(const char* function, std::string payload, bool withHard,
                                              OpeningAction OnSuccess, FbFunctions::OnFailAction OnFail) {
    CallSteps<OpenLootboxReturnData> steps;
    steps.function = function;
    steps.payload = std::move(payload);
    steps.parse = Replies::MappedWithProfile<OpenLootboxReturnData>;
    if (withHard) {
        steps.successEvent = [](const OpenLootboxReturnData& reply) {
            FbClientActions::OnOpenLootboxWithHardSuccess.Raise(reply);
        };
        steps.failEvent = [](const std::string& text) {
            FbClientActions::OnOpenLootboxWithHardFail.Raise(text);
        };
    } else {
        steps.successEvent = [](const OpenLootboxReturnData& reply) {
            FbClientActions::OnOpenLootboxSuccess.Raise(reply);
        };
        steps.failEvent = [](const std::string& text) { FbClientActions::OnOpenLootboxFail.Raise(text); };
    }
    steps.onSuccess = std::move(OnSuccess);
    steps.onFail = std::move(OnFail);
    return steps;
}

// The slot with the encrypted opening-time section, read as the call starts.
std::string OpenLootboxPayload(std::int32_t lootboxIndex) {
    return Payloads::RequestRecord(OpenLootboxData{lootboxIndex, FbRemoteConfig::lootboxOpenTimeData});
}

// The slot with the remote tutorial crate's definition, read as the call starts.
std::string TutorialLootboxPayload(std::int32_t lootboxIndex) {
    return Payloads::RequestRecord(TutorialLootbox{FbRemoteConfig::tutorialConfig.Lootbox, lootboxIndex});
}
}  // namespace

void FbFunctions::StartOpeningLootbox(std::int32_t lootboxIndex, LootboxesAction OnSuccess,
                                      OnFailAction OnFail) {
    RunStart("OnStartOpeningLootboxV2", OpenLootboxPayload(lootboxIndex), std::move(OnSuccess),
             std::move(OnFail));
}

void FbFunctions::StartOpeningTutorialLootbox(const TutorialLootboxTime& tutorialLootboxTime,
                                              LootboxesAction OnSuccess, OnFailAction OnFail) {
    RunStart("OnStartOpeningTutorialLootbox", Payloads::RequestRecord(tutorialLootboxTime),
             std::move(OnSuccess), std::move(OnFail));
}

void FbFunctions::OpenLootbox(std::int32_t lootboxIndex, OpeningAction OnSuccess, OnFailAction OnFail) {
    auto steps = OpeningSteps("OnOpenLootboxV2", Payloads::Number(lootboxIndex), false, std::move(OnSuccess),
                              std::move(OnFail));
    Bookings::GameTotals(steps);
    Run(std::move(steps));
}

void FbFunctions::OpenLootboxWithHard(std::int32_t lootboxIndex, OpeningAction OnSuccess,
                                      OnFailAction OnFail) {
    auto steps = OpeningSteps("OnOpenLootboxWithHardV3", OpenLootboxPayload(lootboxIndex), true,
                              std::move(OnSuccess), std::move(OnFail));
    // The price was booked as spent before the call; of the reply only the crate's own
    // hard currency is booked, as a gain on top of what the profile holds.
    steps.analytics.push_back([](const OpenLootboxReturnData& reply) {
        if (Prefs::data) AnalyticsManager::UpdateHardValue(Prefs::data->hard + reply.reward.hard);
    });
    steps.analytics.push_back([](const OpenLootboxReturnData& reply) {
        if (reply.userData) AnalyticsManager::UpdateSoftValue(reply.userData->soft);
    });
    Run(std::move(steps));
}

void FbFunctions::OpenTutorialLootbox(std::int32_t lootboxIndex, OpeningAction OnSuccess,
                                      OnFailAction OnFail) {
    Run(OpeningSteps("OnOpenTutorialLootbox", TutorialLootboxPayload(lootboxIndex), false,
                     std::move(OnSuccess), std::move(OnFail)));
}

void FbFunctions::OpenTutorialLootboxWithHard(std::int32_t lootboxIndex, OpeningAction OnSuccess,
                                              OnFailAction OnFail) {
    Run(OpeningSteps("OnOpenTutorialLootboxWithHard", TutorialLootboxPayload(lootboxIndex), true,
                     std::move(OnSuccess), std::move(OnFail)));
}

}  // namespace QEL::Firebase::Core
