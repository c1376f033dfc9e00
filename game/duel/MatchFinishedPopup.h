#pragma once

#include <optional>
#include <string>

#include "engine/core/Event.h"

// The match summary: for now only what the duel bikes exchange with it.
class MatchFinishedPopup {
public:
    MatchFinishedPopup() = delete;

    // Raised once per successful result call with whether the player won; the recorder on
    // the player's own bike listens and uploads the ride.
    static engine::Event<bool> OnSendBotData;

    // The opponent's time (the race clock as decimal text) once the opponent's ride is
    // over after the player's; the replay hands it over once per duel.
    static void UpdateBotTime(const std::string& score);
    // The last time handed over; none in a fresh game.
    static const std::optional<std::string>& BotTime();
};
