#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/services/localization/LocalizedLabels.h"

// The personal-best label over the background road: "Personal best: 12.34 m", standing on
// the canvas over the personal-best line.
class JumpEventPersonalBestUI : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    engine::Handle<QEL::Localization::TMProLocalizedLabel> text;
    // Bool "Show".
    engine::Handle<engine::Animator> animator;
    // The canvas the label sits on.
    engine::Handle<engine::RectTransform> canvas;

    // A distance of 0 or less hides the label; otherwise it shows the distance with two
    // decimals over the line's canvas point.
    void Refresh(float distance, const engine::Camera* camera, const engine::Transform& line);
    void Disable();
};
