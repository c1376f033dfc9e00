// Code the engine calls but does not own (hooks, recipes, builders, queued actions, routines
// and their wait conditions) may throw anything: the engine logs what it was calling and goes on.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/GuardedCall.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using Lines = std::vector<std::string>;

namespace {

// Nothing is the control case: each site must leave the same notes behind with and without a
// throw.
enum class Thrown { Nothing, StdException, NonStdValue };

void PrintTo(Thrown t, std::ostream* os) {
    *os << (t == Thrown::Nothing ? "Nothing" : t == Thrown::StdException ? "StdException" : "NonStdValue");
}

// An int has no what() to report, so it takes the engine's path for unknown exceptions.
void Throw(Thrown thrown) {
    if (thrown == Thrown::StdException) throw std::runtime_error("boom");
    if (thrown == Thrown::NonStdValue) throw 42;
}

// The site lambdas live outside the test fixture and cannot use its Step, so they go through the
// current engine.
void StepFrame() { Engine::Current().Step(); }

class Caller : public Behaviour {
public:
    // Waiting a frame first makes the throw happen when the engine resumes the routine, not inside
    // StartCoroutine.
    Routine ThrowsAfterAFrame(Thrown thrown) {
        co_await NextFrame{};
        Throw(thrown);
    }
    // The throw comes from the condition the engine polls, not from the routine's body; without a
    // throw the condition is true and the routine ends.
    Routine WaitsOnACondition(Thrown thrown) {
        co_await WaitUntil([thrown] {
            Throw(thrown);
            return true;
        });
    }
    // Started after the throwing routine, it shows that the remaining routines are still resumed
    // in that frame.
    Routine NotesTheNextFrame(Lines& after) {
        co_await NextFrame{};
        after.push_back("next routine");
    }
};

class HookThrower : public Behaviour {
public:
    // Awake runs inside AddComponent, before the caller has a pointer to set fields on, so these
    // have to be static and filled in beforehand.
    static inline Thrown thrown = Thrown::Nothing;
    static inline Lines* after = nullptr;
    void Awake() override { Throw(thrown); }
    // Shows that a throw from Awake does not keep the same component from being enabled.
    void OnEnable() override { after->push_back("OnEnable"); }
};

class UpdateThrower : public Behaviour {
public:
    // A plain field is enough here, as Update does not run until the frame is stepped.
    Thrown thrown = Thrown::Nothing;
    void Update() override { Throw(thrown); }
};

class TriggerThrower : public Behaviour {
public:
    Thrown thrown = Thrown::Nothing;
    void OnTriggerEnter(Collider&) override { Throw(thrown); }
};

// Added to the same object after the thrower, so its note shows that one callback's throw does not
// cut off the next component's.
class TriggerNoter : public Behaviour {
public:
    Lines* after = nullptr;
    void OnTriggerEnter(Collider&) override { after->push_back("next OnTriggerEnter"); }
};

class UpdateNoter : public Behaviour {
public:
    Lines* after = nullptr;
    void Update() override { after->push_back("next Update"); }
};

// One place the engine calls foreign code: `run` arranges a call that throws `thrown`, runs
// it, and notes in `after` what the engine did next.
struct Site {
    // Becomes part of the test's name, so it may hold only letters and digits.
    const char* name;
    // The engine's description of the call, expected word for word in the error after "exception
    // in".
    std::string what;
    // What the engine must still do after the call, in order; run fills a list that is compared
    // with this one.
    Lines after;
    std::function<void(Thrown, Lines&)> run;
};

// The table is built on first use, which matters because the suite's registration asks for its
// size during static initialization.
const std::vector<Site>& Sites() {
    static const std::vector<Site> sites = {
        {"DispatcherAction",
         "a main-thread action",
         {"next action"},
         [](Thrown thrown, Lines& after) {
             // The throwing action is queued first, so the second one runs only if the drain
             // survives the throw.
             MainThreadDispatcher::Enqueue([thrown] { Throw(thrown); });
             MainThreadDispatcher::Enqueue([&after] { after.push_back("next action"); });
             StepFrame();
         }},
        {"DelayedCall",
         "delayed call 'Ring'",
         {"next call"},
         [](Thrown thrown, Lines& after) {
             auto* caller = GameObject::Create("caller").AddComponent<Caller>();
             // Both calls have a delay of 0 and come due in the same frame, the throwing one
             // first.
             caller->Invoke("Ring", 0.0f, [thrown] { Throw(thrown); });
             caller->Invoke("Note", 0.0f, [&after] { after.push_back("next call"); });
             StepFrame();
         }},
        {"Routine",
         "a routine of 'caller'",
         {"next routine", "stopped"},
         [](Thrown thrown, Lines& after) {
             auto* caller = GameObject::Create("caller").AddComponent<Caller>();
             auto throwing = caller->StartCoroutine(caller->ThrowsAfterAFrame(thrown));
             caller->StartCoroutine(caller->NotesTheNextFrame(after));
             StepFrame();
             // Holds for all three kinds: a routine that threw is ended, and one that did not has
             // run to its end in this frame.
             if (!throwing.IsRunning()) after.push_back("stopped");
         }},
        {"WaitCondition",
         "wait condition of a routine of 'caller'",
         {"next routine", "stopped"},
         [](Thrown thrown, Lines& after) {
             auto* caller = GameObject::Create("caller").AddComponent<Caller>();
             auto waiting = caller->StartCoroutine(caller->WaitsOnACondition(thrown));
             caller->StartCoroutine(caller->NotesTheNextFrame(after));
             StepFrame();
             if (!waiting.IsRunning()) after.push_back("stopped");
         }},
        {"SceneRecipe",
         "scene recipe 'GuardedTrack'",
         {"loaded GuardedTrack", "object kept"},
         [](Thrown thrown, Lines& after) {
             // The object is created before the throw, so finding it afterwards shows that a
             // failed recipe is not rolled back.
             SceneManager::RegisterScene("GuardedTrack", [thrown](Scene&) {
                 GameObject::Create("built");
                 Throw(thrown);
             });
             // The handle must live past the step; dropping it would unsubscribe before the scene
             // is reported as loaded.
             auto loaded = SceneManager::sceneLoaded().Subscribe(
                 [&after](Scene scene, LoadSceneMode) { after.push_back("loaded " + scene.name()); });
             SceneManager::LoadScene("GuardedTrack");
             StepFrame();
             if (GameObject::Find("built")) after.push_back("object kept");
         }},
        {"LifecycleHook",
         "Awake of 'hooked'",
         {"OnEnable"},
         [](Thrown thrown, Lines& after) {
             // The statics are set before AddComponent, which runs both hooks at once; no frame is
             // needed.
             HookThrower::thrown = thrown;
             HookThrower::after = &after;
             GameObject::Create("hooked").AddComponent<HookThrower>();
         }},
        {"UpdateHook",
         "Update of 'first'",
         {"next Update"},
         [](Thrown thrown, Lines& after) {
             // The two behaviours sit on different objects, so the throw must not stop the
             // engine's walk over the others.
             GameObject::Create("first").AddComponent<UpdateThrower>()->thrown = thrown;
             GameObject::Create("second").AddComponent<UpdateNoter>()->after = &after;
             StepFrame();
         }},
        {"ContactCallback",
         "OnTriggerEnter of 'gate'",
         {"next OnTriggerEnter"},
         [](Thrown thrown, Lines& after) {
             GameObject& gate = GameObject::Create("gate");
             auto* box = gate.AddComponent<BoxCollider>();
             box->SetIsTrigger(true);
             gate.AddComponent<TriggerThrower>()->thrown = thrown;
             gate.AddComponent<TriggerNoter>()->after = &after;
             GameObject& ball = GameObject::Create("ball");
             ball.AddComponent<SphereCollider>()->SetRadius(0.5f);
             // A ball without gravity stays where it was created, overlapping the trigger box at
             // the same default position.
             ball.AddComponent<Rigidbody>()->SetUseGravity(false);
             // Contact may take a few frames to be reported, so up to three are allowed, stopping
             // at the first note.
             for (int i = 0; i < 3 && after.empty(); ++i) StepFrame();
         }},
        {"PrefabBuilder",
         "prefab builder 'Coin'",
         {"instantiated Coin(Clone)"},
         [](Thrown thrown, Lines& after) {
             // Instantiate still returns the new object when its builder throws, and its name
             // carries the clone suffix.
             GameObject& root = Instantiate(Prefab{"Coin", [thrown](GameObject&) { Throw(thrown); }});
             after.push_back("instantiated " + root.name());
         }},
    };
    return sites;
}

using Case = std::tuple<std::size_t, Thrown>;

class GuardedCalls : public testing_support::EngineTest, public ::testing::WithParamInterface<Case> {};

TEST_P(GuardedCalls, WhateverIsThrownIsLoggedWithWhatWasCalledAndTheCallerGoesOn) {
    const auto& [index, thrown] = GetParam();
    const Site& site = Sites()[index];
    LogCapture log;
    Lines after;
    site.run(thrown, after);

    // Compared for every kind of throw, so the caller must go on exactly as it does when nothing
    // goes wrong.
    EXPECT_EQ(after, site.after);
    Lines errors;
    for (const auto& entry : log.entries())
        if (entry.level == LogLevel::Error) errors.push_back(entry.message);
    // Comparing the whole list also proves the number of errors: none without a throw and exactly
    // one with it, such as "exception in Update of 'first': boom".
    switch (thrown) {
        case Thrown::Nothing:
            EXPECT_EQ(errors, Lines{});
            break;
        case Thrown::StdException:
            EXPECT_EQ(errors, Lines{"exception in " + site.what + ": boom"});
            break;
        case Thrown::NonStdValue:
            EXPECT_EQ(errors, Lines{"unknown exception in " + site.what});
            break;
    }
}

// GoogleTest wants unique names of letters, digits and underscores; joining site and kind gives
// names such as Routine_NoThrow.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    const Thrown thrown = std::get<1>(info.param);
    const char* kind = thrown == Thrown::Nothing        ? "NoThrow"
                       : thrown == Thrown::StdException ? "StdException"
                                                        : "NonStdValue";
    return std::string(Sites()[std::get<0>(info.param)].name) + "_" + kind;
}

// Nine sites times three kinds make 27 tests, and a site added to the table is picked up through
// its size.
INSTANTIATE_TEST_SUITE_P(Sites, GuardedCalls,
                         ::testing::Combine(::testing::Range<std::size_t>(0, Sites().size()),
                                            ::testing::Values(Thrown::Nothing, Thrown::StdException,
                                                              Thrown::NonStdValue)),
                         CaseName);

// Building a description costs a string, so a callable one is invoked only after a throw; the
// counter proves it.
TEST(CallGuarded, SaysWhetherTheCallReturnedAndDescribesItOnlyWhenItThrew) {
    LogCapture log;
    int described = 0;
    auto describe = [&] {
        ++described;
        return std::string("the described call");
    };
    EXPECT_TRUE(CallGuarded(describe, [] {}));
    EXPECT_EQ(described, 0);
    // A thrown std::string is a class object but does not derive from std::exception, so its text
    // is not reported.
    EXPECT_FALSE(CallGuarded(describe, [] { throw std::string("not an exception class"); }));
    EXPECT_EQ(described, 1);
    // A description may also be given as plain text instead of a callable.
    EXPECT_FALSE(CallGuarded("a plain call", [] { throw std::logic_error("bad"); }));
    // The call that returned normally left no entry in the log.
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_EQ(log.entries()[0].message, "unknown exception in the described call");
    EXPECT_EQ(log.entries()[1].message, "exception in a plain call: bad");
}

}  // namespace
