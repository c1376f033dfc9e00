/*
 * Binds a list item to one booster and keeps its owned count current. Init wires the click and the
 * data events, then draws the effects, icon and name; later events redraw only the count. A click
 * either announces the item to the pre-race menu or opens the shared purchase popup. The selected
 * and equipped marks are switched from outside through their own methods.
 */
#include "game/duel/boosters/BoosterShopItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/data/FbClientActions.h"
#include "game/duel/boosters/BoosterStock.h"
#include "game/duel/boosters/BuyBoosterPopup.h"
#include "game/duel/boosters/ChooseBoosterMenu.h"

namespace {

void ShowMark(const engine::Handle<engine::Image>& mark, bool shown) {
    if (engine::Image* image = mark.Get()) image->gameObject().SetActive(shown);
}

}  // namespace

void BoosterShopItem::Awake() {
    ShowMark(selected, false);
    ShowMark(equipped, false);
}

void BoosterShopItem::OnDestroy() { subscriptions_.Clear(); }

// Can be called again: old click listeners and subscriptions are dropped first, so one tap or
// event is not handled twice.
void BoosterShopItem::Init(const Booster& bound) {
    engine::Handle<BoosterShopItem> self(this);
    if (engine::Button* b = button.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(*this, [self] {
            if (auto* item = self.Get()) item->OnClick();
        });
    }
    subscriptions_.Clear();
    // The variadic parameters let one callback serve three events with different payloads, all of
    // which are ignored.
    auto refresh = [self](auto&&...) {
        if (auto* item = self.Get()) item->Refresh();
    };
    subscriptions_ += FbClientActions::OnUpdateBoosters.Subscribe(*this, refresh);
    subscriptions_ += FbClientActions::OnDownloadUserData.Subscribe(*this, refresh);
    subscriptions_ += FbClientActions::OnWatchBoostersAdSuccess.Subscribe(*this, refresh);
    // Stored before the drawing below, since the rows, the icon and Refresh all read this copy.
    booster = bound;
    gameObject().SetActive(true);
    FillEffectRows(effects, boostersDataSO.get(), booster);
    if (engine::Image* image = icon.Get(); image && boostersDataSO) {
        // The same item type serves both lists, so the flag picks the icon set; an empty name
        // keeps the current sprite.
        const SpriteName name = isInGameMenu ? boostersDataSO->GetBoosterInGameIcon(booster.id)
                                             : boostersDataSO->GetBoosterShopIcon(booster.id);
        if (!name.empty()) image->SetSprite(std::string_view(name));
    }
    if (auto* label = boosterName.Get()) label->Refresh(std::string_view(booster.translationId));
    Refresh();
    initialized = true;
}

void BoosterShopItem::Select() { ShowMark(selected, true); }
void BoosterShopItem::Unselect() { ShowMark(selected, false); }
void BoosterShopItem::Equip() { ShowMark(equipped, true); }
void BoosterShopItem::Unequip() { ShowMark(equipped, false); }

// Changes only whether the button reacts; the item itself stays visible.
void BoosterShopItem::SetActive(bool value) {
    if (engine::Button* b = button.Get()) b->SetInteractable(value);
}

void BoosterShopItem::Refresh() {
    if (engine::Text* text = ownedCount.Get()) text->SetText(booster_stock::OwnedText(booster.id));
}

void BoosterShopItem::OnClick() {
    if (isInGameMenu) {
        // The item does not mark itself here; listeners receive its pointer and decide.
        ChooseBoosterMenu::OnSelectBooster().Raise(this);
    } else if (BuyBoosterPopup* popup = BuyBoosterPopup::Instance()) {
        popup->Show(booster, false);
    }
}
