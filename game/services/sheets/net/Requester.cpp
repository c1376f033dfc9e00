/*
 * Ends the bookkeeping of a request: its handle leaves the list and its object is destroyed,
 * whether it succeeded or failed. Removal comes before the caller's callback, which therefore sees
 * a count without the ended request.
 */
#include "game/services/sheets/net/Requester.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace QEL::GoogleDriveAccess {

void Requester::OnRequestCompleted(engine::Handle<Request> request, const TextCallback& OnComplete,
                                   const std::string& result) {
    RemoveRequest(request);
    if (OnComplete) OnComplete(result);
}

void Requester::OnRequestFailed(engine::Handle<Request> request, const TextCallback& OnFailure,
                                const std::string& error) {
    RemoveRequest(request);
    if (OnFailure) OnFailure(error);
}

void Requester::RemoveRequest(engine::Handle<Request> request) {
    // Also sweeps out handles whose request has been destroyed elsewhere. Until such a sweep they
    // stay in the list, which is why ActiveRequestCount() tests each one.
    std::erase_if(activeRequests, [&](const engine::Handle<Request>& h) { return !h || h == request; });
    // At the end of the frame: the request's own routine is still on the stack.
    if (Request* live = request.Get()) engine::Destroy(&live->gameObject());
}

int Requester::ActiveRequestCount() const {
    return static_cast<int>(
        std::count_if(activeRequests.begin(), activeRequests.end(),
                      [](const engine::Handle<Request>& h) { return static_cast<bool>(h); }));
}

}  // namespace QEL::GoogleDriveAccess
