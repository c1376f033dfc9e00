#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game/ads/mediation/BlockingQueue.h"
#include "sdk/ads/AdTypes.h"

namespace QEL::Ads::Wrappers {

// The network answers on its own threads; everything those answers change or raise runs on
// the main thread, as actions queued here and run by the module's per-frame drain.
using PendingAction = std::function<void()>;
using PendingActionQueue = Networking::IBlockingQueue<PendingAction>;

// Queues `step` to run on `wrapper` on the main thread, if the wrapper still lives then.
// Safe from any thread: it touches nothing of the wrapper itself.
template <class Wrapper, class Step>
void QueueStep(const std::shared_ptr<PendingActionQueue>& queue, std::weak_ptr<Wrapper> wrapper, Step step) {
    if (!queue) return;
    queue->Enqueue([wrapper = std::move(wrapper), step = std::move(step)]() mutable {
        if (auto self = wrapper.lock()) step(*self);
    });
}

// The text a failed load reports: the network's response, empty when it gave none, and
// "nullmessage" when it gave no error at all.
inline std::string LoadFailMessage(const std::optional<sdk::ads::LoadAdError>& error) {
    if (!error) return "nullmessage";
    return error->GetResponseInfo().value_or(std::string());
}

inline std::optional<sdk::ads::LoadAdError> Copy(const sdk::ads::LoadAdError* error) {
    if (!error) return std::nullopt;
    return *error;
}

}  // namespace QEL::Ads::Wrappers
