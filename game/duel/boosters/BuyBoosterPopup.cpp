/*
 * Sells booster packs through one popup that persists across scenes. Show copies the booster,
 * fills the texts, pack buttons and effect rows, then opens the screen; a pack button sends its
 * purchase to the backend behind a loading wheel. Booster events redraw the owned count while the
 * popup lives, and the game start timer updates the countdown and closes the popup near the start.
 * Showing and closing are passed on as static events, so listeners need no popup instance.
 */
#include "game/duel/boosters/BuyBoosterPopup.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/format/NumberFormat.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/backend/FbFunctions.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/duel/boosters/BoosterStock.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/menus/framework/LoadingWheel.h"
#include "game/menus/framework/MenuBase.h"

namespace {

struct PopupStatics {
    engine::Handle<BuyBoosterPopup> instance;
    engine::Event<> onShow;
    engine::Event<> onHide;
};

PopupStatics& Statics() {
    static PopupStatics s;
    // Registered once, on first use. The reset replaces the whole struct, so the instance handle
    // and both events start afresh together.
    [[maybe_unused]] static const bool registered = engine::RegisterStaticReset([] { s = PopupStatics{}; });
    return s;
}

void ShowIcon(const engine::Handle<engine::Image>& image, const SpriteName& name) {
    if (engine::Image* i = image.Get(); i && !name.empty()) i->SetSprite(std::string_view(name));
}

}  // namespace

// ---- BuyBoosterButton

void BuyBoosterButton::Awake() {
    if (engine::Button* b = button.Get()) {
        engine::Handle<BuyBoosterButton> self(this);
        b->onClick.AddListener(*this, [self] {
            if (auto* pack = self.Get()) pack->BuyBooster();
        });
    }
}

void BuyBoosterButton::Refresh(const BoostersDataSO* asset, const Booster& shown, int pack) {
    // The booster and pack index are stored first, because SetActive at the end reads them to find
    // the price, and BuyBooster sends them later.
    booster = shown;
    packId = pack;
    const auto index = static_cast<std::size_t>(pack);
    // Size and price are checked separately, as the two lists may differ in length; a missing
    // entry leaves its text unchanged.
    if (engine::Text* size = textPackSize.Get(); size && pack >= 0 && index < booster.packsCount.size())
        size->SetText("+" + engine::NumberFormat::ToString(booster.packsCount[index]));
    if (engine::Text* price = textPrice.Get(); price && pack >= 0 && index < booster.packsPrice.size())
        price->SetText(engine::NumberFormat::ToString(booster.packsPrice[index]) + kHardSprite);
    if (asset) ShowIcon(imageIcon, asset->GetBoosterShopIcon(booster.id));
    SetActive(true);
}

void BuyBoosterButton::SetActive(bool value) {
    gameObject().SetActive(value);
    engine::Button* b = button.Get();
    const auto index = static_cast<std::size_t>(packId);
    // Hiding needs no price check. A button that was never refreshed, or has no price for its
    // pack, also stops here.
    if (!value || !b || packId < 0 || index >= booster.packsPrice.size()) return;
    const auto& profile = QEL::Firebase::Prefs::data;
    // A balance equal to the price is enough: at price 50, 50 enables the button and 49 disables
    // it. Without a profile it is disabled.
    b->SetInteractable(profile && profile->hard >= booster.packsPrice[index]);
}

void BuyBoosterButton::BuyBooster() {
    // The wheel goes up before the request, and both the success and the failure callback take it
    // down; a path that skipped this would leave it showing.
    LoadingWheel::ShowInstance();
    QEL::Firebase::Core::FbFunctions::BuyBooster(
        booster.id, packId, [](const BoostersReturnData&) { LoadingWheel::HideInstance(); },
        [](const std::string&) { LoadingWheel::HideInstance(); });
}

// ---- BuyBoosterPopup

BuyBoosterPopup* BuyBoosterPopup::Instance() { return Statics().instance.Get(); }
engine::Event<>& BuyBoosterPopup::OnShow() { return Statics().onShow; }
engine::Event<>& BuyBoosterPopup::OnHide() { return Statics().onHide; }

void BuyBoosterPopup::Awake() {
    PopupStatics& s = Statics();
    // A second copy removes its whole root and returns before subscribing, so the first one stays
    // the only popup that reacts to events.
    if (s.instance) {
        engine::Destroy(popupRoot ? popupRoot.Get() : &gameObject());
        return;
    }
    s.instance = engine::Handle<BuyBoosterPopup>(this);
    isInstance_ = true;
    engine::DontDestroyOnLoad(popupRoot ? popupRoot.Get() : &gameObject());
    engine::Handle<BuyBoosterPopup> self(this);
    auto refresh = [self](auto&&...) {
        if (auto* p = self.Get()) p->RefreshOwned();
    };
    subscriptions_ += FbClientActions::OnUpdateBoosters.Subscribe(*this, refresh);
    subscriptions_ += FbClientActions::OnWatchBoostersAdSuccess.Subscribe(*this, refresh);
    subscriptions_ += NetworkClientActions::OnUpdateGameStartTimer().Subscribe(*this, [self](int t) {
        if (auto* p = self.Get()) p->OnUpdateGameStartTimer(t);
    });
    if (MenuBase* screen = menuBase.Get()) {
        // Raised at each show and close; whoever listens then hears it.
        screen->actionOnShow.AddListener(*this, [] { OnShow().Raise(); });
        screen->actionOnClose.AddListener(*this, [] { OnHide().Raise(); });
    }
}

void BuyBoosterPopup::OnDestroy() {
    subscriptions_.Clear();
    // A duplicate being destroyed must not clear the handle of the popup that was kept.
    if (isInstance_ && Statics().instance.Raw() == this) Statics().instance.Reset();
}

void BuyBoosterPopup::Show(const Booster& shown, bool inGameMenu) {
    // The popup owns a copy, so it can redraw the count after the caller's booster is gone. It has
    // to be set before RefreshOwned, which reads it.
    booster = std::make_unique<Booster>(shown);
    if (boostersDataSO) ShowIcon(imageIcon, boostersDataSO->GetBoosterBuyIcon(booster->id));
    if (auto* name = textBoosterName.Get()) name->Refresh(std::string_view(booster->translationId));
    RefreshOwned();
    if (engine::GameObject* countdown = groupCountdown.Get()) countdown->SetActive(inGameMenu);
    // Buttons match packs by index: with 3 buttons and 2 packs, the third is hidden. Packs beyond
    // the last button are not offered.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        BuyBoosterButton* pack = buttons[i].Get();
        if (!pack) continue;
        if (i < booster->packsCount.size()) {
            pack->Refresh(boostersDataSO.get(), *booster, static_cast<int>(i));
        } else {
            pack->SetActive(false);
        }
    }
    FillEffectRows(effects, boostersDataSO.get(), *booster);
    if (MenuBase* screen = menuBase.Get()) screen->Show();
}

void BuyBoosterPopup::RefreshOwned() {
    auto* owned = textOwned.Get();
    if (!owned) return;
    // An event can arrive before the first Show, when no booster is set yet; the count is then
    // "0".
    owned->RefreshExplicit(booster ? booster_stock::OwnedText(booster->id) : std::string("0"));
}

void BuyBoosterPopup::OnUpdateGameStartTimer(int seconds) {
    if (engine::Text* text = textCountdown.Get()) text->SetText(engine::NumberFormat::ToString(seconds));
    MenuBase* screen = menuBase.Get();
    // At 5 seconds the popup stays open, at 4 it closes. The active check keeps later ticks from
    // hiding it again, and the rule applies however the popup was opened.
    if (seconds <= 4 && screen && screen->isActive()) screen->Hide();
}
