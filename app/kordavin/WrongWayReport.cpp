/*
 * Filters the wrong-way event through one remembered flag, so a line is said only when the state
 * differs from the last one told.
 */
#include "app/kordavin/WrongWayReport.h"

#include <memory>
#include <utility>

#include "engine/format/NumberFormat.h"
#include "game/ride/track/DirectionChecker.h"
#include "game/ride/track/GameController.h"

engine::Subscription ReportWrongWay(std::function<void(const std::string&)> say) {
    // Starts as hidden, so a first false says nothing.
    auto shown = std::make_shared<bool>(false);
    return DirectionChecker::OnChangeWrongWayState.Subscribe([say = std::move(say), shown](bool wrong) {
        if (wrong == *shown) return;
        *shown = wrong;
        say(std::string("wrong-way warning ") + (wrong ? "shown" : "hidden") + " at t " +
            engine::NumberFormat::Fixed(GameController::gameTime, 1) + " s");
    });
}
