/*
 * Exercises coroutines hosted by behaviours: when they first run, what each kind of wait depends
 * on, and which changes to the host end them. A test starts a routine on a component, advances
 * frames with Step, and reads counters or logs that the routine body writes. Delayed calls made
 * with Invoke are checked in the same way. The timing sums rest on a step of 1/60 s.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class Host : public Behaviour {
public:
    int ticks = 0;
    bool finished = false;

    // Ticks before each wait, so n = 3 gives tick 1 at the start, ticks 2 and 3 on the next two
    // frames, and finished on the third.
    Routine CountFrames(int n) {
        for (int i = 0; i < n; ++i) {
            ++ticks;
            co_await NextFrame{};
        }
        finished = true;
    }
    // Never ends by itself, so a stopped handle can only be the effect of what was done to its
    // host.
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    Routine Child(std::vector<std::string>& log) {
        log.push_back("child begins");
        co_await NextFrame{};
        log.push_back("child ends");
    }
    Routine Parent(std::vector<std::string>& log) {
        log.push_back("parent begins");
        // The child starts at once, inside this await, and the parent goes on in the same frame in
        // which the child ends.
        co_await Child(log);
        log.push_back("parent resumes");
    }
};

}  // namespace

class Routines : public testing_support::EngineTest {};

TEST_F(Routines, RunSynchronouslyToFirstWaitThenOncePerFrame) {
    auto* host = GameObject::Create("h").AddComponent<Host>();
    auto handle = host->StartCoroutine(host->CountFrames(3));
    EXPECT_EQ(host->ticks, 1);
    EXPECT_TRUE(handle.IsRunning());
    Step();
    EXPECT_EQ(host->ticks, 2);
    Step(2);
    EXPECT_TRUE(host->finished);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(Routines, HostTransitionsDecideWhetherARoutineLives) {
    struct Case {
        const char* name;
        std::function<void(Host&, RoutineHandle&)> transition;
        bool keepsRunning;
    };
    const std::vector<Case> cases = {
        {"component disabled", [](Host& h, RoutineHandle&) { h.SetEnabled(false); }, true},
        {"object deactivated", [](Host& h, RoutineHandle&) { h.gameObject().SetActive(false); }, false},
        {"parent deactivated",
         [](Host& h, RoutineHandle&) { h.transform().parent()->gameObject().SetActive(false); }, false},
        {"object destroyed", [](Host& h, RoutineHandle&) { Destroy(&h.gameObject()); }, false},
        {"component destroyed at once", [](Host& h, RoutineHandle&) { DestroyImmediate(&h); }, false},
        {"stopped by handle", [](Host& h, RoutineHandle& r) { h.StopCoroutine(r); }, false},
        {"stop all", [](Host& h, RoutineHandle&) { h.StopAllCoroutines(); }, false},
        {"deactivated and reactivated", [](Host& h, RoutineHandle&) {
             h.gameObject().SetActive(false);
             h.gameObject().SetActive(true);
         }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        auto& parent = GameObject::Create("parent");
        auto& o = GameObject::Create("h");
        o.transform().SetParent(&parent.transform());
        // A handle rather than a raw pointer, because some transitions destroy the host and the
        // check below must be able to notice that.
        Handle<Host> host(o.AddComponent<Host>());
        RoutineHandle r = host->StartCoroutine(host->Forever());
        Step();
        int before = host->ticks;
        c.transition(*host, r);
        // More than one frame, so a deferred Destroy takes effect and a surviving routine has time
        // to tick again.
        Step(3);
        EXPECT_EQ(r.IsRunning(), c.keepsRunning);
        if (host) {
            EXPECT_EQ(host->ticks > before, c.keepsRunning);
        }
    }
}

TEST_F(Routines, StartIsRefusedOnAnInactiveHost) {
    LogCapture log;
    auto& o = GameObject::Create("h");
    auto* host = o.AddComponent<Host>();
    o.SetActive(false);
    auto r = host->StartCoroutine(host->CountFrames(2));
    EXPECT_FALSE(r.IsRunning());
    // Calling CountFrames only creates the routine. Its body runs when StartCoroutine accepts it,
    // so a refusal leaves ticks at 0.
    EXPECT_EQ(host->ticks, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "inactive"));
}

TEST_F(Routines, WhichWaitsResumeWhileTheTimeScaleIsZero) {
    struct Waiter : Behaviour {
        std::vector<std::string> resumed;
        Routine Wait(std::string name, int kind) {
            switch (kind) {
                case 0: co_await NextFrame{}; break;
                case 1: co_await WaitForSeconds{0.1f}; break;
                case 2: co_await WaitForSecondsRealtime{0.1f}; break;
                case 3: co_await WaitUntil{[] { return Time::frameCount() > 3; }}; break;
                case 4: co_await EndOfFrame{}; break;
                case 5: co_await WaitForFixedUpdate{}; break;
            }
            resumed.push_back(name);
        }
    };
    auto* w = GameObject::Create("w").AddComponent<Waiter>();
    // Set before the routines start, so no scaled time passes for them. The 30 steps are 0.5 s of
    // real time, well over the 0.1 s waits.
    Time::SetTimeScale(0.0f);
    const char* names[] = {"next frame", "scaled seconds", "real seconds", "until", "end of frame", "fixed step"};
    for (int k = 0; k < 6; ++k) w->StartCoroutine(w->Wait(names[k], k));
    Step(30);
    // Sorted because the test asks which waits resumed, not in which order.
    std::sort(w->resumed.begin(), w->resumed.end());
    EXPECT_EQ(w->resumed, (std::vector<std::string>{"end of frame", "next frame", "real seconds", "until"}));

    Time::SetTimeScale(1.0f);
    // 10/60 s is about 0.17 s of scaled time, enough for the 0.1 s wait and a fixed step.
    Step(10);
    EXPECT_EQ(w->resumed.size(), 6u);
}

TEST_F(Routines, ScaledSecondsFollowGameTime) {
    struct Timer : Behaviour {
        double resumedAt = -1;
        Routine Run() {
            co_await WaitForSeconds{0.5f};
            resumedAt = Time::time();
        }
    };
    auto* t = GameObject::Create("t").AddComponent<Timer>();
    t->StartCoroutine(t->Run());
    Step(29);  // 29/60 s < 0.5 s
    EXPECT_LT(t->resumedAt, 0);
    // 31 steps make about 0.517 s, just past the wait and under the 0.55 upper bound.
    Step(2);
    EXPECT_GE(t->resumedAt, 0.5);
    EXPECT_LT(t->resumedAt, 0.55);
}

TEST_F(Routines, NestedRoutinesAndPollables) {
    std::vector<std::string> log;
    auto* host = GameObject::Create("h").AddComponent<Host>();
    host->StartCoroutine(host->Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins"}));
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent resumes"}));

    struct TaskWaiter : Behaviour {
        bool done = false;
        // The task is taken by value, yet the result set later on the test's own copy arrives
        // here, so copies share one state.
        Routine Run(Task<int> t) {
            co_await t;
            done = t.Result() == 42;
        }
    };
    auto* tw = GameObject::Create("tw").AddComponent<TaskWaiter>();
    Task<int> task;
    tw->StartCoroutine(tw->Run(task));
    Step(5);
    EXPECT_FALSE(tw->done);
    task.TrySetResult(42);
    Step();
    EXPECT_TRUE(tw->done);
}

TEST_F(Routines, ARoutineThatDestroysItsHostStopsCleanly) {
    struct SelfDestroyer : Behaviour {
        int after = 0;
        Routine Run() {
            co_await NextFrame{};
            // The host dies while its own routine is executing. The body runs on to the next wait
            // and is never resumed from there, so it must not touch members in between.
            DestroyImmediate(&gameObject());
            co_await NextFrame{};
            ++after;  // never reached: the host is gone
        }
    };
    Handle<SelfDestroyer> s(GameObject::Create("s").AddComponent<SelfDestroyer>());
    auto r = s->StartCoroutine(s->Run());
    Step(3);
    EXPECT_FALSE(s);
    EXPECT_FALSE(r.IsRunning());
}

TEST_F(Routines, DelayedCallsByNameInScaledTime) {
    auto& o = GameObject::Create("i");
    auto* host = o.AddComponent<Host>();
    int fired = 0;
    host->Invoke("Splash", 0.25f, [&] { ++fired; });
    // The same name does not replace the earlier call; both stay pending and fire separately.
    host->Invoke("Splash", 0.5f, [&] { ++fired; });
    // Adds 100 so that a cancelled call that fired anyway would stand out in the count.
    host->Invoke("Other", 0.1f, [&] { fired += 100; });
    host->CancelInvoke("Other");
    EXPECT_TRUE(host->IsInvoking("Splash"));
    EXPECT_FALSE(host->IsInvoking("Other"));
    host->SetEnabled(false);  // delayed calls survive a disable

    Time::SetTimeScale(0.0f);
    Step(60);
    EXPECT_EQ(fired, 0);
    Time::SetTimeScale(1.0f);
    // 16 steps are about 0.27 s, past 0.25 but short of 0.5; the next 16 reach about 0.53 s and
    // release the second call.
    Step(16);
    EXPECT_EQ(fired, 1);
    Step(16);
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(host->IsInvoking());

    host->Invoke("Late", 0.1f, [&] { fired += 10; });
    // The destroy completes in the first frame, before the 0.1 s are up, and takes the pending
    // call with it. 20 steps would otherwise have been enough to fire it.
    Destroy(&o);
    Step(20);
    EXPECT_EQ(fired, 2);
}
