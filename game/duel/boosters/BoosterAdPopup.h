#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "game/core/remote/RemoteConfigRecords.h"
#include "game/duel/boosters/BoosterEffectRows.h"
#include "game/services/localization/LocalizedLabels.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

class MenuBase;
struct BoostersDataSO;
struct BoosterAdReturnData;
struct MatchReward;

// The offer of a booster for a rewarded video, made once after a lost duel: the first
// copy (with the first main menu) lives on across scenes; each later copy, made with each
// later load of that scene, queues the offer when the last duel was lost and ads are left
// today, then removes its own canvas.
class BoosterAdPopup : public engine::Behaviour {
public:
    static constexpr int kQueuePriority = 4;

    // The persistent popup, or none.
    static BoosterAdPopup* Instance();
    // The last duel result reply was a loss, not yet offered for.
    static bool lostMatch;

    // ---- set in the scene recipe
    std::shared_ptr<BoostersDataSO> boostersDataSO;
    // One icon per remote booster is made from it, under `boosterInfoParent`.
    std::optional<engine::Prefab> boosterInfoButton;
    engine::Handle<engine::Transform> boosterInfoParent;
    engine::Handle<MenuBase> menuBase;
    engine::Handle<MenuBase> mainCanvas;

    std::vector<engine::Handle<class BoosterAdBoosterIcon>> icons;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Shows the canvas, then the offer.
    void Show();
    void SetLose(const MatchReward& reward);
    void SetWon(const MatchReward& reward);

private:
    void SpawnIcons();
    engine::SubscriptionBag subscriptions_;
    bool isInstance_ = false;
};

// The count of booster ads left today on the offer's video button.
class BoosterAdPopupButton : public engine::Behaviour {
public:
    engine::Handle<engine::Text> textAdsLeft;
    engine::Handle<engine::Image> imageAdsLeft;

    void Awake() override;
    void OnDestroy() override;
    void Refresh();

private:
    engine::Subscription adWatched_;
};

// The panel that shows the booster a video won.
class BoosterAdReward : public engine::Behaviour {
public:
    std::shared_ptr<BoostersDataSO> boostersDataSO;
    engine::Handle<MenuBase> menuBase;
    engine::Handle<engine::Image> imageIcon;
    engine::Handle<QEL::Localization::TMProLocalizedLabel> textReward;

    void Awake() override;
    void OnDestroy() override;
    // Only for a booster of the remote list: the offer shows, with this panel over it.
    void Show(const BoosterAdReturnData& data);

private:
    engine::Subscription adWatched_;
};

// One booster's picture on the offer; a tap opens its info panel.
class BoosterAdBoosterIcon : public engine::Behaviour {
public:
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Image> icon;
    engine::Handle<class BoosterAdInfo> boosterAdInfo;
    Booster booster;

    void Init(const BoostersDataSO* asset, const Booster& shown);
    void OnClick();
};

// A booster's name, owned count and effects, over the offer.
class BoosterAdInfo : public engine::Behaviour {
public:
    std::shared_ptr<BoostersDataSO> boostersDataSO;
    engine::Handle<MenuBase> menuBase;
    engine::Handle<engine::Image> imageIcon;
    engine::Handle<QEL::Localization::TMProLocalizedLabel> textName;
    engine::Handle<QEL::Localization::TMProLocalizedLabel> textOwned;
    std::vector<engine::Handle<BuyBoosterEffect>> effects;

    void Show(const Booster& shown);
};
