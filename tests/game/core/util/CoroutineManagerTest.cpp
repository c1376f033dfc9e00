/*
 * Exercises the persistent host that runs countdown coroutines, and a component that raises a
 * wired action. The countdown tests fix the frame time, run one frame so that this time is in
 * effect, start UpdateTimer on text components and compare the texts after further frames. A
 * countdown writes its first text inside the starting call and ends after a budget of one second,
 * even if time is left on it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/core/util/ActionInvoker.h"
#include "game/core/util/CoroutineManager.h"
#include "tests/support/EngineTest.h"

namespace {

// Stands in for a UI text: records every text it is given.
class FakeText : public engine::Behaviour {
public:
    void SetText(const std::string& text) { shown.push_back(text); }
    std::vector<std::string> shown;
};

class CoroutineManagerTest : public testing_support::EngineTest {
protected:
    FakeText* MakeText(const char* name) { return engine::GameObject::Create(name).AddComponent<FakeText>(); }
};

// Instance() makes the host on demand, while instance() only looks it up and gives null when there
// is none.
TEST_F(CoroutineManagerTest, InstanceIsOnePersistentHostMadeAgainAfterDestruction) {
    EXPECT_EQ(CoroutineManager::instance(), nullptr);
    CoroutineManager& first = CoroutineManager::Instance();
    EXPECT_EQ(&CoroutineManager::Instance(), &first);
    EXPECT_EQ(first.gameObject().name(), "CoroutineManager");
    EXPECT_EQ(first.gameObject().scene().handle(), engine::SceneManager::DontDestroyOnLoadScene().handle());

    engine::DestroyImmediate(&first.gameObject());
    EXPECT_EQ(CoroutineManager::instance(), nullptr);
    CoroutineManager& second = CoroutineManager::Instance();
    // Comparing the address with that of the first host would prove nothing, since the allocator
    // may use the same memory again.
    EXPECT_NE(engine::Handle<CoroutineManager>(&second), nullptr);
    EXPECT_EQ(CoroutineManager::instance(), &second);
}

TEST_F(CoroutineManagerTest, AFreshEngineStartsWithoutAHost) {
    CoroutineManager::Instance();
    // The lookup must not keep pointing at the host of the engine that has just gone.
    Restart();
    EXPECT_EQ(CoroutineManager::instance(), nullptr);
}

TEST_F(CoroutineManagerTest, UpdateTimerCountsDownInRealTimeForOneSecond) {
    clock().SetFrameDelta(0.1);
    Step();                            // a first frame so that the frame time is 0.1 s
    engine::Time::SetTimeScale(0.0f);  // a modal popup: the countdown still moves
    FakeText* text = MakeText("Label");
    auto routine = CoroutineManager::UpdateTimer<FakeText>(0.5f, "ss\\.ff", {text});

    // Started outside a frame: the first step runs at once with the last frame's time,
    // and then once at every end of frame.
    Step(12);
    const std::vector<std::string> expected{"00.40", "00.30", "00.20", "00.10", "00.00"};
    // Four or five texts are accepted, because repeated float subtraction of 0.1 can end a hair
    // above or below zero. A sixth would make at() throw and fail the test.
    ASSERT_GE(text->shown.size(), 4u);
    EXPECT_EQ(text->shown.front(), "00.40");
    for (std::size_t i = 0; i < text->shown.size(); ++i) EXPECT_EQ(text->shown[i], expected.at(i)) << i;
    EXPECT_FALSE(routine.IsRunning());
}

TEST_F(CoroutineManagerTest, UpdateTimerRunsOutItsBudgetWithoutWritingBelowZero) {
    clock().SetFrameDelta(0.25);
    Step();
    FakeText* text = MakeText("Label");
    auto routine = CoroutineManager::UpdateTimer<FakeText>(0.3f, "ss\\.ff", {text});
    // 0.3 less one frame of 0.25 leaves 0.05. The next value would be -0.20, which is not written,
    // so the list keeps its single entry to the end.
    EXPECT_EQ(text->shown, std::vector<std::string>{"00.05"});
    Step(1);
    EXPECT_TRUE(routine.IsRunning());  // 0.5 s of the budget left
    // Three frames of 0.25 s more than cover the 0.5 s that remain.
    Step(3);
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_EQ(text->shown, std::vector<std::string>{"00.05"});
}

TEST_F(CoroutineManagerTest, UpdateTimerSkipsDestroyedFieldsAndSurvivesSceneLoads) {
    clock().SetFrameDelta(0.1);
    Step();
    FakeText* kept = MakeText("Kept");
    // Moved out of the active scene, so that loading the next one does not destroy it.
    engine::DontDestroyOnLoad(&kept->gameObject());
    FakeText* gone = MakeText("Gone");
    auto routine = CoroutineManager::UpdateTimer<FakeText>(5.0f, "ss", {gone, kept});
    // The destroyed field comes first in the routine's list, so stopping at it would leave the
    // other one without texts.
    engine::DestroyImmediate(&gone->gameObject());
    engine::SceneManager::RegisterScene("Empty", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Empty");
    Step(3);
    EXPECT_TRUE(routine.IsRunning());
    EXPECT_GE(kept->shown.size(), 3u);
    // The one-second budget ends the routine here, although the countdown of 5 s has more than 3 s
    // to go.
    Step(10);
    EXPECT_FALSE(routine.IsRunning());
}

TEST_F(CoroutineManagerTest, UpdateTimerWritesUiTexts) {
    clock().SetFrameDelta(0.1);
    Step();
    auto* label = engine::GameObject::Create("Timer").AddComponent<engine::Text>();
    CoroutineManager::UpdateTimer(2.0f, "ss\\.ff", {label});
    EXPECT_EQ(label->text(), "01.90");
    Step(2);
    EXPECT_EQ(label->text(), "01.70");
}

TEST_F(CoroutineManagerTest, ActionInvokerRaisesItsActionWhenWired) {
    auto* invoker = engine::GameObject::Create("Button").AddComponent<ActionInvoker>();
    invoker->InvokeAction();  // nothing wired: nothing happens
    int calls = 0;
    // The listener is added after the first InvokeAction, so a count of two also shows that the
    // unwired call was not kept for later.
    invoker->action.AddPersistentListener("Count", [&] { ++calls; });
    invoker->InvokeAction();
    invoker->InvokeAction();
    EXPECT_EQ(calls, 2);
}

}  // namespace
