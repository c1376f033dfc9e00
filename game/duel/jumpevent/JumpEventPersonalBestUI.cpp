/*
 * Composes the personal best text and puts the label over the line's world position. Refresh
 * activates the label only after text and position are set, and Disable hides it.
 */
#include "game/duel/jumpevent/JumpEventPersonalBestUI.h"

#include <cmath>

#include "engine/format/NumberFormat.h"
#include "game/core/util/TextIds.h"
#include "game/duel/jumpevent/JumpEventMenuUi.h"
#include "game/services/localization/LocalizationManager.h"

using QEL::Localization::LocalizationManager;

void JumpEventPersonalBestUI::Refresh(float distance, const engine::Camera* camera,
                                      const engine::Transform& line) {
    // NaN fails the first test and infinity the second, so both hide the label.
    if (!(distance > 0.0f) || !std::isfinite(distance)) {
        Disable();
        return;
    }
    if (auto* label = text.Get())
        label->RefreshExplicit(LocalizationManager::GetText(TextId("personal_best")) + ": " +
                               LocalizationManager::GetText(TextId("distance_metric"),
                                                            {engine::NumberFormat::Fixed(distance, 2)}));
    auto* own = dynamic_cast<engine::RectTransform*>(&transform());
    // Without a camera, a canvas or a rectangle of its own, the label still shows, at the position
    // it had.
    if (own && camera && canvas) own->SetAnchoredPosition(JumpCanvasPoint(*camera, *canvas, line.position()));
    gameObject().SetActive(true);
    if (auto* a = animator.Get()) a->SetBool("Show", true);
}

void JumpEventPersonalBestUI::Disable() { gameObject().SetActive(false); }
