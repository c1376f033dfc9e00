#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/data/BackendRecords.h"

class MenuBase;
class DivisionsMenuController;
class GlobalRanksMenuController;
class DivisionDataDownloader;

// The leaderboard window: one menu with the divisions tab and the global ranks tab, opened
// from the main menu through ShowDivisionsMenu. It owns the player's avatar the division
// views show.
class LeaderboardsMenuController : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    std::shared_ptr<NamedAvatarsSO> namedAvatarsSO;
    engine::Handle<MenuBase> baseMenu;
    engine::Handle<DivisionsMenuController> divisionsMenu;
    engine::Handle<GlobalRanksMenuController> globalRanksMenu;
    engine::Handle<DivisionDataDownloader> divisionDataDownloader;
    std::shared_ptr<engine::Sprite> playerAvatar;

    // Opens the window of every live window; raising it with none does nothing.
    static engine::Event<>& ShowDivisionsMenu();

    void Awake() override;
    void OnDestroy() override;

    // Asks for the division data and opens the window when it arrives (whatever it holds).
    void ShowMenu();
    void OnGetDivisionData(const DivisionReturnData& data);
    void ShowDivisions();
    void ShowGlobalRanks();
    void Hide();
    void LockBackButton(bool value);
    bool IsActive() const;
    MenuBase* GetMenuBase() const;
    const std::shared_ptr<engine::Sprite>& GetPlayerAvatar() const { return playerAvatar; }
    void SetPlayerAvatar();
    void OnGetAvatarSuccess(const std::string& name, std::shared_ptr<engine::Sprite> avatar);

private:
    engine::Subscription showSubscription_;
};
