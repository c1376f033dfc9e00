/*
 * Draws two buttons that start and stop a counting routine, to try out UniversalCoroutine by hand.
 */
#include "game/services/sheets/base/EditorCoroutineTest.h"

#include "engine/core/Gui.h"

namespace QEL::GoogleDriveAccess {

void EditorCoroutineTest::OnGUI() {
    if (engine::GUI::Button(engine::Rect(10, 10, 150, 100), "Start"))
        coro = UniversalCoroutine::Start(*this, TestRoutine());
    // The routine does not reset coro when it ends, so "Stop" stays on screen until pressed.
    if (coro && engine::GUI::Button(engine::Rect(10, 120, 150, 100), "Stop")) {
        coro->Stop();
        coro.reset();
    }
}

engine::Routine EditorCoroutineTest::TestRoutine() {
    for (int i = 0; i < Passes; ++i) {
        co_await UniversalCoroutine::WaitForRealSeconds(1.0);
        co_await engine::WaitForSeconds{1.0f};
        // Never set back, so a second full run counts from 10 to 20.
        ++passesDone;
    }
}

}  // namespace QEL::GoogleDriveAccess
