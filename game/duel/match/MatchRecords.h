#pragma once

#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "game/core/config/PresentationAssets.h"

// A duel participant: the backend user id (or "bot"), the display name and the index of the
// map's start position.
struct Player {
    std::string id;
    std::string name;
    int spawnPoint = 0;

    Player() = default;
    Player(std::string id, std::string name, int spawnPoint)
        : id(std::move(id)), name(std::move(name)), spawnPoint(spawnPoint) {}
};

// The opponent as the duel screens show it: "bot" for a recorded ride.
struct OpponentInfo {
    std::string firebaseId;
    std::string name;
    int spawnPoint = 0;
    NamedAvatar namedAvatar;

    OpponentInfo() = default;
    explicit OpponentInfo(std::string name) : name(std::move(name)) {}
    OpponentInfo(std::string name, SpriteName sprite) { SetData(std::move(name), std::move(sprite)); }
    // A new avatar carrying both.
    void SetData(std::string newName, SpriteName sprite);
};

// One entry of a match's results. `score` is the ride time in seconds as point-decimal text;
// "999999" marks an opponent who has not finished.
struct MatchResultPlayer {
    std::string id;
    std::string name;
    std::string score;
};
ENGINE_JSON_FIELDS(MatchResultPlayer, id, name, score)

struct MatchResults {
    std::vector<MatchResultPlayer> results;

    // Sorts `results` in place, fastest first, and returns them. The own entry comes first
    // and the opponent's second, and the own entry stays first only when its time is
    // strictly smaller: equal times put the opponent first. A score that does not parse
    // counts as unfinished (slower than any time).
    std::vector<MatchResultPlayer>& GetSortedResults();
};

// The request body of the finish-match call.
struct MatchResultPlayers {
    std::vector<MatchResultPlayer> players;
};
ENGINE_JSON_FIELDS(MatchResultPlayers, players)

// The score of an opponent who has not finished.
inline constexpr const char* kUnfinishedScore = "999999";
