#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/data/LootboxData.h"
#include "game/core/remote/RemoteConfigRecords.h"
#include "game/services/localization/LocalizedLabels.h"

class JumpEventMark;

// One crate label of the event menu: the crate's picture and "threshold m: crate name", on
// the menu's canvas above the background road, with a line down to the crate's mark. The
// labels stand one under another: label k at y = startPosY - height x k. A crate already
// received shows no content and gets no line.
class JumpCrateReward : public engine::Behaviour {
public:
    // ---- set in the template
    // The label's root, placed on the canvas and activated once its mark stands.
    engine::Handle<engine::RectTransform> parent;
    // Shown only while the crate can still be won.
    engine::Handle<engine::GameObject> content;
    std::shared_ptr<const NamedSpritesSO> boxIconsSO;
    // The canvas the label sits on (its size maps viewport points to canvas points).
    engine::Handle<engine::RectTransform> mainCanvas;
    engine::Handle<engine::Image> crateIcon;
    engine::Handle<QEL::Localization::TMProLocalizedLabel> crateName;
    engine::Handle<engine::RectTransform> horizontalLine;
    engine::Handle<engine::RectTransform> verticalLine;
    float startPosY = 0.0f;
    float height = 0.0f;

    // ---- state
    bool isCollected = false;
    // The label's own copy of the crate.
    LootboxData data;
    int index = 0;

    // Takes crate `id` of `difficulty`, the difficulty `difficultyId` of the list (its crates
    // count on from those of the difficulties before it in the list of received crates).
    void Refresh(const LootboxData& lootboxData, const LongestJumpDifficulty& difficulty, int difficultyId,
                 int id);
    // The mark of this crate stands: the label moves over it, unless the crate is received.
    void SetLineTarget(const JumpEventMark& mark, const engine::Camera* camera, int index);
    // The label at (x of the target's canvas point, startPosY - height x index), its vertical
    // line reaching down from the horizontal line to the target; the label is activated.
    void SetTarget(const engine::Camera& camera, const engine::Transform& target, int index);
    // The label's button: the crate's preview, with the cards of the player's next league.
    void ShowLootboxPopup();
    // Shows or hides the whole label (its root).
    void SetShown(bool shown);
    engine::RectTransform* Root();
};
