#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Graphic.h"
#include "game/core/config/PresentationAssets.h"
#include "game/services/localization/LocalizedLabels.h"

// One division of the overview and of the results' ladder: name, icon, card bonus, and the
// player's avatar and frame on the player's division.
class DivisionInfoUI : public engine::Behaviour {
public:
    std::shared_ptr<DivisionsDataSO> divisionsDataSO;
    engine::Handle<QEL::Localization::TMProLocalizedLabel> divisionName;
    engine::Handle<QEL::Localization::TMProLocalizedLabel> divisionBonus;
    engine::Handle<engine::Image> divisionIcon;
    engine::Handle<engine::Image> avatarIcon;
    engine::Handle<engine::Image> playerFrame;
    engine::Handle<engine::Animator> animation;

    // True when `divisionId` is the player's division. Without `showCurrentDivision` (the
    // results' ladder) the frame stands on last week's division, and a promotion or
    // relegation plays its trigger on both cards.
    bool UpdateInfo(int divisionId, std::shared_ptr<engine::Sprite> avatar, bool showCurrentDivision);
    void SetAnimationState(int promotion);
};

// The overview of all divisions, highest first.
class AllDivisionsMenuController : public engine::Behaviour {
public:
    std::optional<engine::Prefab> divisionInfoPrefab;
    engine::Handle<engine::Transform> cardsParent;
    std::vector<engine::Handle<DivisionInfoUI>> divisions;

    void RefreshAllDivisions(std::shared_ptr<engine::Sprite> playerAvatar);
};

// Makes (once) or updates one card per division of the content under `parent`, each new
// card at child index 1, so that they stand highest first. The cards returned true.
engine::Handle<DivisionInfoUI> RefreshDivisionCards(std::vector<engine::Handle<DivisionInfoUI>>& cards,
                                                    const std::optional<engine::Prefab>& prefab,
                                                    engine::Transform* parent,
                                                    const std::shared_ptr<engine::Sprite>& avatar,
                                                    bool showCurrentDivision);

// The overview's bonus text: the number and "%", or the text of "none" for 0.
std::string DivisionBonusText(int bonus);
