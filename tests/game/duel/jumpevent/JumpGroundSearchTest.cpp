/*
 * Drives JumpGroundSearch by hand, calling Next until it returns false, and checks how the search
 * ended. The loop passes no frames, and its probe limit makes an endless search fail instead of
 * hang. For a reached target it also checks that the point lies on the ground and just short of
 * the wanted distance from the lip.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/duel/jumpevent/JumpGroundSearch.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

constexpr int kGroundLayer = 8;
constexpr float kLipHeight = 10.0f;
using Outcome = JumpGroundSearch::Outcome;

struct SearchCase {
    const char* name;
    bool ground;
    float target;
    float step;
    Outcome outcome;
};
// gtest prints a failing parameter through this function; without it the struct would appear as
// raw bytes.
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class GroundSearch : public testing_support::EngineTest, public testing::WithParamInterface<SearchCase> {};

TEST_P(GroundSearch, EndsWithinItsBound) {
    const SearchCase& c = GetParam();
    if (c.ground) {
        engine::GameObject& ground = engine::GameObject::Create("Ground");
        ground.SetLayer(kGroundLayer);
        ground.transform().SetPosition({0.0f, -0.5f, 50.0f});
        ground.AddComponent<engine::BoxCollider>()->SetSize({40.0f, 1.0f, 200.0f});
        Step();
    }
    const engine::Vector3 lip(0.0f, kLipHeight, 0.0f);
    JumpGroundSearch search(lip, {0.0f, 0.0f, 1.0f}, c.target, c.step, engine::LayerMask::Of({kGroundLayer}));
    int probes = 0;
    while (search.Next()) ASSERT_LE(++probes, JumpGroundSearch::kMaxProbes);
    EXPECT_EQ(search.outcome(), c.outcome);
    EXPECT_FALSE(search.Next()) << "an ended search stays ended";
    if (c.outcome == Outcome::Reached) {
        EXPECT_NEAR(search.point().y, 0.0f, 1e-4f);
        EXPECT_LE(search.lipDistance(), c.target);
        EXPECT_GT(search.lipDistance(), c.target - 0.2f);
        // Compared exactly, so the reported distance has to belong to the reported point and not
        // to an earlier probe.
        EXPECT_EQ(engine::Vector3::Distance(lip, search.point()), search.lipDistance());
    }
}

// Distances are slanted: with the lip 10 m up, a target of 30 lies about 28.3 m along the road,
// since 30² - 10² = 800. The ground ends at z = 150, well before a target of 400. The names
// contain spaces, which gtest doesn't accept in test names, so they can't be passed on as they
// are.
INSTANTIATE_TEST_SUITE_P(
    Grounds, GroundSearch,
    testing::Values(SearchCase{"level ground is reached", true, 41.5f, 0.1f, Outcome::Reached},
                    SearchCase{"a step of zero still moves", true, 30.0f, 0.0f, Outcome::Reached},
                    SearchCase{"no ground stops at the first probe", false, 30.0f, 0.1f, Outcome::NoGround},
                    // The ground lies 10 m below the lip: no point of it is 5 m away.
                    SearchCase{"a target nearer than the ground gives up", true, 5.0f, 0.1f, Outcome::GaveUp},
                    SearchCase{"a target beyond the ground's end finds none", true, 400.0f, 0.0f,
                               Outcome::NoGround}),
    testing_support::CaseName());

}  // namespace
