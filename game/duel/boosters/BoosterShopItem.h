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
class Image;
class Text;
}  // namespace engine

struct BoostersDataSO;

// One booster in a list: the pre-race menu's items (`isInGameMenu`) select the booster, the
// shop's open its purchase popup. An item stays bound to one booster for its life.
class BoosterShopItem : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    std::shared_ptr<BoostersDataSO> boostersDataSO;
    engine::Handle<engine::Button> button;
    std::vector<engine::Handle<BoosterEffectItem>> effects;
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::Text> ownedCount;
    // May be left empty.
    engine::Handle<QEL::Localization::TMProLocalizedLabel> boosterName;
    bool isInGameMenu = false;
    engine::Handle<engine::Image> selected;
    engine::Handle<engine::Image> equipped;

    Booster booster;
    bool initialized = false;

    // Hides both marks.
    void Awake() override;
    void OnDestroy() override;

    // Binds the item to `bound`: its click, its refresh on every booster change, its rows,
    // icon and name; then shows it.
    void Init(const Booster& bound);
    void Select();
    void Unselect();
    void Equip();
    void Unequip();
    // The item's button takes taps or not.
    void SetActive(bool value);
    // Redraws the owned count.
    void Refresh();
    void OnClick();

private:
    engine::SubscriptionBag subscriptions_;
};
