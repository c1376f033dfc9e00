#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "game/core/base/QelSingleton.h"

namespace QEL {

// The host object of the routine runner.
class CoroutineRunnerBridge : public Singleton<CoroutineRunnerBridge> {};

// Runs routines for code that has no behaviour of its own, on a persistent bridge object
// made on first use.
class CoroutineRunner {
public:
    CoroutineRunner() = delete;

    // An empty handle once the bridge has been destroyed.
    static engine::RoutineHandle StartCoroutine(engine::Routine routine);
    static void StopCoroutine(engine::RoutineHandle& handle);
    static void StopAllCoroutines();

private:
    static CoroutineRunnerBridge* Bridge();
};

}  // namespace QEL
