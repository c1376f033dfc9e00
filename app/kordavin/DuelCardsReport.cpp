/*
 * Reads the riders' cards and the place label after the frame's updates and says them when they
 * are new. The cards come first: until both have been up once, no place is said, and afterwards
 * place_ holds the last one told.
 */
#include "app/kordavin/DuelCardsReport.h"

#include "engine/core/GameObject.h"
#include "engine/format/NumberFormat.h"
#include "engine/ui/Graphic.h"
#include "game/duel/OnlineGameController.h"
#include "game/ride/hud/InGamePlayerIndicator.h"
#include "game/ride/hud/PlayersIndicatorsController.h"

namespace {

// Besides being visible, a card must have both its labels; Card relies on this and reads them
// unchecked.
bool CardUp(const InGamePlayerIndicator* card) {
    const engine::GameObject* shown = card ? card->hudMainObject.Get() : nullptr;
    return shown && shown->activeInHierarchy() && card->textName.Get() && card->textRankPoints.Get();
}

std::string Card(const InGamePlayerIndicator& card) {
    return card.textName->plainText() + " (" + card.textRankPoints->plainText() + ")";
}

}  // namespace

void DuelCardsReport::LateUpdate() {
    const PlayersIndicatorsController* places = PlayersIndicatorsController::instance.Get();
    if (!say || !places) return;
    const InGamePlayerIndicator* own = places->playerIndicator.Get();
    const InGamePlayerIndicator* opponent = places->opponentIndicator.Get();
    if (!cardsShown_ && CardUp(own) && CardUp(opponent)) {
        cardsShown_ = true;
        say("cards: own " + Card(*own) + ", opponent " + Card(*opponent));
    }
    const engine::Text* place = places->textPositionOnGui.Get();
    if (!cardsShown_ || !place) return;
    const std::string shown = place->plainText();
    // An empty label is passed over without touching place_, so "2nd", blank, "2nd" is said once.
    if (shown.empty() || shown == place_) return;
    place_ = shown;
    const OnlineGameController* duel = OnlineGameController::Instance.Get();
    say("place: " + shown + (duel ? " at " + engine::NumberFormat::Fixed(duel->gameTime, 2) + " s" : ""));
}
