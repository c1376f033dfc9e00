/*
 * Runs a panel's coroutine through its Start and Stop buttons and counts finished passes, with
 * frames of 0.25 seconds. Scaling game time to zero tells the real-time wait of a pass from its
 * game-time wait.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Gui.h"
#include "engine/core/Time.h"
#include "game/services/sheets/base/EditorCoroutineTest.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::GoogleDriveAccess::EditorCoroutineTest;

class EditorCoroutineTestPanel : public testing_support::EngineTest {};

TEST_F(EditorCoroutineTestPanel, StartRunsTenPassesOfRealAndGameTimeAndStopEndsThem) {
    clock().SetFrameDelta(0.25);
    auto* panel = engine::GameObject::Create("panel").AddComponent<EditorCoroutineTest>();
    Step();
    ASSERT_EQ(engine::GUI::LastPass().size(), 1u);
    EXPECT_EQ(engine::GUI::LastPass()[0].text, "Start");
    ASSERT_TRUE(engine::GUI::PressButton("Start"));
    // A press is handled in the next frame, so a step has to follow it.
    Step();
    ASSERT_TRUE(panel->coro);
    ASSERT_EQ(engine::GUI::LastPass().size(), 2u);
    // Each pass: 1 s of real time, then 1 s of game time.
    Step(8);
    EXPECT_EQ(panel->passesDone, 1);
    // Game time stands still at time scale 0; real time does not.
    engine::Time::SetTimeScale(0.0f);
    // Five real seconds finish the second pass's real-time wait but not its game-time wait.
    Step(20);
    EXPECT_EQ(panel->passesDone, 1);
    engine::Time::SetTimeScale(1.0f);
    Step(8);
    EXPECT_EQ(panel->passesDone, 2);
    ASSERT_TRUE(engine::GUI::PressButton("Stop"));
    Step();
    EXPECT_FALSE(panel->coro);
    Step(100);
    EXPECT_EQ(panel->passesDone, 2);

    ASSERT_TRUE(engine::GUI::PressButton("Start"));
    // A pass takes 8 frames, and 20 more leave slack. The count goes on from 2 because a new start
    // does not reset it.
    Step(8 * EditorCoroutineTest::Passes + 20);
    EXPECT_EQ(panel->passesDone, 2 + EditorCoroutineTest::Passes);
}

}  // namespace
