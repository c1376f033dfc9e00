/*
 * Checks the order and lifetime rules of a listener list by recording calls: persistent listeners
 * run before runtime ones, changes made during an invocation are respected, and a listener tied to
 * a destroyed object stays silent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/ListenerList.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

class ListenerListTest : public testing_support::EngineTest {};

TEST_F(ListenerListTest, PersistentFirstSnapshotAndRemoval) {
    ListenerList<int> list;
    std::vector<std::string> calls;
    list.AddListener([&](int v) { calls.push_back("runtime" + std::to_string(v)); });
    list.AddPersistentListener("MenuBase.Hide", [&](int v) { calls.push_back("persistent" + std::to_string(v)); });
    auto late = list.AddListener([&](int) {
        calls.push_back("adder");
        // Added while the list is being invoked, so it has to wait for the next Invoke. It is a
        // listener of its own and stays when the adder is removed.
        list.AddListener([&](int) { calls.push_back("added"); });
    });

    list.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"persistent1", "runtime1", "adder"}));

    calls.clear();
    list.RemoveListener(late);
    list.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"persistent2", "runtime2", "added"}));

    calls.clear();
    list.RemoveAllListeners();
    EXPECT_EQ(list.GetPersistentEventCount(), 1);
    EXPECT_EQ(list.GetPersistentMethodName(0), "MenuBase.Hide");
    list.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"persistent3"}));

    calls.clear();
    list.SetPersistentListenerState(0, false);
    list.Invoke(4);
    EXPECT_TRUE(calls.empty());
    // The count goes up per Invoke, even for the last one, which reached no listener.
    EXPECT_EQ(list.invokeCount(), 4);
}

TEST_F(ListenerListTest, ListenerRemovedDuringInvokeIsSkippedAndDeadOwnersAreIgnored) {
    ListenerList<> list;
    int second = 0, owned = 0;
    ListenerList<>::ListenerId secondId = 0;
    // Captures the id by reference, because it is only assigned when the next listener is added.
    list.AddListener([&] { list.RemoveListener(secondId); });
    secondId = list.AddListener([&] { ++second; });
    GameObject& owner = GameObject::Create("Owner");
    list.AddListener(owner, [&] { ++owned; });
    list.Invoke();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(owned, 1);
    DestroyImmediate(&owner);
    list.Invoke();
    EXPECT_EQ(owned, 1);
}

}  // namespace
