#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "game/core/config/PresentationAssets.h"
#include "game/menus/tutorial/TutorialIdObject.h"
#include "game/services/localization/LocalizedLabels.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

class ChampionshipMenuController;
class ChampionshipPossibleTrack;
class MenuBase;

// One championship of the championship screen: its icon and name, the maps it may draw,
// the entry fee and rewards, the rank-point progress, the lock, and the enter button.
// A row whose championship has no maps, or no fee in the content, cannot be entered: its
// button is greyed.
class ChampionshipItem : public TutorialIdObject {
public:
    // ---- set in the scene recipe
    engine::Handle<MenuBase> menu;
    engine::Handle<ChampionshipMenuController> championshipController;
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Image> enterGameButton;
    engine::Color enterGameInactiveColor{0.5f, 0.5f, 0.5f, 1.0f};
    engine::Handle<engine::GameObject> hardLockedGo;
    std::shared_ptr<LeagueIconsSO> sprites;
    engine::Handle<engine::Image> leagueIcon;
    engine::Handle<engine::Image> bigMapIcon;
    std::optional<engine::Prefab> possibleTrackTemplate;
    engine::Handle<engine::Transform> possibleTrackParent;
    engine::Handle<engine::Text> rankPointsLimit;
    engine::Handle<engine::Text> raceRankWin;
    engine::Handle<engine::Text> raceRankLose;
    engine::Handle<engine::Text> pointsToUnlock;
    engine::Handle<QEL::Localization::TMProLocalizedLabel> leagueName;
    engine::Handle<QEL::Localization::TMProLocalizedLabel> raceRewardSoft;
    engine::Handle<QEL::Localization::TMProLocalizedLabel> raceEntrySoft;

    // ---- state
    // The map the next ride of this championship races; 0 until the first refresh.
    int currentMap = 0;
    bool isHardLocked = false;
    std::vector<engine::Handle<ChampionshipPossibleTrack>> possibleTracks;

    // The row's fixed texts and icon for championship `newId`.
    void Init(int newId);
    // Redraws the row: button, lock, a freshly drawn map, track icons, progress, colour.
    // Nothing without a button.
    void Refresh();
    // Not hard-locked and reached (maxChampionship >= id); the fee is a separate condition.
    bool IsUnlocked() const;
    // Unlocked, affordable, with a fee and maps in the content.
    bool CanEnter() const;
    // The enter button: when the row can be entered, the button goes off, the screen plays
    // its hide animation, and then the controller enters the championship.
    void OnButtonEnterGame();

    void Start() override;

private:
    void DrawMap(const std::vector<std::int32_t>& tracks);
    void RefreshTrackIcons(const std::vector<std::int32_t>& tracks);
    SpriteName SmallMapIcon(int mapId) const;

    engine::Subscription currencyChanged_;
    bool missingLogged_ = false;
};
