// The garage's actions on one bike part: upgrading it, for which the backend answers with
// the soft currency left, and equipping it.
#include <string>
#include <utility>

#include "game/backend/FbFunctions.h"
#include "game/backend/Replies.h"
#include "game/core/data/BackendRecords.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Records.h"

namespace QEL::Firebase::Core {

// Fills the steps and leaves threading, parsing and error handling to Run. The payload is built
// from partToBuy before the call starts, so the caller's record is not needed afterwards.
void FbFunctions::UpgradeBikePart(const BikePart& partToBuy,
                                  std::function<void(const BikePartsSoft&)> OnSuccess, OnFailAction OnFail) {
    CallSteps<BikePartsSoft> steps;
    steps.function = "OnUpgradeBikePart";
    steps.payload = Payloads::RequestRecord(partToBuy);
    steps.parse = Replies::Mapped<BikePartsSoft>;
    // callbackBeforeEvent keeps its default of false, so the listeners of this event run before
    // the caller's OnSuccess.
    steps.successEvent = [](const BikePartsSoft& reply) {
        FbClientActions::OnUpgradeBikePartSuccess.Raise(reply);
    };
    steps.onSuccess = std::move(OnSuccess);
    // Gets the same text as OnFail and runs before it.
    steps.failEvent = [](const std::string& text) { FbClientActions::OnUpgradeBikePartFailed.Raise(text); };
    steps.onFail = std::move(OnFail);
    Run(std::move(steps));
}

void FbFunctions::EquipBikePart(const BikePart& partToEquip, std::function<void(const BikePart&)> OnSuccess,
                                OnFailAction OnFail) {
    CallSteps<BikePart> steps;
    steps.function = "OnEquipBikePart";
    steps.payload = Payloads::RequestRecord(partToEquip);
    steps.parse = Replies::Mapped<BikePart>;
    // The part passed on is the one read from the backend's reply, not partToEquip.
    steps.successEvent = [](const BikePart& part) { FbClientActions::OnEquipBikePartSuccess.Raise(part); };
    steps.onSuccess = std::move(OnSuccess);
    steps.failEvent = [](const std::string& text) { FbClientActions::OnEquipBikePartFailed.Raise(text); };
    steps.onFail = std::move(OnFail);
    // The callbacks have been moved into the steps, and the steps move on here, so none of them
    // may be used after this.
    Run(std::move(steps));
}

}  // namespace QEL::Firebase::Core
