#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/data/Records.h"

// What a row of every ranked table shares (the division rooms and the global list): place,
// name, score, avatar and the own-row border. Names and ids come from other players, so a
// name is shown escaped and only a well-formed social id asks for a picture.
class RankRowUI : public engine::Behaviour {
public:
    std::shared_ptr<NamedAvatarsSO> avatarsSO;
    engine::Handle<engine::Text> textRank;
    engine::Handle<engine::Text> textName;
    engine::Handle<engine::Text> textScore;
    engine::Handle<engine::Image> imageAvatar;
    engine::Handle<engine::Image> playerBorder;
    // The row's avatar has been settled (shown, or given up on).
    bool avatarReady = false;

    void SetActive(bool state);
    // The social lookup's answer: its name and picture.
    void SetNameAndAvatarResponse(const std::string& name, std::shared_ptr<engine::Sprite> avatar);
    void OnGetNameFail();

protected:
    // Place `rank + 1`, the score with its sprite tag, the name (`emptyName` for none), the
    // avatar and the border; true for the signed-in player's own row.
    bool FillRow(const DivisionPlayer& player, int rank, std::string_view scoreSprite,
                 std::string_view emptyName);

private:
    void SetName(const std::string& name);
    void ShowEmptyAvatar();
    // Counts fillings: the answer of a lookup made for an earlier filling is not this one's.
    int filling_ = 0;
};

// A score as the tables show it: a non-finite one reads 0.
float ShownScore(float soft);
