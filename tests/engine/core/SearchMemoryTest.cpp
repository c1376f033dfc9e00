// The searches remember their answers (a component by type on one object, the objects in
// scene order): every change that could alter an answer must be seen by the next search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;
using Names = std::vector<std::string>;

// Marker and SpecialMarker form a base and a derived type, so a search by the base has a derived
// component to find. Other is unrelated to both and must never match.
struct Marker : Behaviour {};
struct SpecialMarker : Marker {};
struct Other : Behaviour {};

// Asks the engine afresh on each call and copies the names out, so two calls around a change
// compare the order before it with the order after it.
Names SceneOrder() {
    Names out;
    for (GameObject* o : Engine::Current().ObjectsInSceneOrder()) out.push_back(o->name());
    return out;
}

class SearchMemory : public testing_support::EngineTest {};

TEST_F(SearchMemory, AComponentSearchSeesEveryAddAndRemoval) {
    GameObject& o = GameObject::Create("o");
    // This search must come before the first add: it gives the engine an answer of "none" that the
    // add then makes wrong.
    EXPECT_EQ(o.GetComponent<Marker>(), nullptr);
    auto* special = o.AddComponent<SpecialMarker>();
    EXPECT_EQ(o.GetComponent<Marker>(), special) << "an answer of none is forgotten when a component comes";
    EXPECT_EQ(o.GetComponent<SpecialMarker>(), special);
    EXPECT_EQ(o.GetComponent<Other>(), nullptr);

    DestroyImmediate(special);
    EXPECT_EQ(o.GetComponent<Marker>(), nullptr) << "a destroyed component is no answer";
    auto* plain = o.AddComponent<Marker>();
    EXPECT_EQ(o.GetComponent<Marker>(), plain);

    // Unlike DestroyImmediate, Destroy leaves the component in place until the frame ends, so the
    // search still finds it before Step and finds nothing after.
    Destroy(plain);  // at the end of the frame
    EXPECT_EQ(o.GetComponent<Marker>(), plain);
    Step();
    EXPECT_EQ(o.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);

    GameObject& gone = GameObject::Create("gone");
    gone.AddComponent<Other>();
    // The search has to succeed once before the object goes, or the later null would prove nothing
    // about a remembered answer.
    ASSERT_NE(FindObjectOfType<Other>(), nullptr);
    DestroyImmediate(&gone);
    EXPECT_EQ(FindObjectOfType<Other>(), nullptr) << "nor is one on a destroyed object";
}

TEST_F(SearchMemory, TheSceneOrderSeesEveryChangeOfTheTree) {
    GameObject& a = GameObject::Create("a");
    GameObject::Create("b");
    GameObject& c = GameObject::Create("c");
    EXPECT_EQ(SceneOrder(), (Names{"a", "b", "c"}));

    // Children are listed straight after their parent, so c moves ahead of b, which stays a root.
    c.transform().SetParent(&a.transform());
    EXPECT_EQ(SceneOrder(), (Names{"a", "c", "b"})) << "a new parent";
    GameObject& d = GameObject::Create("d");
    d.transform().SetParent(&a.transform());
    EXPECT_EQ(SceneOrder(), (Names{"a", "c", "d", "b"})) << "a new object";
    // Index 0 makes d the first child of a and pushes c back by one; the roots are not touched.
    d.transform().SetSiblingIndex(0);
    EXPECT_EQ(SceneOrder(), (Names{"a", "d", "c", "b"})) << "a new sibling place";

    // The whole subtree of a moves with it, and its inner order a, d, c is kept.
    DontDestroyOnLoad(&a);
    EXPECT_EQ(SceneOrder(), (Names{"b", "a", "d", "c"})) << "a new scene: the kept one comes last";

    DestroyImmediate(&d);
    EXPECT_EQ(SceneOrder(), (Names{"b", "a", "c"})) << "a destroyed object";

    SceneManager::RegisterScene("Next", [](Scene&) { GameObject::Create("next"); });
    // This object and b belong to the scene being left, so both are missing from the last list,
    // while a and c survive the load.
    GameObject::Create("left behind");
    SceneManager::LoadScene("Next");
    // The load is given a frame to take effect before the order is read again.
    Step();
    EXPECT_EQ(SceneOrder(), (Names{"next", "a", "c"})) << "a scene loaded, the old one unloaded";
}

}  // namespace
