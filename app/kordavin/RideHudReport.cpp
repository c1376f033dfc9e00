/*
 * Reads the race overlay's texts from its widgets and reports them after each mark of the ride
 * clock; a separate function words the rarities of the bike's parts. LateUpdate works in two
 * stages: the first frame past a mark only arms the report, and a later frame in which the overlay
 * is due to rewrite its texts prints the line and moves the mark on.
 */
#include "app/kordavin/RideHudReport.h"

#include <cstddef>

#include "engine/core/Time.h"
#include "engine/format/NumberFormat.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFind.h"
#include "game/core/config/BikeTexturesSO.h"
#include "game/core/data/PartType.h"
#include "game/core/data/tables/TableEnums.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/hud/UIController.h"
#include "game/ride/track/GameController.h"

namespace {

// A widget that is not found reads as a dash, so the line keeps its three fields.
std::string Shown(const char* path) {
    const engine::Text* text = engine::FindWidget<engine::Text>(path);
    return text ? text->plainText() : std::string("-");
}

}  // namespace

void RideHudReport::LateUpdate() {
    if (!say || GameController::gameTime < nextReport_) return;
    // The clock passed the mark in an earlier frame, so whichever runs first in a frame,
    // the race hub's clock or the overlay, the overlay's next rewrite shows it.
    if (!armed_) {
        armed_ = true;
        return;
    }
    const UIController* ui = engine::FindWidget<UIController>("RaceOverlay");
    const int interval = ui ? ui->updateInterval : 1;
    // An interval of 0 or less lets the frame through and is kept away from the remainder, which
    // cannot divide by zero.
    if (interval > 0 && engine::Time::frameCount() % interval != 0) return;
    armed_ = false;
    say("HUD: " + Shown("RaceHud/Speed") + ", " + Shown("RaceHud/Clock") + ", " +
        Shown("RaceHud/Standing/Place"));
    while (GameController::gameTime >= nextReport_) nextReport_ += kReportEvery;
}

std::string BikeRarities(const PlayerController& bike) {
    std::string line = "bike rarities:";
    for (std::size_t type = 0; type < bike.equippedPartIds.size(); ++type) {
        const auto partType = static_cast<PartType>(type);
        const int rarity = BikeTexturesSO::RarityOf(partType, bike.equippedPartIds[type]);
        line += type == 0 ? " " : ", ";
        line += PartTypeName(partType);
        line += ' ';
        line += RarityName(static_cast<Rarity>(rarity));
    }
    return line;
}
