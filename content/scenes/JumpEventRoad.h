#pragma once

#include <memory>

#include "content/maps/MapGeometry.h"

namespace engine {
class Camera;
class MeshRenderer;
class Transform;
}  // namespace engine
class JumpEventRewardsMarks;
struct JumpEventSO;

namespace content {

// The jump event's course as both the event scene and the event menu's background show it:
// the course's surfaces (map "JumpEvent") with the road in the event material that paints
// the crate bands, and the lip's pose ("StartJumpPos").
struct JumpEventRoad {
    std::shared_ptr<const maps::MapGeometry> geometry;
    engine::MeshRenderer* road = nullptr;
    engine::Transform* lip = nullptr;
};

// Builds the course into the scene being built; an empty road (all null, the errors
// logged) when the course does not build or has no lip.
JumpEventRoad BuildJumpEventRoad();

// The crate marks ("JumpEventRewardsMarks") on that road, handing `camera` to the crate labels.
JumpEventRewardsMarks& CreateJumpEventMarks(const JumpEventRoad& road,
                                            const std::shared_ptr<JumpEventSO>& tuning,
                                            engine::Camera* camera);

}  // namespace content
