/*
 * Sends simulated presses at box colliders in front of a camera and checks which mouse callbacks
 * arrive, and in what order. Input goes in either as screen points through the simulator or by
 * object path through Press, which returns a result with a reason when it refuses. The fixture
 * builds one camera and one recording box, and the tests add covers, move things or switch them
 * off.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/input/ColliderPointer.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiFind.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

// Each callback appends its own word, so one string comparison checks the number of calls as well
// as their order.
class Recorder : public Behaviour, public IColliderPointerHandler {
public:
    std::string calls;
    void OnEnable() override { ListenForColliderPointer(); }
    void OnMouseDown() override { calls += "down "; }
    void OnMouseUp() override { calls += "up "; }
    void OnMouseUpAsButton() override { calls += "tap "; }
};

// A camera at the origin looking along +z, a box 10 m ahead at the screen's centre.
class ColliderPointerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The base fixture is set up before the first game object is made.
        EngineTest::SetUp();
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        camera = cam.AddComponent<Camera>();
        box = &MakeBox("Box", {0, 0, 10});
        recorder = box->AddComponent<Recorder>();
    }
    GameObject& MakeBox(const char* name, Vector3 at) {
        GameObject& o = GameObject::Create(name);
        o.transform().SetPosition(at);
        o.AddComponent<BoxCollider>()->SetSize({2, 2, 2});
        return o;
    }
    Vector2 Centre() const { return {Screen::width() / 2.0f, Screen::height() / 2.0f}; }
    // Press and release are queued together but show in successive frames. The third frame would
    // expose a late or repeated callback.
    void Tap(Vector2 at) {
        InputSimulator::PointerPress(at);
        InputSimulator::PointerRelease();
        Step(3);
    }

    Camera* camera = nullptr;
    GameObject* box = nullptr;
    Recorder* recorder = nullptr;
};

TEST_F(ColliderPointerTest, ATapOverTheColliderReachesItsBehaviours) {
    Step();
    Tap(Centre());
    EXPECT_EQ(recorder->calls, "down up tap ");
}

TEST_F(ColliderPointerTest, APressThatMissesOrIsReleasedElsewhereIsNoTap) {
    Step();
    Tap({10.0f, 10.0f});
    EXPECT_EQ(recorder->calls, "");
    InputSimulator::PointerPress(Centre());
    Step();
    InputSimulator::PointerMove({10.0f, 10.0f});
    // The box that took the press still hears the release, but gets no tap because the pointer has
    // left it.
    InputSimulator::PointerRelease();
    Step(2);
    EXPECT_EQ(recorder->calls, "down up ");
}

TEST_F(ColliderPointerTest, AUiGraphicOnTopTakesThePress) {
    Canvas& canvas = ui::CreateCanvas("Hud");
    // The stretched image covers the screen's centre, so the same tap that reaches the box
    // elsewhere stops at the UI.
    ui::CreateStretched("Cover", canvas.transform()).gameObject().AddComponent<Image>();
    Step();
    Tap(Centre());
    EXPECT_EQ(recorder->calls, "");
    const UiResult pressed = Press("Box");
    EXPECT_FALSE(pressed.ok);
    EXPECT_NE(pressed.reason.find("covered by the UI"), std::string::npos) << pressed.reason;
}

TEST_F(ColliderPointerTest, PressByPathAimsAtTheCollider) {
    Step();
    EXPECT_TRUE(Press("Box").ok);
    EXPECT_EQ(recorder->calls, "down up tap ");
}

TEST_F(ColliderPointerTest, PressByPathSaysWhyItCouldNot) {
    MakeBox("Front", {0, 0, 5});
    Step();
    UiResult r = Press("Box");
    EXPECT_NE(r.reason.find("covered by 'Front'"), std::string::npos) << r.reason;
    // Clearing here makes the later check on calls cover the presses that follow.
    recorder->calls.clear();

    box->transform().SetPosition({0, 0, -10});
    r = Press("Box");
    EXPECT_NE(r.reason.find("behind the main camera"), std::string::npos) << r.reason;

    // The box is still behind the camera's place, yet the missing camera is the reason given.
    camera->gameObject().SetActive(false);
    r = Press("Box");
    EXPECT_NE(r.reason.find("no main camera"), std::string::npos) << r.reason;
    EXPECT_EQ(recorder->calls, "");

    // The camera is still off as well, so the search for a handler comes before the camera check.
    recorder->SetEnabled(false);
    r = Press("Box");
    EXPECT_NE(r.reason.find("nothing to press"), std::string::npos) << r.reason;
}

TEST_F(ColliderPointerTest, AHandlerDestroyedByThePressEndsTheDelivery) {
    class Destroyer : public Behaviour, public IColliderPointerHandler {
    public:
        void OnMouseDown() override { DestroyImmediate(&gameObject()); }
    };
    GameObject& other = MakeBox("Other", {0, 0, 10});
    // The fixture's box stands at the same spot and would compete for the press.
    box->SetActive(false);
    other.AddComponent<Destroyer>();
    Step();
    // The handler dies during the down callback, before up and tap are due. The press still counts
    // as delivered, and nothing may touch the dead object afterwards.
    EXPECT_TRUE(Press("Other").ok);
    EXPECT_EQ(FindByPath("Other"), nullptr);
}

}  // namespace
