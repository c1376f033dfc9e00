#include "content/scenes/RaceStanding.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/ride/hud/InGamePlayerIndicator.h"
#include "game/ride/hud/PlayersIndicatorsController.h"
#include "game/ride/track/DirectionChecker.h"

namespace content {

void BuildRaceStanding(engine::Transform& parent) {
    engine::ui::CreateRect("DirectionChecker", parent).gameObject().AddComponent<DirectionChecker>();

    engine::GameObject& standing = engine::ui::CreateStretched("Standing", parent).gameObject();
    auto* places = standing.AddComponent<PlayersIndicatorsController>();
    places->playerIndicator = engine::ui::CreateRect("Player", standing.transform())
                                  .gameObject()
                                  .AddComponent<InGamePlayerIndicator>();
    places->opponentIndicator = engine::ui::CreateRect("Opponent", standing.transform())
                                    .gameObject()
                                    .AddComponent<InGamePlayerIndicator>();
    places->textPositionOnGui = &engine::ui::CreateText("Place", standing.transform());
}

}  // namespace content
