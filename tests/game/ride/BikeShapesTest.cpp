#include <gtest/gtest.h>

#include "content/prefabs/BikeShapes.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Mesh.h"
#include "engine/render/Material.h"
#include "game/ride/materials/BikePartTypeTexture.h"
#include "tests/game/ride/RideTestSupport.h"

namespace {

using namespace engine;
using ride_test::Front;
using ride_test::Rear;
using ride_test::RideTest;

// The visible wheels sit, steer and turn where the wheel colliders report them.
TEST_F(RideTest, VisibleWheelsFollowTheCollidersWorldPose) {
    FlatRoad();
    PlayerController& hub = Bike();
    StepPhysics(30);
    Front(hub).SetSteerAngle(15.0f);
    Rear(hub).SetMotorTorque(60.0f);
    StepPhysics(20);
    for (WheelCollider* wheel : {&Front(hub), &Rear(hub)}) {
        Vector3 position;
        Quaternion rotation;
        wheel->GetWorldPose(position, rotation);
        const Transform& look = *wheel->transform().GetChild(0);
        EXPECT_LT(Vector3::Distance(look.position(), position), 1e-4f) << wheel->gameObject().name();
        EXPECT_LT(Quaternion::Angle(look.rotation(), rotation), 0.01f) << wheel->gameObject().name();
    }
}

// Every shape of the looks has a drawable mesh and a material; none of them collides.
TEST_F(RideTest, LooksAreDrawableAndDoNotCollide) {
    PlayerController& hub = Bike();
    GameObject& bike = hub.gameObject();
    int shapes = 0;
    for (MeshRenderer* renderer : bike.GetComponentsInChildren<MeshRenderer>(true)) {
        // The parts' renderers ("mesh_frame", "mesh_fork"...) hold the rarity materials for
        // designer meshes that do not exist yet: until then they have no mesh and are not drawn.
        if (renderer->gameObject().GetComponent<BikePartTypeTexture>() &&
            !renderer->gameObject().GetComponent<MeshFilter>())
            continue;
        auto* filter = renderer->gameObject().GetComponent<MeshFilter>();
        ASSERT_NE(filter, nullptr) << renderer->gameObject().name();
        ASSERT_NE(filter->sharedMesh(), nullptr) << renderer->gameObject().name();
        EXPECT_EQ(filter->sharedMesh()->Validate(), "") << renderer->gameObject().name();
        EXPECT_GT(filter->sharedMesh()->triangleCount(), 0);
        EXPECT_NE(renderer->sharedMaterial(), nullptr) << renderer->gameObject().name();
        EXPECT_EQ(renderer->gameObject().layer(), bike.layer());
        const std::string& name = renderer->gameObject().name();
        if (name.rfind("look_", 0) == 0 || name.rfind("spoke_", 0) == 0) {
            EXPECT_EQ(renderer->gameObject().GetComponent<Collider>(), nullptr) << name;
        }
        ++shapes;
    }
    // Frame, seat tube, fork, handlebar, two wheels with two spokes each, legs, body, head.
    EXPECT_EQ(shapes, 13);
}

}  // namespace
