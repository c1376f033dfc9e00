/*
 * Steps a small menu state machine frame by frame and checks when states change, how their time
 * advances and what the animator reports. The tests share one controller with three states, built
 * anew for each animator, and set its parameters between steps; a change takes effect on a
 * following step, not in the setter. The expected numbers rest on 60 frames to a second, so 30
 * steps are half a second. The later tests cover clip events, unknown names, an animator without a
 * controller, the inverse kinematics callback and particle systems.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;
using Mode = AnimatorCondition::Mode;

// Hidden -> Shown on the trigger "show"; Shown -> Hiding when "Show" goes false;
// Hiding (a 0.5 s clip) -> Hidden at its end.
std::shared_ptr<AnimatorController> MenuController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Menu";
    // The trigger `show` and the bool `Show` differ only in case, so parameter names must be
    // compared with case.
    c->parameters = {{"show", AnimatorParameterType::Trigger}, {"Show", AnimatorParameterType::Bool},
                     {"speed", AnimatorParameterType::Float, 1.0f}};
    AnimatorStateDefinition hidden{"Hidden", AnimationClip::Create("idle", 2.0f, true), 1.0f, "", {}};
    hidden.transitions.push_back({"Shown", {{Mode::If, "show"}}});
    // The last text names the parameter that scales this state's speed; it starts at 1 and lets a
    // test double the speed while the state runs.
    AnimatorStateDefinition shown{"Shown", AnimationClip::Create("loop", 1.0f, true), 1.0f, "speed", {}};
    shown.transitions.push_back({"Hiding", {{Mode::IfNot, "Show"}}});
    AnimatorStateDefinition hiding{"Hiding", AnimationClip::Create("hide", 0.5f), 1.0f, "", {}};
    // There is no condition here, only an exit time of 1.0, the end of the clip: the state leaves
    // by itself after 0.5 s.
    hiding.transitions.push_back({"Hidden", {}, true, 1.0f});
    // The states are copied in, so their transitions must be complete by now. `Hidden` comes first
    // and is the state an animator starts in.
    c->states = {hidden, shown, hiding};
    return c;
}

// Several recorders can write to one list owned by the test, which shows the order of calls across
// states. Each keeps its own loop counts.
struct Recorder : StateMachineBehaviour {
    std::vector<std::string>* calls;
    std::vector<int> loops;
    explicit Recorder(std::vector<std::string>* c) : calls(c) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo& s, int) override { calls->push_back("enter " + s.name); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& s, int) override {
        // The whole part of the normalized time is the number of finished loops: 2.5 gives 2.
        loops.push_back(static_cast<int>(s.normalizedTime));
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& s, int) override { calls->push_back("exit " + s.name); }
};

class AnimatorTest : public testing_support::EngineTest {
protected:
    Animator& Make() {
        auto* a = GameObject::Create("Menu").AddComponent<Animator>();
        a->SetRuntimeAnimatorController(MenuController());
        return *a;
    }
};

TEST_F(AnimatorTest, TriggersStaySetUntilATransitionConsumesThem) {
    Animator& a = Make();
    // Without this, `Shown` would leave for `Hiding` as soon as its condition was looked at.
    a.SetBool("Show", true);
    Step();  // enters Hidden
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Hidden");

    a.SetTrigger("show");
    EXPECT_TRUE(a.GetTrigger("show"));
    Step();
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Shown");
    EXPECT_FALSE(a.GetTrigger("show")) << "consumed by the transition";

    // In Shown nothing listens to the trigger: it waits, set, for many frames.
    a.SetTrigger("show");
    Step(30);
    EXPECT_TRUE(a.GetTrigger("show"));
    // ...and is consumed as soon as a state that uses it is reached.
    a.SetBool("Show", false);
    Step();
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Hiding");
    // 0.5 s of hiding (30 frames), then back to Hidden, where the waiting trigger fires at once.
    std::int64_t hidingFrom = Time::frameCount();
    // The limit of 40 frames is above the 30 expected, so a transition that never comes fails here
    // instead of waiting on.
    ASSERT_TRUE(engine().RunUntil([&] { return a.GetCurrentAnimatorStateInfo().name != "Hiding"; }, 40));
    EXPECT_NEAR(static_cast<double>(Time::frameCount() - hidingFrom), 30.0, 1.0);
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Hidden");
    // Arriving in `Hidden` does not consume the trigger in the same step; one step makes one
    // transition.
    EXPECT_TRUE(a.GetTrigger("show"));
    Step();
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Shown");
    EXPECT_FALSE(a.GetTrigger("show"));

    // A reset trigger is never seen.
    a.SetBool("Show", false);
    // Enough for the step into `Hiding`, its 30 frames and the return to `Hidden`, where a trigger
    // could act.
    Step(40);
    a.SetTrigger("show");
    a.ResetTrigger("show");
    Step(5);
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Hidden");
}

TEST_F(AnimatorTest, StateTimeStepsWithTheClipAndTheSpeeds) {
    Animator& a = Make();
    std::vector<std::string> calls;
    // `Hidden` gets no recorder, so the list checked at the end starts with entering `Shown`.
    Recorder* shown = a.AddStateBehaviour<Recorder>("Shown", &calls);
    a.AddStateBehaviour<Recorder>("Hiding", &calls);
    a.SetBool("Show", true);
    a.SetTrigger("show");
    Step(2);  // Hidden, then Shown at time 0
    ASSERT_EQ(a.GetCurrentAnimatorStateInfo().name, "Shown");
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().length, 1.0f);

    Step(30);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-4f);
    a.SetFloat("speed", 2.0f);
    Step(60);  // one more second at double speed: two loops
    // 60 frames at double speed add 2 loops to the 0.5 already played.
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo().normalizedTime, 2.5f, 1e-4f);
    EXPECT_EQ(shown->loops.back(), 2);
    // 30 and 60 steps make 90 updates: the step that enters the state does not count as one.
    EXPECT_EQ(shown->loops.size(), 90u);

    // Time scale 0 stops a normal animator; an unscaled one goes on.
    Time::SetTimeScale(0.0f);
    Step(30);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo().normalizedTime, 2.5f, 1e-4f);
    a.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    Step(15);
    // The speed parameter is still 2, so 15 unscaled frames add 15 / 60 * 2 = 0.5.
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo().normalizedTime, 3.0f, 1e-4f);

    // A disabled animator keeps its state and does not advance.
    a.SetEnabled(false);
    a.SetBool("Show", false);
    Step(10);
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Shown");
    a.SetEnabled(true);
    Step();
    // The bool changed while the animator was disabled takes effect on the first step after it is
    // enabled. `Shown` is not entered a second time, so its state survived.
    EXPECT_EQ(calls, (std::vector<std::string>{"enter Shown", "exit Shown", "enter Hiding"}));
}

TEST_F(AnimatorTest, PlayAndEventsAndMissingNamesAreLoggedOnce) {
    LogCapture log;
    Animator& a = Make();
    auto clip = AnimationClip::Create("reveal", 1.0f);
    clip->AddEvent({0.5f, "UpdatePartLevel"});
    clip->AddEvent({0.75f, "Unhandled"});
    auto controller = std::make_shared<AnimatorController>(*MenuController());
    controller->states.push_back({"Reveal", clip, 1.0f, "", {}});
    a.SetRuntimeAnimatorController(controller);
    int levels = 0;
    a.SetEventHandler("UpdatePartLevel", [&] { ++levels; });

    a.Play("Reveal");
    a.Play("NoSuchState");
    a.SetFloat("nope", 1.0f);
    a.SetFloat("nope", 2.0f);
    a.SetInteger("Show", 3);  // a bool, not an int
    Step();
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Reveal");
    // Together with the step before, 60 frames take the one-second clip past both events once, so
    // the handler runs exactly once.
    Step(59);
    EXPECT_EQ(levels, 1);
    EXPECT_FALSE(a.HasParameter("nope"));
    // The integer written to a bool parameter was dropped, not converted to true.
    EXPECT_FALSE(a.GetBool("Show"));
    // Five bad uses give four warnings, because the second write to `nope` is not reported again.
    EXPECT_EQ(log.Count(LogLevel::Warning), 4u);  // missing state, float, int, event receiver
    EXPECT_TRUE(log.Contains("NoSuchState"));
    EXPECT_TRUE(log.Contains("Unhandled"));

    // Without a controller parameters are kept by name and logged for tests.
    auto* free = GameObject::Create("Badge").AddComponent<Animator>();
    free->SetBool("show", true);
    free->SetTrigger("PopUp");
    Step(10);
    EXPECT_TRUE(free->GetBool("show"));
    // With no states there is no transition to consume the trigger, so it stays set through the
    // ten steps.
    EXPECT_TRUE(free->GetTrigger("PopUp"));
    ASSERT_EQ(free->log().size(), 2u);
    EXPECT_EQ(free->log()[1].kind, AnimatorLogEntry::Kind::SetTrigger);
    EXPECT_EQ(free->log()[1].name, "PopUp");
}

// Sets the goals from inside the callback, as a game script would, and notes the frame of each
// call.
struct IkRider : Behaviour {
    std::vector<std::int64_t> frames;
    void OnAnimatorIK(int) override {
        auto* a = GetComponent<Animator>();
        a->SetIKPosition(AvatarIKGoal::LeftHand, {1, 2, 3});
        a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
        a->SetLookAtWeight(0.35f);
        frames.push_back(Time::frameCount());
    }
};

TEST_F(AnimatorTest, IkPassReachesTheObjectsBehavioursEveryFrame) {
    Animator& a = Make();
    auto* rider = a.gameObject().AddComponent<IkRider>();
    Step(3);
    // Exactly one call a frame, beginning with the first step.
    EXPECT_EQ(rider->frames, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(a.GetIKPosition(AvatarIKGoal::LeftHand), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(a.GetIKPositionWeight(AvatarIKGoal::LeftHand), 1.0f);
    EXPECT_FLOAT_EQ(a.lookAt().weight, 0.35f);
}

TEST_F(AnimatorTest, ParticleSystemsPlayStopAndEnd) {
    GameObject& root = GameObject::Create("Confetti");
    auto* p = root.AddComponent<ParticleSystem>();
    GameObject& child = GameObject::Create("Sparks");
    child.transform().SetParent(&root.transform());
    auto* c = child.AddComponent<ParticleSystem>();
    EXPECT_TRUE(p->isPlaying());  // plays on awake
    // Stopping the parent also stops the child's system, whereas `Play(false)` below starts the
    // parent alone.
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FALSE(c->isPlaying());
    p->SetLoop(false);
    p->SetDuration(0.5f);
    p->Play(false);
    EXPECT_FALSE(c->isPlaying());
    // 29 frames are just short of the 0.5 s duration and two more pass it. Looping had to be
    // switched off, or the system would start over instead of ending.
    Step(29);
    EXPECT_TRUE(p->isPlaying());
    Step(2);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(p->isStopped());
}

}  // namespace
