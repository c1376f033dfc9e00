/*
 * Fills one crate's label and places it over the crate's mark. Refresh must run before
 * SetLineTarget, because it decides isCollected, and a collected crate ignores its mark. Placing
 * takes the horizontal position from the mark and the vertical one from the label's index, then
 * stretches a line between the two.
 */
#include "game/duel/jumpevent/JumpCrateReward.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/format/NumberFormat.h"
#include "game/core/data/Prefs.h"
#include "game/core/util/TextIds.h"
#include "game/duel/jumpevent/EventJumpQteController.h"
#include "game/duel/jumpevent/EventLongestJumpController.h"
#include "game/duel/jumpevent/JumpEventMark.h"
#include "game/duel/jumpevent/JumpEventMenuUi.h"
#include "game/menus/framework/UiManager.h"
#include "game/services/localization/LocalizationManager.h"

engine::RectTransform* JumpCrateReward::Root() {
    if (engine::RectTransform* root = parent.Get()) return root;
    // Falls back to the object's own transform. The cast gives null if that is not a
    // RectTransform, so callers check the result.
    return dynamic_cast<engine::RectTransform*>(&transform());
}

void JumpCrateReward::SetShown(bool shown) {
    if (engine::RectTransform* root = Root()) root->gameObject().SetActive(shown);
}

void JumpCrateReward::Refresh(const LootboxData& lootboxData, const LongestJumpDifficulty& difficulty,
                              int difficultyId, int id) {
    data = lootboxData;
    index = id;
    // Received crates are numbered across all difficulties. If the earlier ones hold 4 crates,
    // crate 2 of this one is looked up as number 6.
    isCollected = !EventLongestJumpController::CheckIsBoxAvailable(
        EventJumpQteController::CratesBefore(difficultyId) + id);
    engine::GameObject* shown = content.Get();
    if (isCollected) {
        if (shown) shown->SetActive(false);
        // Picture and text stay out of date here, which does not show because the content is
        // hidden.
        return;
    }
    if (shown) shown->SetActive(true);
    ShowCratePicture(crateIcon.Get(), boxIconsSO.get(), data.box_name);
    const std::size_t at = static_cast<std::size_t>(id);
    // A crate without a matching distance shows 0 instead of reading past the end of the list.
    const int threshold = id >= 0 && at < difficulty.distances.size() ? difficulty.distances[at] : 0;
    if (auto* label = crateName.Get())
        label->Refresh(
            TextId("event_crate_title"),
            {engine::NumberFormat::ToString(threshold),
             QEL::Localization::LocalizationManager::GetText(LootboxLongNameTextId(data.box_name))});
}

void JumpCrateReward::SetLineTarget(const JumpEventMark& mark, const engine::Camera* camera, int markIndex) {
    if (isCollected) return;
    const engine::Transform* target = mark.GetLineTarget();
    if (!camera || !target) {
        engine::Debug::LogWarning("[JumpCrateReward] no camera or no line target: label " +
                                  std::to_string(markIndex) + " stays hidden");
        return;
    }
    SetTarget(*camera, *target, markIndex);
}

void JumpCrateReward::SetTarget(const engine::Camera& camera, const engine::Transform& target,
                                int markIndex) {
    engine::RectTransform* root = Root();
    const engine::RectTransform* canvas = mainCanvas.Get();
    if (!root || !canvas) return;
    const engine::Vector2 point = JumpCanvasPoint(camera, *canvas, target.position());
    // With startPosY 300 and height 50, the label of index 2 stands at y = 200, wherever its mark
    // is.
    const engine::Vector2 at(point.x, startPosY - height * static_cast<float>(markIndex));
    root->SetAnchoredPosition(at);
    if (engine::RectTransform* line = verticalLine.Get()) {
        // The horizontal line's place on the canvas: the label's place plus its own.
        const engine::Vector2 from =
            at + (horizontalLine ? horizontalLine->anchoredPosition() : engine::Vector2());
        // Only the length changes; the width is kept. A label at (100, 200) with its horizontal
        // line at (0, -10) starts from (100, 190), so a target at (100, 40) gives a length of 150.
        line->SetSizeDelta({line->sizeDelta().x, engine::Vector2::Distance(point, from)});
    }
    // Comes last, so the label does not appear at its former place first.
    SetShown(true);
}

void JumpCrateReward::ShowLootboxPopup() {
    LootboxData crate = data;
    const auto& profile = QEL::Firebase::Prefs::data;
    // Changed on a copy, so the label's own data keeps its tier. A maxChampionship of 2 previews
    // tier 3; without a profile it is tier 1.
    crate.box_tier = (profile ? profile->maxChampionship : 0) + 1;
    UiManager::ShowLootboxPopup(crate);
}
