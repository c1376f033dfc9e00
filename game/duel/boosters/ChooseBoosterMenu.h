#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "game/duel/match/GameState.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

class BoosterShopItem;
class MenuBase;
struct Booster;
struct BoostersData;
struct BoostersReturnData;
struct LeagueIconsSO;

// The position in the remote booster list of the booster the bot draws with `r` (in
// [0, 100]) in championship `championshipId`: the first whose running sum of chances is
// above r, in the championship's entry (by position) of the bot usage list. None when no
// chance qualifies or the championship is beyond the list.
std::optional<int> BotBoosterChoice(const BoostersData& config, int championshipId, float r);

// The pre-race booster screen: while a duel's map loads and the long start countdown runs,
// the player selects, equips, buys or confirms one booster, and the bot draws its own after
// a random delay. Once both have decided the countdown restarts at 4; at the first tick of
// 4 or less an equipped booster is used even unconfirmed, and the screen hides.
//
// One menu serves every duel of the run: the first copy (with the first main menu) lives on
// across scenes, a later copy removes itself. The menu hears countdown ticks only from its
// opening to the race start, so no other countdown (the jump event's, the single ride's)
// can spend a booster.
class ChooseBoosterMenu : public engine::Behaviour {
public:
    static constexpr int kLastChoiceTick = 4;
    static constexpr float kBotDelayMin = 1.0f;
    static constexpr float kBotDelayMax = 6.0f;

    // Raised by the items with themselves and by the menu with none to clear the selection.
    static engine::Event<BoosterShopItem*>& OnSelectBooster();
    // The menu of the run, or none.
    static ChooseBoosterMenu* Instance();

    // ---- set in the scene recipe
    std::shared_ptr<LeagueIconsSO> leagueIconsSO;
    engine::Handle<MenuBase> menuBase;
    engine::Handle<engine::Text> textCountdown;
    // Builds one item (a BoosterShopItem with isInGameMenu set); copies go under the parent.
    std::optional<engine::Prefab> boosterMenuItemTemplate;
    engine::Handle<engine::Transform> boosterMenuItemParent;
    engine::Handle<engine::Button> buttonReady;
    engine::Handle<engine::Button> buyButton;
    engine::Handle<engine::Button> equipButton;
    engine::Handle<engine::Button> unequipButton;
    engine::Handle<engine::GameObject> groupCountdown;

    bool initialized = false;
    bool readyButtonClicked = false;
    engine::Handle<BoosterShopItem> currentSelected;
    engine::Handle<BoosterShopItem> currentEquipped;
    std::vector<engine::Handle<BoosterShopItem>> boosterShopItems;
    float botUseBoosterTime = 0.0f;
    float botUseBoosterCounter = 0.0f;
    bool boosterUsedByBot = false;
    // A use call of this menu waits for its reply.
    bool useCallPending = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnGameStateChanged(GameState state);
    void OnUpdateGameStartTimer(int seconds);
    void SelectBooster(BoosterShopItem* item);
    void RefreshButtons();
    void OnClickEquipButton();
    void OnClickUnequipButton();
    void OnClickBuyButton();
    void OnClickReadyButton();
    void SetBoostersButtonState(bool value);
    void SpawnBoosters();
    void SpawnBoosterMenuItem(const Booster& booster);
    void UpdateBotBoosterCounter();
    void UseBoosterByBot();
    void SetBotBoosterTime();
    void SpeedUpGameStart();
    void OnEquipSuccess(const BoostersReturnData& data);
    void OnEquipFail(const std::string& message);
    void OnBuyBoosterShow();
    void OnBuyBoosterHide();

    // The menu acts on countdown ticks (from its opening to the race start).
    bool choosing() const { return choosing_; }

private:
    engine::Routine WaitForConfiguration();
    void Subscribe();
    void SendUse(bool withWheel);
    bool Shown() const;
    static bool OwnsAny(const BoosterShopItem* item);

    engine::SubscriptionBag subscriptions_;
    bool isInstance_ = false;
    bool choosing_ = false;
    // The item whose use waits for its reply, and whether this menu showed the wheel for it.
    engine::Handle<BoosterShopItem> pendingUse_;
    bool wheelShown_ = false;
};
