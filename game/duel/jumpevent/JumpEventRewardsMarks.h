#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/core/config/JumpAssets.h"
#include "game/duel/jumpevent/JumpEventMark.h"

class JumpCrateReward;

// Shows on the event road what the current difficulty still pays: a coloured band per
// crate from its threshold to the next one, painted by the road's material, and a mark
// standing on the ground at each threshold with its crate. The same material paints the
// landing line and the personal-best line.
class JumpEventRewardsMarks : public engine::Behaviour {
public:
    // The road material holds four bands, one per crate letter.
    static constexpr int kMaxBands = 4;

    std::shared_ptr<const JumpEventSO> jumpEventSO;
    engine::Handle<engine::Renderer> roadRenderer;
    engine::Handle<engine::Camera> cam;
    std::optional<engine::Prefab> mark;
    // Hidden at creation.
    engine::Handle<engine::GameObject> crateTemplate;
    // The ramp's lip: where distances are measured from, and the direction they run.
    engine::Handle<engine::Transform> startJumpPlace;
    engine::Handle<engine::Transform> marksParent;
    engine::LayerMask groundLayer;
    float step = 0.1f;
    float landingStartOffsetDiff = 36.0f;
    std::vector<engine::Handle<JumpEventMark>> marks;
    std::shared_ptr<engine::Material> roadMat;

    void Awake() override;

    // Rebuilds the bands and the marks of the current difficulty's crates still to be won.
    void RespawnMarks();
    // The same for the event menu: every given crate label is hidden first, and label i is
    // placed over its mark and shown once the mark of crate i stands on the ground.
    void RespawnMarks(const std::vector<engine::Handle<JumpCrateReward>>& crateRewards);
    void ShowLandLine(float distance);
    void ShowLandLineUi(float distance);
    void HideLandLine();
    engine::Transform* GetMarkTransform(int index) const;
    void TriggerMarkCrateAnimation(int markIndex, float delay);

    // The band letter of a crate index ("A" for 0 … "D" for 3).
    static std::string BandName(int index);

private:
    struct MarkPlan {
        int index;
        float start;
        float end;
        engine::Color colour;
        std::string boxName;
        int placed;
        engine::Handle<JumpCrateReward> label;
    };
    engine::Routine PlaceMark(MarkPlan plan);
    std::shared_ptr<engine::Material> RoadMaterial();
    void SetLandLine(float distance, float size);

    std::vector<engine::RoutineHandle> placing_;
};
