#pragma once

#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace QEL::GoogleDriveAccess {

// A handle on a routine run on an anchor behaviour with an action for its end. A proxy
// routine waits for the wrapped one, then runs the finish action and stops. Stop() ends
// the whole chain, the wrapped routine included, so that nothing it started calls back
// after it was stopped.
class UniversalCoroutine {
public:
    // Starts `routine` on `anchor` (it runs at once up to its first wait), and the proxy.
    static std::shared_ptr<UniversalCoroutine> Start(engine::Behaviour& anchor, engine::Routine routine,
                                                     std::function<void()> finishAction = {});

    // Ends the proxy and the wrapped routine; the finish action does not run.
    void Stop();
    // Runs the finish action, then stops.
    void Finish();
    // Whether the wrapped routine or its proxy still runs.
    bool IsRunning() const;

    // A routine that ends once `seconds` of real time have passed, checking each frame.
    static engine::Routine WaitForRealSeconds(double seconds);

private:
    static engine::Routine Proxy(std::shared_ptr<UniversalCoroutine> self);

    engine::Handle<engine::Behaviour> anchorBehaviour;
    engine::RoutineHandle routine;
    engine::RoutineHandle coro;
    std::function<void()> finishAction;
    bool stopped = false;
};

}  // namespace QEL::GoogleDriveAccess
