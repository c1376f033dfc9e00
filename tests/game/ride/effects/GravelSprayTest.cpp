// The gravel spray under the rear wheel: shown exactly while the bike moves over gravel,
// its width following the speed.
#include <gtest/gtest.h>

#include <ostream>

#include "game/ride/effects/PlayerFxController.h"
#include "tests/game/ride/rider/RiderTestSupport.h"

namespace {

using namespace ride_test;

// The rows separate the two conditions: gravel without speed and speed without gravel both hide
// the spray, and only speed on gravel shows it.
struct SprayCase {
    const char* name;
    float z;  // the bike's place: road before 0, gravel after
    float speed;
    bool shown;
};

void PrintTo(const SprayCase& c, std::ostream* os) { *os << c.name; }

class GravelSpray : public HeldBikeTest, public ::testing::WithParamInterface<SprayCase> {};

TEST_P(GravelSpray, ShowsOnlyAtSpeedOnGravel) {
    const auto& c = GetParam();
    engine::GameObject& road = engine::GameObject::Create("Road");
    road.SetLayer(content::layers::Road);
    // The two strips meet at z = 0, so the sign of the bike's z alone picks the surface: 10 stands
    // on gravel, minus 10 on road.
    road.AddComponent<engine::MeshCollider>()->SetSharedMesh(
        content::ProfileStrip(-10.0f, 10.0f, {{-50.0f, 0.0f}, {0.0f, 0.0f}}, 1.0f));
    engine::GameObject& gravel = engine::GameObject::Create("Gravel");
    gravel.SetLayer(content::layers::Gravel);
    gravel.AddComponent<engine::MeshCollider>()->SetSharedMesh(
        content::ProfileStrip(-10.0f, 10.0f, {{0.0f, 0.0f}, {50.0f, 0.0f}}, 1.0f));
    PlayerController& hub = HeldBike({0.0f, 1.0f, c.z});
    StepPhysics(25);  // resting on its wheels
    auto* fx = hub.GetComponent<PlayerFxController>();
    ASSERT_NE(fx, nullptr);
    engine::GameObject& spray = *fx->gravelFx;
    // Copied before the speed is set, because showing the spray overwrites destScale.x; y and z
    // are expected to keep these values.
    const engine::Vector3 scale = fx->destScale;
    // The speed is written by hand on the held bike, and one frame must be enough for the flag,
    // the object and the width to follow.
    hub.PlayerSpeed = c.speed;
    Step();
    EXPECT_EQ(fx->canShowGravel, c.shown);
    EXPECT_EQ(spray.activeSelf(), c.shown);
    if (c.shown) {
        // The width comes from the same tuning the effect uses, so the rows for 5 and 45 hold no
        // fixed widths that a new tuning would break.
        const float width = Global().GetGravelScale(c.speed);
        EXPECT_FLOAT_EQ(spray.transform().localScale().x, width);
        EXPECT_FLOAT_EQ(spray.transform().localScale().y, scale.y);
        EXPECT_FLOAT_EQ(spray.transform().localScale().z, scale.z);
        EXPECT_FLOAT_EQ(fx->destScale.x, width);
    }
    // Back to standing: hidden again.
    hub.PlayerSpeed = 0.0f;
    Step();
    EXPECT_FALSE(spray.activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Table, GravelSpray,
                         ::testing::Values(SprayCase{"standing on gravel", 10.0f, 0.0f, false},
                                           SprayCase{"slow on gravel", 10.0f, 5.0f, true},
                                           SprayCase{"fast on gravel", 10.0f, 45.0f, true},
                                           SprayCase{"fast on the road", -10.0f, 45.0f, false}),
                         CaseName<SprayCase>);

}  // namespace
