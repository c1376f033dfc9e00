#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/data/Records.h"
#include "game/duel/match/MatchRecords.h"

namespace engine {
class Sprite;
}

// One player's card on the matchmaking popup: avatar, name, rank points and stake. Names
// come from other players and are shown escaped. A profile with a social id asks the social
// network for the picture and name (only an all-digit id is looked up); the card falls back
// to the opponent info's name and avatar when the lookup fails or the id is not one.
class SearchingOpponentPlayerInfo : public engine::Behaviour {
public:
    using LookFound = std::function<void(const std::string& name, std::shared_ptr<engine::Sprite> avatar)>;

    // ---- set in the scene recipe
    std::shared_ptr<NamedAvatarsSO> namedAvatars;
    engine::Handle<engine::Image> avatar;
    engine::Handle<engine::Text> playerName;
    engine::Handle<engine::Text> rankPoints;
    engine::Handle<engine::Text> clanName;
    engine::Handle<engine::Text> betText;
    engine::Handle<engine::GameObject> betObject;

    // ---- state
    // Run when the card is complete (at once, or when the social lookup ends).
    std::function<void()> AvatarDownloadSuccess;
    // Run when the social lookup found the player's name and picture.
    LookFound onLookFound;
    OpponentInfo playerInfo;

    // Shows `info` with `profile`'s rank points and social look; the stake shows the entry
    // fee and is visible exactly when `showBetValue`. `onReady` runs when the card is done.
    void Refresh(const OpponentInfo& info, const OpponentInfoFirebase& profile, bool showBetValue,
                 std::function<void()> onReady);
    void SetActive(bool active);
    // Shows the stake's text as it counts.
    void SetBetText(const std::string& text);

private:
    void ShowFromInfo();
    void SetName(const std::string& name);
    void SetAvatarShown(bool shown);

    // Counts refreshes, so that a lookup answered after a later refresh changes nothing.
    int refreshCount_ = 0;
};
