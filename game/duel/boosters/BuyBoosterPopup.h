#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/remote/RemoteConfigRecords.h"
#include "game/duel/boosters/BoosterEffectRows.h"
#include "game/services/localization/LocalizedLabels.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class MenuBase;
struct BoostersDataSO;

// One pack of a booster in the purchase popup: its size, its price in hard currency, and
// the purchase its tap sends.
class BuyBoosterButton : public engine::Behaviour {
public:
    static constexpr const char* kHardSprite = "<sprite=1>";

    engine::Handle<engine::Button> button;
    engine::Handle<engine::Image> imageIcon;
    engine::Handle<engine::Text> textPrice;
    engine::Handle<engine::Text> textPackSize;
    Booster booster;
    int packId = 0;

    // Binds the tap to the purchase.
    void Awake() override;
    void Refresh(const BoostersDataSO* asset, const Booster& shown, int pack);
    // Shows or hides the button; a shown button of a valid pack takes taps only while the
    // player holds its price. Checked when the popup fills: the backend refuses a purchase
    // the player cannot pay.
    void SetActive(bool value);
    // Shows the loading wheel and asks the backend for the pack; either answer hides the
    // wheel, and the counts come back through the booster events.
    void BuyBooster();
};

// The purchase popup: the booster's packs, its effects and the owned count. One instance
// lives across scenes (a later copy removes its root); opened from the pre-race menu it
// shows the start countdown and closes at 4 seconds before the start.
class BuyBoosterPopup : public engine::Behaviour {
public:
    // The living instance, or none.
    static BuyBoosterPopup* Instance();
    // Raised when the popup's screen shows and when it closes, reaching whoever listens at
    // that moment.
    static engine::Event<>& OnShow();
    static engine::Event<>& OnHide();

    // ---- set in the scene recipe
    std::shared_ptr<BoostersDataSO> boostersDataSO;
    engine::Handle<MenuBase> menuBase;
    engine::Handle<engine::GameObject> popupRoot;
    engine::Handle<engine::GameObject> groupCountdown;
    engine::Handle<engine::Image> imageIcon;
    engine::Handle<QEL::Localization::TMProLocalizedLabel> textBoosterName;
    engine::Handle<QEL::Localization::TMProLocalizedLabel> textOwned;
    std::vector<engine::Handle<BuyBoosterButton>> buttons;
    std::vector<engine::Handle<BuyBoosterEffect>> effects;
    engine::Handle<engine::Text> textCountdown;

    // None until shown once.
    std::unique_ptr<Booster> booster;

    void Awake() override;
    void OnDestroy() override;

    // Fills the popup for `shown` and shows it; `inGameMenu` when the pre-race menu opens it.
    void Show(const Booster& shown, bool inGameMenu);
    void RefreshOwned();
    void OnUpdateGameStartTimer(int seconds);

private:
    engine::SubscriptionBag subscriptions_;
    bool isInstance_ = false;
};
