#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"

class JumpEventPersonalBestUI;
class JumpEventRewardsMarks;

// The personal best of a difficulty on the background road: the road's line painted at the
// best distance, a 3D line standing on the ground there, and its label. The 3D line is
// placed by the same bounded ground search as the crate marks, one probe a frame.
class JumpEventPersonalBest : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    engine::Handle<JumpEventPersonalBestUI> personalBestUi;
    engine::Handle<JumpEventRewardsMarks> jumpEventRewardsMarks;
    engine::Handle<engine::GameObject> personalBestLine;
    // The ramp's lip.
    engine::Handle<engine::Transform> startJumpPlace;
    engine::LayerMask groundLayer;
    float step = 0.1f;
    engine::Handle<engine::Camera> cam;

    // Hides the line and the label; with a best above 0 paints the road's line, places the
    // 3D line on the ground at the best's distance from the lip, then shows it and its label.
    // A best of 0 hides the road's line too.
    void SetPersonalBestLine(int difficultyId);

private:
    engine::Routine PlaceLine(float best);
    engine::RoutineHandle placing_;
};
