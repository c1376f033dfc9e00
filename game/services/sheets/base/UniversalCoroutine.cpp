/*
 * Runs a routine on a behaviour beside a proxy that waits for it and then goes through Finish(),
 * which runs the action and stops both. Start() launches the wrapped routine first, since the
 * proxy waits on its handle. The `stopped` flag is what the proxy and Finish() check, so neither
 * reaches the action after a Stop().
 */
#include "game/services/sheets/base/UniversalCoroutine.h"

#include "engine/core/Time.h"

namespace QEL::GoogleDriveAccess {

std::shared_ptr<UniversalCoroutine> UniversalCoroutine::Start(engine::Behaviour& anchor,
                                                              engine::Routine routine,
                                                              std::function<void()> finishAction) {
    auto handle = std::make_shared<UniversalCoroutine>();
    handle->anchorBehaviour = engine::Handle<engine::Behaviour>(&anchor);
    handle->finishAction = std::move(finishAction);
    handle->routine = anchor.StartCoroutine(std::move(routine));
    if (!handle->stopped) handle->coro = anchor.StartCoroutine(Proxy(handle));
    return handle;
}

// `self` is taken by value so that the coroutine's frame keeps the handle alive while it waits,
// even when the caller has dropped its own reference.
engine::Routine UniversalCoroutine::Proxy(std::shared_ptr<UniversalCoroutine> self) {
    const engine::RoutineHandle wrapped = self->routine;
    co_await wrapped;
    if (self->stopped) co_return;
    self->Finish();
}

void UniversalCoroutine::Stop() {
    stopped = true;
    // The proxy first: stopping the wrapped routine alone would let it go on to the finish action.
    coro.Stop();
    routine.Stop();
}

void UniversalCoroutine::Finish() {
    if (stopped) return;
    // The action may drop the last other reference to this handle.
    auto action = finishAction;
    if (action) action();
    Stop();
}

bool UniversalCoroutine::IsRunning() const { return !stopped && (routine.IsRunning() || coro.IsRunning()); }

engine::Routine UniversalCoroutine::WaitForRealSeconds(double seconds) {
    const double until = engine::Time::realtimeSinceStartup() + seconds;
    while (engine::Time::realtimeSinceStartup() < until) co_await engine::NextFrame{};
}

}  // namespace QEL::GoogleDriveAccess
