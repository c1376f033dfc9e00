/*
 * Checks the ways in which the game keeps one instance of something, and how each behaves on
 * duplicates, destruction and a new engine run. The game's Singleton only registers a component
 * that was added by hand and drops a later one; QEL::Singleton makes its object on first access,
 * from a template if one is named, and hands out nothing once it was destroyed. The application
 * events and the coroutine runner live on objects made on first use, and SingletonAsset holds
 * plain data. Restart() has to clear what these keep in static state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "game/core/base/ApplicationEvents.h"
#include "game/core/base/CoroutineRunner.h"
#include "game/core/base/QelSingleton.h"
#include "game/core/base/Singleton.h"
#include "game/core/base/SingletonAsset.h"
#include "tests/support/EngineTest.h"

namespace QEL {
// Focus and quit events are not open to other code; the tests listen through this.
struct ApplicationEventsTestAccess {
    // ApplicationEvents has to grant access to this type by name, so renaming it or moving it to
    // another namespace breaks the build.
    static engine::Event<bool>& Focused() { return ApplicationEvents::Use().ApplicationFocused; }
    static engine::Event<>& Quit() { return ApplicationEvents::Use().ApplicationQuit; }
};
}  // namespace QEL

namespace {

class GameService : public Singleton<GameService> {
public:
    int ownAwakes = 0;
    void Awake() override {
        // False means that another instance is registered already. The type's own set-up is
        // skipped then, and the component is gone when AddComponent returns.
        if (!RegisterSingleton()) return;
        ++ownAwakes;
    }
};

// Has no Awake() of its own, so the base class alone does the registering.
class PlainSingleton : public Singleton<PlainSingleton> {};

class Marker : public engine::Behaviour {};

class FoundService : public QEL::Singleton<FoundService> {};

class TemplatedService : public QEL::Singleton<TemplatedService> {
public:
    // Has to match the path under which the test registers the prefab.
    static inline const QEL::TemplateAttribute Template{"Singletons/TemplatedService"};
};

class TemplateLacksComponent : public QEL::Singleton<TemplateLacksComponent> {
public:
    // A prefab is registered at this path, but it carries a Marker only.
    static inline const QEL::TemplateAttribute Template{"Singletons/Empty"};
};

class MissingTemplate : public QEL::Singleton<MissingTemplate> {
public:
    // No prefab is registered at this path.
    static inline const QEL::TemplateAttribute Template{"Singletons/Nowhere"};
};

struct TuningAsset {
    int value = 0;
};

class SingletonTest : public testing_support::EngineTest {};

TEST_F(SingletonTest, GameSingletonFirstRegistersALaterOneLosesItsComponentAtOnce) {
    auto& first = engine::GameObject::Create("first");
    auto* registered = first.AddComponent<GameService>();
    EXPECT_EQ(GameService::Instance(), registered);
    EXPECT_EQ(registered->ownAwakes, 1);
    EXPECT_EQ(first.scene().handle(), engine::SceneManager::DontDestroyOnLoadScene().handle());

    auto& second = engine::GameObject::Create("second");
    second.AddComponent<Marker>();
    second.AddComponent<GameService>();
    // Removed inside AddComponent; the object and its other components stay.
    EXPECT_EQ(second.GetComponent<GameService>(), nullptr);
    EXPECT_TRUE(second.alive());
    EXPECT_NE(second.GetComponent<Marker>(), nullptr);
    EXPECT_NE(second.scene().handle(), engine::SceneManager::DontDestroyOnLoadScene().handle());
    EXPECT_EQ(GameService::Instance(), registered);
    // A frame later the second object is still there: only its component was dropped, unlike the
    // QEL duplicate below, which takes its whole object along.
    Step();
    EXPECT_TRUE(second.alive());

    // A destroyed instance counts as absent: the next one registers.
    engine::DestroyImmediate(&first);
    EXPECT_EQ(GameService::Instance(), nullptr);
    auto& third = engine::GameObject::Create("third");
    auto* next = third.AddComponent<GameService>();
    EXPECT_EQ(GameService::Instance(), next);
    // The counter belongs to the instance, so the newly registered one starts again and reads 1.
    EXPECT_EQ(next->ownAwakes, 1);
}

TEST_F(SingletonTest, GameSingletonInstanceIsWritableAndResetPerEngine) {
    auto* plain = engine::GameObject::Create("plain").AddComponent<PlainSingleton>();
    EXPECT_EQ(PlainSingleton::Instance(), plain);
    PlainSingleton::SetInstance(nullptr);
    EXPECT_EQ(PlainSingleton::Instance(), nullptr);
    // Set again so that the null after Restart() comes from the reset and not from the line above.
    PlainSingleton::SetInstance(plain);
    Restart();
    EXPECT_EQ(PlainSingleton::Instance(), nullptr);
}

TEST_F(SingletonTest, QelSingletonIsMadeOnFirstAccessNamedAfterItsType) {
    // Nothing has asked for the instance yet, so no object may exist.
    EXPECT_EQ(engine::GameObject::Find("FoundService"), nullptr);
    FoundService* made = FoundService::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "FoundService");
    EXPECT_EQ(made->gameObject().scene().handle(), engine::SceneManager::DontDestroyOnLoadScene().handle());
    EXPECT_EQ(FoundService::GetInstance(), made);
    // The repeated accesses above must not have made a second one.
    EXPECT_EQ(engine::FindObjectsOfType<FoundService>().size(), 1u);
}

TEST_F(SingletonTest, QelSingletonDuplicateDestroysItsObjectAtTheEndOfTheFrame) {
    FoundService* made = FoundService::Instance();
    auto& duplicate = engine::GameObject::Create("duplicate");
    duplicate.AddComponent<Marker>();
    duplicate.AddComponent<FoundService>();
    // The handle turns false once its object is destroyed, whereas the plain reference would
    // dangle after the step.
    engine::Handle<engine::GameObject> handle(&duplicate);
    EXPECT_TRUE(handle);  // still there in this frame
    EXPECT_EQ(FoundService::Instance(), made);
    Step();
    EXPECT_FALSE(handle);  // the whole object went
    EXPECT_EQ(FoundService::Instance(), made);
}

TEST_F(SingletonTest, QelSingletonHandsOutNoneOnceDestroyed) {
    FoundService* made = FoundService::Instance();
    engine::DestroyImmediate(&made->gameObject());
    // Counted after the destruction, so that an unchanged count below means that Instance()
    // created nothing.
    std::size_t objects = engine().objectCount();
    EXPECT_EQ(FoundService::Instance(), nullptr);
    // Destroying the instance sets this flag, and while it is set no instance is made or handed
    // out, even though the application is still running.
    EXPECT_TRUE(FoundService::isAppQuitting());
    EXPECT_EQ(engine().objectCount(), objects);  // none made again
    // A component created later is not handed out either.
    engine::GameObject::Create("late").AddComponent<FoundService>();
    EXPECT_EQ(FoundService::Instance(), nullptr);

    // The next engine run starts afresh.
    Restart();
    EXPECT_FALSE(FoundService::isAppQuitting());
    EXPECT_NE(FoundService::Instance(), nullptr);
}

TEST_F(SingletonTest, QelSingletonFromATemplate) {
    engine::RegisterPrefabResource("Singletons/TemplatedService",
                                   engine::Prefab{"TemplatedService", [](engine::GameObject& root) {
                                                      root.AddComponent<Marker>();
                                                      root.AddComponent<TemplatedService>();
                                                  }});
    engine::RegisterPrefabResource("Singletons/Empty", engine::Prefab{"Empty", [](engine::GameObject& root) {
                                                                          root.AddComponent<Marker>();
                                                                      }});
    TemplatedService* fromTemplate = TemplatedService::Instance();
    ASSERT_NE(fromTemplate, nullptr);
    // The name tells which way was taken: a copy of a template ends in "(Clone)", a plainly made
    // object bears the type's name alone.
    EXPECT_EQ(fromTemplate->gameObject().name(), "TemplatedService(Clone)");
    EXPECT_NE(fromTemplate->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(TemplatedService::Instance(), fromTemplate);

    // A template without the component, or none at the path: the message, then a plain instance.
    engine::LogCapture log;
    // The template's copy above already carries a Marker, so the count is compared before and
    // after instead of with zero. No frame is stepped in between: the unusable copy has to be gone
    // at once.
    std::size_t markers = engine::FindObjectsOfType<Marker>().size();
    TemplateLacksComponent* plain = TemplateLacksComponent::Instance();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->gameObject().name(), "TemplateLacksComponent");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Singletons/Empty"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "TemplateLacksComponent"));
    EXPECT_EQ(engine::FindObjectsOfType<Marker>().size(), markers);  // the useless copy is gone

    MissingTemplate* missing = MissingTemplate::Instance();
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->gameObject().name(), "MissingTemplate");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Singletons/Nowhere"));
}

TEST_F(SingletonTest, ApplicationEventsCarryPauseFocusAndQuit) {
    // With no handler, the notifications do nothing.
    engine().SendApplicationPause(true);
    engine().SendApplicationPause(false);

    std::vector<std::string> heard;
    auto paused = QEL::ApplicationEvents::AddApplicationPaused(
        [&](bool p) { heard.push_back(p ? "paused" : "resumed"); });
    // The first use made the broadcaster.
    auto* broadcaster = engine::GameObject::Find("ApplicationEventBroadcaster");
    ASSERT_NE(broadcaster, nullptr);
    EXPECT_EQ(broadcaster->scene().handle(), engine::SceneManager::DontDestroyOnLoadScene().handle());
    auto focused = QEL::ApplicationEventsTestAccess::Focused().Subscribe(
        [&](bool f) { heard.push_back(f ? "focused" : "unfocused"); });
    auto quit = QEL::ApplicationEventsTestAccess::Quit().Subscribe([&] { heard.push_back("quit"); });

    engine().SendApplicationPause(true);
    engine().SendApplicationFocus(false);
    engine().SendApplicationFocus(true);
    engine().SendApplicationPause(false);
    engine().Quit();
    // No frame was stepped, so the events reach their handlers inside the Send and Quit calls, in
    // the order sent.
    EXPECT_EQ(heard, (std::vector<std::string>{"paused", "unfocused", "focused", "resumed", "quit"}));

    heard.clear();
    // Ends the pause subscription only; the other two stay, and a pause must not reach them.
    paused.Reset();
    engine().SendApplicationPause(true);
    EXPECT_TRUE(heard.empty());
}

TEST_F(SingletonTest, ApplicationEventsStartEmptyInEachRun) {
    int heard = 0;
    auto paused = QEL::ApplicationEvents::AddApplicationPaused([&](bool) { ++heard; });
    // The old subscription is still held here, yet its handler must not hear the new run.
    Restart();
    engine().SendApplicationPause(true);
    EXPECT_EQ(heard, 0);
    // First use in the new run makes a new broadcaster.
    auto again = QEL::ApplicationEvents::AddApplicationPaused([&](bool) { ++heard; });
    engine().SendApplicationPause(true);
    // Both handlers raise the same counter, so 1 means that only the new one was called.
    EXPECT_EQ(heard, 1);
}

// Never ends by itself, so it has to be stopped or lose its bridge. It keeps a reference to the
// counter, which must outlive the routine. Counting comes before the wait, so the start itself
// counts as one.
engine::Routine CountFrames(int& frames) {
    for (;;) {
        ++frames;
        co_await engine::NextFrame{};
    }
}

TEST_F(SingletonTest, CoroutineRunnerRunsRoutinesOnItsBridge) {
    int frames = 0;
    auto handle = QEL::CoroutineRunner::StartCoroutine(CountFrames(frames));
    EXPECT_EQ(frames, 1);  // runs to its first wait at once
    ASSERT_NE(engine::GameObject::Find("CoroutineRunnerBridge"), nullptr);
    Step(3);
    // One from the start and one for each of the three frames.
    EXPECT_EQ(frames, 4);
    QEL::CoroutineRunner::StopCoroutine(handle);
    Step(2);
    EXPECT_EQ(frames, 4);

    // Once the bridge is gone, nothing runs and nothing breaks.
    engine::DestroyImmediate(engine::GameObject::Find("CoroutineRunnerBridge"));
    // The handle that comes back is not running, and asking it is allowed.
    auto none = QEL::CoroutineRunner::StartCoroutine(CountFrames(frames));
    EXPECT_FALSE(none.IsRunning());
    QEL::CoroutineRunner::StopAllCoroutines();
}

TEST_F(SingletonTest, SingletonAssetHoldsOneAsset) {
    auto made = QEL::SingletonAsset<TuningAsset>::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->value, 0);
    EXPECT_EQ(QEL::SingletonAsset<TuningAsset>::Instance(), made);
    auto loaded = std::make_shared<TuningAsset>(TuningAsset{7});
    // Replaces the default asset made on first access; the value 7 tells the two apart.
    QEL::SingletonAsset<TuningAsset>::SetInstance(loaded);
    EXPECT_EQ(QEL::SingletonAsset<TuningAsset>::Instance()->value, 7);
    Restart();
    // The loaded asset does not outlive the run: a new default one is made, with the value 0.
    EXPECT_EQ(QEL::SingletonAsset<TuningAsset>::Instance()->value, 0);
}

}  // namespace
