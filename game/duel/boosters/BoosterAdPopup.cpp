/*
 * Offers a rewarded booster video after a lost duel and shows what it won. Match replies set or
 * clear the static lostMatch flag through the persistent popup; a later scene copy reads that flag
 * in Start, queues the offer and destroys itself. The queued action raises an event that the
 * persistent popup answers by showing its canvas and offer. A watched ad refreshes the remaining
 * count and opens the reward panel, while a tap on an icon opens the info panel for that booster.
 */
#include "game/duel/boosters/BoosterAdPopup.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"
#include "engine/format/NumberFormat.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/Records.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/duel/boosters/BoosterStock.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/PopupManager.h"
#include "game/menus/framework/UiManager.h"
#include "game/services/localization/LocalizationManager.h"

bool BoosterAdPopup::lostMatch = false;

namespace {

engine::Handle<BoosterAdPopup>& TheInstance() {
    static engine::Handle<BoosterAdPopup> instance;
    // The static initializer registers the reset once, on first use. The reset clears the handle
    // and the loss flag together, so neither carries over into a fresh run.
    [[maybe_unused]] static const bool registered = engine::RegisterStaticReset([] {
        instance.Reset();
        BoosterAdPopup::lostMatch = false;
    });
    return instance;
}

// Without an asset, or with an empty icon name, the image keeps its current sprite.
void ShowIcon(const engine::Handle<engine::Image>& image, const BoostersDataSO* asset, int boosterId) {
    if (!asset) return;
    const SpriteName name = asset->GetBoosterBuyIcon(boosterId);
    if (engine::Image* i = image.Get(); i && !name.empty()) i->SetSprite(std::string_view(name));
}

}  // namespace

// ---- BoosterAdPopup

BoosterAdPopup* BoosterAdPopup::Instance() { return TheInstance().Get(); }

void BoosterAdPopup::Awake() {
    // A later copy stops here: it stays unsubscribed and isInstance_ stays false, which Start uses
    // to tell the copies apart. Otherwise each match reply would be handled once per copy.
    if (TheInstance()) return;
    TheInstance() = engine::Handle<BoosterAdPopup>(this);
    isInstance_ = true;
    // The whole canvas has to persist, since the popup's widgets live under it.
    if (MenuBase* canvas = mainCanvas.Get()) engine::DontDestroyOnLoad(&canvas->gameObject());
    engine::Handle<BoosterAdPopup> self(this);
    subscriptions_ += UiManager::OnShowBoosterAdPopup().Subscribe(*this, [self] {
        if (auto* p = self.Get()) p->Show();
    });
    subscriptions_ += FbClientActions::OnLostMatchSuccess.Subscribe(*this, [self](const MatchReward& r) {
        if (auto* p = self.Get()) p->SetLose(r);
    });
    subscriptions_ += FbClientActions::OnFinishMatchSuccess.Subscribe(*this, [self](const MatchReward& r) {
        if (auto* p = self.Get()) p->SetWon(r);
    });
}

// The first copy only builds its icons. A later copy acts as a trigger: it queues the offer on the
// kept popup if one is due, then removes itself in either case.
void BoosterAdPopup::Start() {
    if (isInstance_) {
        SpawnIcons();
        return;
    }
    BoosterAdPopup* kept = Instance();
    if (kept && lostMatch && booster_stock::AdsLeftToday()) {
        // The queue entry uses the kept popup's menu, because this copy's own canvas is destroyed
        // below.
        PopupManager::AddPopup(
            kept->menuBase.Get(), [] { UiManager::OnShowBoosterAdPopup().Raise(); }, kQueuePriority, true,
            kept, PopupManager::kDefaultDelay);
        // Cleared once queued, so one loss gives one offer. When no ads are left the flag stays
        // set, and a later load can still queue the offer unless a win clears it first.
        lostMatch = false;
    }
    engine::Destroy(mainCanvas ? &mainCanvas->gameObject() : &gameObject());
}

void BoosterAdPopup::OnDestroy() {
    subscriptions_.Clear();
    // Only the registered copy may clear the handle; the destruction of a later copy must leave
    // the kept popup reachable.
    if (isInstance_ && TheInstance().Raw() == this) TheInstance().Reset();
}

// Makes one icon per configured booster, in list order. Without a template or a configuration at
// this moment, the offer has no icons.
void BoosterAdPopup::SpawnIcons() {
    const auto& config = FbRemoteConfig::boostersConfig;
    if (!boosterInfoButton || !config) return;
    for (const Booster& booster : config->boosters) {
        // The template is copied so that it can be made inactive without changing the stored one.
        // Each icon stays hidden until its Init has filled it and switched it on.
        engine::Prefab held = *boosterInfoButton;
        held.active = false;
        engine::Transform* parent = boosterInfoParent.Get();
        engine::GameObject& copy =
            parent ? engine::ui::InstantiateRect(held, *parent) : engine::Instantiate(held);
        // Named by position, so that a path reaches each icon ("…/Booster1").
        copy.SetName("Booster" + engine::NumberFormat::ToString(static_cast<int>(icons.size())));
        auto* icon = copy.GetComponent<BoosterAdBoosterIcon>();
        // All copies come from the same template, so one without the component ends the loop
        // instead of logging the same error for each booster.
        if (!icon) {
            engine::Debug::LogError("[BoosterAdPopup] the icon template has no icon component");
            engine::Destroy(&copy);
            return;
        }
        icon->Init(boostersDataSO.get(), booster);
        icons.emplace_back(icon);
    }
}

void BoosterAdPopup::Show() {
    if (MenuBase* canvas = mainCanvas.Get()) canvas->Show();
    if (MenuBase* offer = menuBase.Get()) offer->Show();
}

void BoosterAdPopup::SetLose(const MatchReward&) { lostMatch = true; }
void BoosterAdPopup::SetWon(const MatchReward&) { lostMatch = false; }

// ---- BoosterAdPopupButton

void BoosterAdPopupButton::Awake() {
    Refresh();
    engine::Handle<BoosterAdPopupButton> self(this);
    adWatched_ =
        FbClientActions::OnWatchBoostersAdSuccess.Subscribe(*this, [self](const BoosterAdReturnData&) {
            if (auto* b = self.Get()) b->Refresh();
        });
}

void BoosterAdPopupButton::OnDestroy() { adWatched_ = {}; }

// Shows the limit minus the ads watched: with a limit of 5 and 2 watched, the text is "3". At the
// limit the text is emptied and the image disabled.
void BoosterAdPopupButton::Refresh() {
    const bool left = booster_stock::AdsLeftToday();
    if (engine::Text* text = textAdsLeft.Get()) {
        text->SetText(
            left ? engine::NumberFormat::ToString(FbRemoteConfig::boostersConfig->daily_booster_ad_limit -
                                                  QEL::Firebase::Prefs::data->boostersAdsWatched)
                 : std::string());
    }
    if (engine::Image* image = imageAdsLeft.Get()) image->SetEnabled(left);
}

// ---- BoosterAdReward

void BoosterAdReward::Awake() {
    engine::Handle<BoosterAdReward> self(this);
    adWatched_ =
        FbClientActions::OnWatchBoostersAdSuccess.Subscribe(*this, [self](const BoosterAdReturnData& d) {
            if (auto* r = self.Get()) r->Show(d);
        });
}

void BoosterAdReward::OnDestroy() { adWatched_ = {}; }

void BoosterAdReward::Show(const BoosterAdReturnData& data) {
    // The reply's boosterId is used as a position in the remote list, while the icon lookup below
    // takes the id stored in the booster found there.
    const Booster* won = booster_stock::AtPosition(data.boosterId);
    if (!won) return;
    // Raised before this panel is shown, so that the offer does not open after it.
    UiManager::OnShowBoosterAdPopup().Raise();
    ShowIcon(imageIcon, boostersDataSO.get(), won->id);
    if (auto* label = textReward.Get())
        label->RefreshExplicit("1x " + QEL::Localization::LocalizationManager::GetText(won->translationId));
    if (MenuBase* panel = menuBase.Get()) panel->Show();
}

// ---- BoosterAdBoosterIcon

void BoosterAdBoosterIcon::Init(const BoostersDataSO* asset, const Booster& shown) {
    // The icon keeps its own copy of the booster, which OnClick later hands to the info panel.
    booster = shown;
    ShowIcon(icon, asset, booster.id);
    if (engine::Button* b = button.Get()) {
        engine::Handle<BoosterAdBoosterIcon> self(this);
        b->onClick.AddListener(*this, [self] {
            if (auto* i = self.Get()) i->OnClick();
        });
    }
    gameObject().SetActive(true);
}

void BoosterAdBoosterIcon::OnClick() {
    if (BoosterAdInfo* info = boosterAdInfo.Get()) info->Show(booster);
}

// ---- BoosterAdInfo

void BoosterAdInfo::Show(const Booster& shown) {
    ShowIcon(imageIcon, boostersDataSO.get(), shown.id);
    if (auto* name = textName.Get()) name->Refresh(std::string_view(shown.translationId));
    if (auto* owned = textOwned.Get()) owned->RefreshExplicit(booster_stock::OwnedText(shown.id));
    FillEffectRows(effects, boostersDataSO.get(), shown);
    if (MenuBase* panel = menuBase.Get()) panel->Show();
}
