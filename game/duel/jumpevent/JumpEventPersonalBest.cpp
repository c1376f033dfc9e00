/*
 * Shows the stored best of a difficulty in two ways: at once on the road's material, and over
 * several frames as a 3D line with its label. SetPersonalBestLine stops the previous placement and
 * hides line and label before it starts PlaceLine, which reveals them only when the ground search
 * is over.
 */
#include "game/duel/jumpevent/JumpEventPersonalBest.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/format/NumberFormat.h"
#include "game/duel/jumpevent/EventJumpQteController.h"
#include "game/duel/jumpevent/JumpEventPersonalBestUI.h"
#include "game/duel/jumpevent/JumpEventRewardsMarks.h"
#include "game/duel/jumpevent/JumpGroundSearch.h"

void JumpEventPersonalBest::SetPersonalBestLine(int difficultyId) {
    StopCoroutine(placing_);
    const float best = EventJumpQteController::GetPersonalBest(difficultyId);
    if (engine::GameObject* line = personalBestLine.Get()) line->SetActive(false);
    if (JumpEventPersonalBestUI* ui = personalBestUi.Get()) ui->Disable();
    JumpEventRewardsMarks* road = jumpEventRewardsMarks.Get();
    // Written as a negation so that NaN counts as no best too.
    if (!(best > 0.0f)) {
        if (road) road->HideLandLine();
        return;
    }
    if (road) road->ShowLandLineUi(best);
    placing_ = StartCoroutine(PlaceLine(best));
}

engine::Routine JumpEventPersonalBest::PlaceLine(float best) {
    const engine::Transform* lip = startJumpPlace.Get();
    engine::GameObject* line = personalBestLine.Get();
    if (!lip || !line) {
        engine::Debug::LogError(
            "[JumpEventPersonalBest] no lip or no line: the personal best shows on the road only");
        co_return;
    }
    // The line can be destroyed while the routine waits, so it is looked up through the handle
    // again after a frame has passed.
    engine::Handle<engine::GameObject> lineHandle(line);
    JumpGroundSearch search(lip->position(), lip->forward(), best, step, groundLayer);
    // The line stays at this projection when no probe meets the ground.
    line->transform().SetPosition(lip->position() + lip->forward() * best);
    while (search.Next()) {
        if (search.hitGround())
            if (engine::GameObject* l = lineHandle.Get()) l->transform().SetPosition(search.point());
        co_await engine::NextFrame{};
    }
    if (search.outcome() != JumpGroundSearch::Outcome::Reached)
        engine::Debug::LogWarning("[JumpEventPersonalBest] the ground search for the line at " +
                                  engine::NumberFormat::Fixed(best, 2) + " m ended without reaching it");
    engine::GameObject* placed = lineHandle.Get();
    if (!placed) co_return;
    // The label takes its place from the line's position, so it is refreshed only once the search
    // has settled.
    if (JumpEventPersonalBestUI* ui = personalBestUi.Get()) ui->Refresh(best, cam.Get(), placed->transform());
    placed->SetActive(true);
}
