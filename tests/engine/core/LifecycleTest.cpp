/*
 * Pins down when lifecycle hooks run and what creation, activation, scene loads and destruction
 * leave behind. Recorder components append their hooks to the fixture's journal, and Take() drains
 * it, so each expectation covers only what happened since the previous one. Step() advances the
 * engine by a frame and Restart() replaces the engine, which separates table cases from each
 * other. Many checks therefore depend on whether they stand before or after a Step.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using Lines = std::vector<std::string>;

class Lifecycle : public testing_support::EngineTest {
protected:
    // One log for all recorders of a test, so hooks from different objects and scene events appear
    // in their true relative order.
    Journal journal;
};

TEST_F(Lifecycle, OrderAcrossCreationActivationAndDestroy) {
    struct Case {
        const char* name;
        std::function<void(Journal&)> act;  // runs before the first frame
        Lines beforeFrame;                  // hooks seen inside act()
        Lines afterFrame;                   // hooks seen during the next frame
    };
    const std::vector<Case> cases = {
        {"active object: Awake and OnEnable at once, Start next frame",
         [](Journal& j) { GameObject::Create("a").AddComponent<Recorder>(j); },
         {"a:Awake", "a:OnEnable"},
         {"a:Start"}},
        {"inactive object: nothing until activated",
         [](Journal& j) {
             auto& o = GameObject::Create("a");
             // Deactivation has to come before AddComponent, because adding to an active object
             // runs Awake and OnEnable inside the call.
             o.SetActive(false);
             o.AddComponent<Recorder>(j);
         },
         {},
         {}},
        {"disabled component: Awake runs, OnEnable and Start wait",
         [](Journal& j) {
             auto& o = GameObject::Create("a");
             o.SetActive(false);
             // The object is kept inactive until the component is disabled; otherwise OnEnable
             // would already have run. Activating the object then yields Awake alone.
             o.AddComponent<Recorder>(j)->SetEnabled(false);
             o.SetActive(true);
         },
         {"a:Awake"},
         {}},
        {"child of inactive parent wakes with the parent",
         [](Journal& j) {
             auto& parent = GameObject::Create("p");
             parent.SetActive(false);
             auto& child = GameObject::Create("c");
             child.transform().SetParent(&parent.transform());
             // The child gets its recorder before the parent does, yet the parent's hooks are
             // expected first: waking follows the tree, not the order of adding. Each object
             // finishes both Awake and OnEnable before the next one begins.
             child.AddComponent<Recorder>(j);
             parent.AddComponent<Recorder>(j);
             parent.SetActive(true);
         },
         {"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable"},
         {"p:Start", "c:Start"}},
        {"deferred destroy: hooks at the end of the frame",
         [](Journal& j) {
             auto& o = GameObject::Create("a");
             o.AddComponent<Recorder>(j);
             // Destroy only marks the object, so it still gets its Start in the coming frame
             // before OnDisable and OnDestroy close that frame.
             Destroy(&o);
         },
         {"a:Awake", "a:OnEnable"},
         {"a:Start", "a:OnDisable", "a:OnDestroy"}},
        {"immediate destroy of a component keeps its object",
         [](Journal& j) {
             auto& o = GameObject::Create("a");
             DestroyImmediate(o.AddComponent<Recorder>(j));
             EXPECT_TRUE(o.alive());
             EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
         },
         {"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnDestroy"},
         {}},
        {"never-awakened component gets no OnDestroy",
         [](Journal& j) {
             auto& o = GameObject::Create("a");
             // Since the object is never active, Awake never runs, and OnDestroy is owed only to
             // components that have awakened.
             o.SetActive(false);
             o.AddComponent<Recorder>(j);
             DestroyImmediate(&o);
         },
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Taken after Restart so that anything the previous case or the end of its engine wrote is
        // dropped before this case starts.
        journal.Take();
        c.act(journal);
        EXPECT_EQ(journal.Take(), c.beforeFrame);
        Step();
        EXPECT_EQ(journal.Take(), c.afterFrame);
    }
}

TEST_F(Lifecycle, InactivePrefabDefersHooksAndBuilderFieldsPrecedeAwake) {
    // The final false makes the copies start inactive. The recorder gets its own label because the
    // copy's name would be "Bike(Clone)".
    Prefab bike{"Bike",
                [this](GameObject& root) {
                    auto* r = root.AddComponent<Recorder>(journal, "bike");
                    r->field = 7;  // set after AddComponent, before Awake
                },
                false};
    GameObject& copy = Instantiate(bike);
    EXPECT_EQ(copy.name(), "Bike(Clone)");
    EXPECT_TRUE(journal.Take().empty());
    Step();
    EXPECT_TRUE(journal.Take().empty()) << "an inactive copy must not start";

    copy.SetActive(true);
    EXPECT_EQ(journal.Take(), (Lines{"bike:Awake", "bike:OnEnable"}));
    EXPECT_EQ(copy.GetComponent<Recorder>()->awakeSawField, 7);
    Step();
    EXPECT_EQ(journal.Take(), (Lines{"bike:Start"}));

    // Here the copy is active from the start, yet Awake still sees 3 although the builder assigns
    // it after AddComponent returns. Instantiate holds the hooks back until the builder has
    // finished, unlike AddComponent on an ordinary active object.
    Prefab active{"Coin", [this](GameObject& root) { root.AddComponent<Recorder>(journal, "coin")->field = 3; }};
    GameObject& coin = Instantiate(active);
    EXPECT_EQ(journal.Take(), (Lines{"coin:Awake", "coin:OnEnable"}));
    EXPECT_EQ(coin.GetComponent<Recorder>()->awakeSawField, 3);
}

TEST_F(Lifecycle, SceneLoadBuildsThenNotifiesAndSingleLoadKeepsOnlyPersistentObjects) {
    SceneManager::RegisterScene("LifecycleA", [this](Scene&) {
        // The field is set after AddComponent, and the later check that Awake saw 1 proves that
        // objects made in a scene builder do not wake until the builder is done.
        GameObject::Create("a").AddComponent<Recorder>(journal)->field = 1;
        auto& keep = GameObject::Create("keep");
        keep.AddComponent<Recorder>(journal);
        DontDestroyOnLoad(&keep);
    });
    SceneManager::RegisterScene("LifecycleB", [this](Scene&) { GameObject::Create("b").AddComponent<Recorder>(journal); });
    // The notification goes into the same journal as the hooks, which is how the test sees that it
    // comes after every Awake and OnEnable of the new scene.
    auto loaded = SceneManager::sceneLoaded().Subscribe(
        [this](Scene s, LoadSceneMode) { journal.lines.push_back("loaded " + s.name()); });

    // LoadScene only requests the load; the next Step carries it out. Start is not part of that
    // frame and follows one Step later.
    SceneManager::LoadScene("LifecycleA");
    Step();
    EXPECT_EQ(journal.Take(), (Lines{"a:Awake", "a:OnEnable", "keep:Awake", "keep:OnEnable", "loaded LifecycleA"}));
    EXPECT_EQ(GameObject::Find("a")->GetComponent<Recorder>()->awakeSawField, 1);
    Step();
    EXPECT_EQ(journal.Take(), (Lines{"a:Start", "keep:Start"}));

    SceneManager::LoadScene("LifecycleB");
    Step();
    // The old scene is torn down before the new one is built. "keep" adds no line at all: it is
    // neither disabled, destroyed nor awakened again.
    EXPECT_EQ(journal.Take(), (Lines{"a:OnDisable", "a:OnDestroy", "b:Awake", "b:OnEnable", "loaded LifecycleB"}));
    EXPECT_EQ(GameObject::Find("a"), nullptr);
    ASSERT_NE(GameObject::Find("keep"), nullptr);
    EXPECT_EQ(GameObject::Find("keep")->scene().name(), "DontDestroyOnLoad");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "LifecycleB");
}

TEST_F(Lifecycle, EachEngineStartsWithItsOwnScenes) {
    SceneManager::RegisterScene("LifecycleFresh",
                                [](Scene&) { DontDestroyOnLoad(&GameObject::Create("kept")); });
    // Held by value across the load and the restart, to compare with the active scene of the next
    // engine.
    const Scene starting = SceneManager::GetActiveScene();
    Lines changes;
    auto changed = SceneManager::activeSceneChanged().Subscribe(
        [&](Scene from, Scene to) { changes.push_back(from.name() + " -> " + to.name()); });
    SceneManager::LoadScene("LifecycleFresh");
    Step();
    EXPECT_EQ(changes, (Lines{" -> LifecycleFresh"}));
    EXPECT_EQ(GameObject::Find("kept")->scene(), SceneManager::DontDestroyOnLoadScene());
    EXPECT_FALSE(starting.isLoaded());

    Restart();
    // The old Scene value equals the new engine's starting scene, counts as loaded again and
    // receives newly created objects.
    EXPECT_EQ(SceneManager::GetActiveScene(), starting);
    EXPECT_TRUE(starting.isLoaded());
    EXPECT_FALSE(SceneManager::IsLoaded("LifecycleFresh"));
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(GameObject::Create("new").scene(), starting);
    SceneManager::LoadScene("LifecycleFresh");
    Step();
    EXPECT_EQ(changes.size(), 1u) << "the old engine's events are gone with it";
}

// Crosses both kinds of destroy with reading in the same or the next frame, and expects handle,
// find and event delivery to agree in all four cases.
TEST_F(Lifecycle, DestroyTimingAgainstHandlesFindsAndEvents) {
    struct Case {
        bool immediate;
        bool readNextFrame;
    };
    for (Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(std::string(c.immediate ? "DestroyImmediate" : "Destroy") +
                     (c.readNextFrame ? ", read next frame" : ", read same frame"));
        Restart();
        auto& o = GameObject::Create("doomed");
        auto* r = o.AddComponent<Recorder>(journal);
        Handle<Recorder> handle(r);
        Event<> hub;
        int delivered = 0;
        // Passing *r ties the subscription to the recorder's life, so the hub stops calling it
        // once the recorder is gone, without an unsubscribe.
        auto sub = hub.Subscribe(*r, [&] { ++delivered; });

        if (c.immediate)
            DestroyImmediate(&o);
        else
            Destroy(&o);
        if (c.readNextFrame) Step();

        // Only a deferred Destroy read in the same frame still shows the object: false || false
        // gives false, so the handle is set, the find succeeds and delivered becomes 1.
        bool expectGone = c.immediate || c.readNextFrame;
        EXPECT_EQ(static_cast<bool>(handle), !expectGone);
        EXPECT_EQ(FindObjectOfType<Recorder>() != nullptr, !expectGone);
        hub.Raise();
        EXPECT_EQ(delivered, expectGone ? 0 : 1);
        // This frame lets the pending destroy of the first case complete, so the handle is empty
        // in every case.
        Step();
        EXPECT_FALSE(handle);
    }
}

TEST_F(Lifecycle, MisuseIsLoggedNotFatal) {
    LogCapture log;
    auto& o = GameObject::Create("gone");
    DestroyImmediate(&o);
    // The reference is used after the destroy, which relies on the object's storage outliving its
    // destruction. The refusal shows as a null result and a logged error.
    EXPECT_EQ(o.AddComponent<Recorder>(journal), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "destroyed"));

    SceneManager::LoadScene("NoSuchScene");
    EXPECT_EQ(SceneManager::LoadSceneAsync("NoSuchScene"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NoSuchScene"));

    auto& keep = GameObject::Create("keep");
    // A Transform cannot be destroyed apart from its object. The Step before the last check gives
    // a deferred destroy time to act, so that surviving it means the request was refused.
    Destroy(&keep.transform());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Transform"));
    Step();
    EXPECT_TRUE(keep.alive());
}

TEST_F(Lifecycle, FindsInSceneThenTreeOrder) {
    auto& first = GameObject::Create("first");
    auto& second = GameObject::Create("second");
    auto& child = GameObject::Create("child");
    child.transform().SetParent(&second.transform());
    auto& inactive = GameObject::Create("inactive");
    inactive.SetActive(false);
    // Recorders are added in a scrambled order, so the sorted results must come from the tree:
    // roots in order, with a child right after its parent.
    for (GameObject* g : {&child, &inactive, &second, &first}) g->AddComponent<Recorder>(journal);

    auto names = [](const std::vector<Recorder*>& v) {
        Lines out;
        for (auto* r : v) out.push_back(r->gameObject().name());
        return out;
    };
    EXPECT_EQ(names(FindObjectsOfType<Recorder>()), (Lines{"first", "second", "child"}));
    EXPECT_EQ(names(FindObjectsOfType<Recorder>(true)), (Lines{"first", "second", "child", "inactive"}));
    EXPECT_EQ(second.transform().Find("child"), &child.transform());
    EXPECT_EQ(child.transform().GetPath(), "second/child");
}

TEST_F(Lifecycle, AsyncLoadProgressStaysBelowOneUntilDoneAndEveryLoadIsAnnounced) {
    SceneManager::RegisterScene("AsyncMain", [](Scene&) { GameObject::Create("main"); });
    SceneManager::RegisterScene("AsyncExtra", [](Scene&) { GameObject::Create("extra"); });
    // With 4 frames set, the first three Steps must leave the load unfinished and the fourth
    // completes it with progress at exactly 1.
    SceneManager::SetAsyncLoadFrames(4);
    Lines loads;
    auto sub = SceneManager::sceneLoaded().Subscribe([&](Scene s, LoadSceneMode m) {
        loads.push_back(s.name() + (m == LoadSceneMode::Additive ? "+" : ""));
    });

    auto op = SceneManager::LoadSceneAsync("AsyncMain");
    ASSERT_TRUE(op);
    for (int i = 0; i < 3; ++i) {
        Step();
        EXPECT_FALSE(op->isDone());
        EXPECT_LT(op->progress(), 1.0f);
    }
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);

    auto extra = SceneManager::LoadSceneAsync("AsyncExtra", LoadSceneMode::Additive);
    engine().RunUntil([&] { return extra->isDone(); }, 10);
    EXPECT_EQ(loads, (Lines{"AsyncMain", "AsyncExtra+"}));
    // An additive load leaves the active scene alone. The count is 2 because the first load was a
    // single one and removed the starting scene.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "AsyncMain");
    EXPECT_TRUE(SceneManager::IsLoaded("AsyncExtra"));
    EXPECT_EQ(SceneManager::sceneCount(), 2);
}

TEST_F(Lifecycle, ApplicationNotificationsReachLiveBehaviours) {
    struct Listener : Behaviour {
        Lines* out;
        explicit Listener(Lines* o) : out(o) {}
        void OnApplicationPause(bool p) override { out->push_back(p ? "pause" : "resume"); }
        void OnApplicationFocus(bool f) override { out->push_back(f ? "focus" : "blur"); }
        void OnApplicationQuit() override { out->push_back("quit"); }
    };
    Lines heard;
    GameObject::Create("l").AddComponent<Listener>(&heard);
    auto& off = GameObject::Create("off");
    // Added while the object is active, so this listener has awakened and its silence comes from
    // the deactivation. Both listeners write to one list, where a second delivery would show as a
    // duplicate.
    off.AddComponent<Listener>(&heard);
    off.SetActive(false);
    engine().SendApplicationPause(true);
    engine().SendApplicationPause(false);
    engine().SendApplicationFocus(false);
    engine().Quit();
    EXPECT_EQ(heard, (Lines{"pause", "resume", "blur", "quit"}));
}
