/*
 * Checks that simulated input becomes visible at frame boundaries, with separate down, held and up
 * states. A watcher component notes what each Update sees, while other checks poll Input directly
 * between steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

// What the game's Update sees each frame.
struct Watcher : Behaviour {
    std::vector<std::string> seen;
    void Update() override {
        std::string s;
        if (Input::GetKeyDown(KeyCode::Escape)) s += "escDown ";
        if (Input::GetKey(KeyCode::Escape)) s += "esc ";
        if (Input::GetKeyUp(KeyCode::Escape)) s += "escUp ";
        if (Input::GetMouseButtonDown(0)) s += "down ";
        if (Input::GetMouseButton(0)) s += "held ";
        if (Input::GetMouseButtonUp(0)) s += "up ";
        // A quiet frame adds an empty string, so the list has one entry per frame and its length
        // is checked too.
        seen.push_back(s);
    }
};

class InputTest : public testing_support::EngineTest {};

TEST_F(InputTest, SimulatedInputArrivesAtTheNextFrame) {
    auto* w = GameObject::Create("Watcher").AddComponent<Watcher>();
    InputSimulator::PressBack();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "not before the next frame";
    Step(3);
    // One back press spans two frames: down and held in the first, up in the second, nothing in
    // the third.
    EXPECT_EQ(w->seen, (std::vector<std::string>{"escDown esc ", "escUp ", ""}));

    w->seen.clear();
    InputSimulator::PressKey(KeyCode::Alpha3);
    Step(2);
    // After two frames the key is still held, but its down edge belonged to the first frame alone.
    EXPECT_TRUE(Input::GetKey(KeyCode::Alpha3));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Alpha3));
    InputSimulator::ReleaseKey(KeyCode::Alpha3);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Alpha3));
    // In the frame that reports the release, the key no longer counts as held.
    EXPECT_FALSE(Input::anyKey());

    // A press and release given together still show the pointer down for a frame.
    w->seen.clear();
    InputSimulator::PointerPress({100, 200});
    InputSimulator::PointerRelease();
    Step(3);
    EXPECT_EQ(w->seen, (std::vector<std::string>{"down held ", "up ", ""}));
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));

    InputSimulator::SetAcceleration({0.3f, -0.9f, 0.1f});
    // Until the next frame the reading stays at its resting value.
    EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1));
    Step();
    EXPECT_EQ(Input::acceleration(), Vector3(0.3f, -0.9f, 0.1f));
    EXPECT_EQ(KeyCodeFromName("Escape"), KeyCode::Escape);
    EXPECT_EQ(KeyCodeFromName("Alpha7"), KeyCode::Alpha7);
    EXPECT_EQ(KeyCodeFromName("Nope"), KeyCode::None);
}

}  // namespace
