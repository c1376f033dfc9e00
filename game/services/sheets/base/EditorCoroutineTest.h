#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "game/services/sheets/base/UniversalCoroutine.h"

namespace QEL::GoogleDriveAccess {

// A test panel for the routine handle, drawn in the immediate-mode pass: "Start" runs the
// test routine under a new handle, and while one is held, "Stop" stops it. The routine makes
// ten passes, each waiting 1 s of real time and then 1 s of game time. No scene holds it.
class EditorCoroutineTest : public engine::Behaviour {
public:
    static constexpr int Passes = 10;

    std::shared_ptr<UniversalCoroutine> coro;
    // Passes the test routine has finished, for whoever watches it.
    int passesDone = 0;

    void OnGUI() override;
    engine::Routine TestRoutine();
};

}  // namespace QEL::GoogleDriveAccess
