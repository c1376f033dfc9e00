#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "game/duel/jumpevent/JumpEventMarkCrate.h"

// One landing mark on the event road: a coloured post at a crate's distance threshold,
// with the crate it wins standing on it.
class JumpEventMark : public engine::Behaviour {
public:
    engine::Handle<engine::MeshRenderer> meshRenderer;
    // Where the crate labels and the landing camera point.
    engine::Handle<engine::Transform> lineTarget;
    // Where the crate stands.
    engine::Handle<engine::Transform> crateTarget;
    std::optional<engine::Prefab> crateTemplate;
    // The parent of the crate's copy; none puts it beside the mark (under the mark's own
    // parent), so that the mark's stretch along the road does not stretch the crate.
    engine::Handle<engine::Transform> crateParent;
    engine::Handle<JumpEventMarkCrate> crate;

    // The crate's index within the difficulty.
    int index() const { return index_; }

    // Keeps `index` and paints the mark's own material.
    void Initialize(engine::Color colour, int index);
    // Shows the crate of `boxName` on the mark, making its copy on first use.
    void ShowCrate(const std::string& boxName);
    void TriggerAnimation(float delay);
    engine::Transform* GetLineTarget() const { return lineTarget.Get(); }

private:
    int index_ = 0;
};
