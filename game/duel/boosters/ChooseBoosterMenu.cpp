/*
 * Runs the player's and the bot's booster choice before a duel. Once the remote config has arrived
 * and allows boosters, the menu binds its buttons and subscribes to the match, booster and popup
 * events; the loading state then resets the last choice and opens the screen. Item taps travel
 * through OnSelectBooster to SelectBooster, and RefreshButtons derives the buttons from the
 * selection, the equipped item and the stock. Two flags, readyButtonClicked and boosterUsedByBot,
 * must both be set before the start is sped up. Countdown ticks close the screen and send a use
 * that is still open, with useCallPending keeping calls from overlapping.
 */
#include "game/duel/boosters/ChooseBoosterMenu.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/format/NumberFormat.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/backend/FbFunctions.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/Records.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/duel/boosters/BoosterShopItem.h"
#include "game/duel/boosters/BoosterStock.h"
#include "game/duel/boosters/BuyBoosterPopup.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/menus/framework/LoadingWheel.h"
#include "game/menus/framework/MenuBase.h"
#include "game/ride/track/GameController.h"

namespace {

constexpr const char* kLog = "[ChooseBoosterMenu] ";

struct MenuStatics {
    engine::Handle<ChooseBoosterMenu> instance;
    engine::Event<BoosterShopItem*> onSelectBooster;
};

// The statics live in a function so that they exist at first use, whichever caller comes first.
// The reset hook is registered once and puts back an empty instance and an event without
// listeners.
MenuStatics& Statics() {
    static MenuStatics s;
    [[maybe_unused]] static const bool registered = engine::RegisterStaticReset([] { s = MenuStatics{}; });
    return s;
}

void ShowObject(engine::Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}

bool ObjectShown(const engine::Handle<engine::Button>& button) {
    engine::Button* b = button.Get();
    return b && b->gameObject().activeSelf();
}

void SetInteractable(const engine::Handle<engine::Button>& button, bool value) {
    if (engine::Button* b = button.Get()) b->SetInteractable(value);
}

// Replaces a button's taps with `action` on the menu.
void Bind(const engine::Handle<engine::Button>& button, ChooseBoosterMenu& menu,
          void (ChooseBoosterMenu::*action)()) {
    // Old listeners go first, so binding twice still runs the action once per tap. The tap looks
    // the menu up through a handle and does nothing once the menu is gone.
    engine::Button* b = button.Get();
    if (!b) return;
    engine::Handle<ChooseBoosterMenu> self(&menu);
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(menu, [self, action] {
        if (auto* m = self.Get()) (m->*action)();
    });
}

}  // namespace

// Example: with chances 20 and 30 the running sums are 20 and 50. An r of 15 gives 0, an r of 20
// or 35 gives 1, and an r of 60 gives none, so chances that sum to less than 100 leave room for a
// bot without a booster.
std::optional<int> BotBoosterChoice(const BoostersData& config, int championshipId, float r) {
    // The negative test has to come first: cast to size_t, a negative id would turn into a huge
    // position.
    if (championshipId < 0 || static_cast<std::size_t>(championshipId) >= config.bot_booster_usage.size())
        return std::nullopt;
    const auto& chances = config.bot_booster_usage[static_cast<std::size_t>(championshipId)].chances;
    int sum = 0;
    for (std::size_t i = 0; i < chances.size(); ++i) {
        sum += chances[i];
        if (r < static_cast<float>(sum)) {
            // A chance without its booster in the list draws nothing.
            if (i >= config.boosters.size()) return std::nullopt;
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

engine::Event<BoosterShopItem*>& ChooseBoosterMenu::OnSelectBooster() { return Statics().onSelectBooster; }
ChooseBoosterMenu* ChooseBoosterMenu::Instance() { return Statics().instance.Get(); }

void ChooseBoosterMenu::Awake() {
    MenuStatics& s = Statics();
    // A later copy leaves isInstance_ false, so its Start does not begin the setup and its
    // OnDestroy leaves the registered menu in place.
    if (s.instance) {
        // The main menu comes back after every duel: the menu of the run stays.
        engine::Destroy(&gameObject());
        return;
    }
    s.instance = engine::Handle<ChooseBoosterMenu>(this);
    isInstance_ = true;
    engine::DontDestroyOnLoad(&gameObject());
}

void ChooseBoosterMenu::Start() {
    if (isInstance_) StartCoroutine(WaitForConfiguration());
}

// Polls once a frame until the config is there. Events and buttons are connected only after that,
// so the handlers never run on a menu that is still waiting. With boosters switched off, the whole
// screen object goes, or the menu's own object when no screen is set.
engine::Routine ChooseBoosterMenu::WaitForConfiguration() {
    while (!FbRemoteConfig::boostersConfig) co_await engine::NextFrame{};
    if (!FbRemoteConfig::boostersConfig->boosters_active) {
        engine::Destroy(menuBase ? &menuBase->gameObject() : &gameObject());
        co_return;
    }
    Subscribe();
    Bind(buttonReady, *this, &ChooseBoosterMenu::OnClickReadyButton);
    Bind(buyButton, *this, &ChooseBoosterMenu::OnClickBuyButton);
    Bind(equipButton, *this, &ChooseBoosterMenu::OnClickEquipButton);
    Bind(unequipButton, *this, &ChooseBoosterMenu::OnClickUnequipButton);
}

// Each handler holds a handle instead of a bare pointer and looks the menu up again when the event
// comes. The bag keeps the subscriptions until OnDestroy clears them.
void ChooseBoosterMenu::Subscribe() {
    engine::Handle<ChooseBoosterMenu> self(this);
    subscriptions_ += NetworkClientActions::OnUpdateGameStartTimer().Subscribe(*this, [self](int t) {
        if (auto* m = self.Get()) m->OnUpdateGameStartTimer(t);
    });
    subscriptions_ += NetworkClientActions::OnGameStateChanged().Subscribe(*this, [self](GameState s) {
        if (auto* m = self.Get()) m->OnGameStateChanged(s);
    });
    // Takes whatever arguments an event carries and ignores them, so one handler serves three
    // events of different shapes: each may have changed the owned counts that the buttons depend
    // on.
    auto refresh = [self](auto&&...) {
        if (auto* m = self.Get()) m->RefreshButtons();
    };
    subscriptions_ += FbClientActions::OnUpdateBoosters.Subscribe(*this, refresh);
    subscriptions_ += FbClientActions::OnWatchBoostersAdSuccess.Subscribe(*this, refresh);
    subscriptions_ += FbClientActions::OnDownloadUserData.Subscribe(*this, refresh);
    subscriptions_ += BuyBoosterPopup::OnShow().Subscribe(*this, [self] {
        if (auto* m = self.Get()) m->OnBuyBoosterShow();
    });
    subscriptions_ += BuyBoosterPopup::OnHide().Subscribe(*this, [self] {
        if (auto* m = self.Get()) m->OnBuyBoosterHide();
    });
    subscriptions_ += OnSelectBooster().Subscribe(*this, [self](BoosterShopItem* item) {
        if (auto* m = self.Get()) m->SelectBooster(item);
    });
}

void ChooseBoosterMenu::OnDestroy() {
    subscriptions_.Clear();
    // Both tests matter: a rejected copy must not clear the registration, and neither may a menu
    // that is no longer the registered one.
    if (isInstance_ && Statics().instance.Raw() == this) Statics().instance.Reset();
}

void ChooseBoosterMenu::Update() {
    // The bot's delay advances only while the screen is up, so time spent on other screens does
    // not count towards it.
    if (Shown()) UpdateBotBoosterCounter();
}

bool ChooseBoosterMenu::Shown() const {
    const MenuBase* screen = menuBase.Get();
    return screen && screen->isActive();
}

// Accepts a null item and answers false, which lets callers pass an empty selection or equipped
// slot directly.
bool ChooseBoosterMenu::OwnsAny(const BoosterShopItem* item) {
    return item && booster_stock::Owned(item->booster.id) > 0;
}

void ChooseBoosterMenu::OnGameStateChanged(GameState state) {
    // The choice belongs to the duel's loading and countdown; any other state ends it.
    if (state != GameState::WaitForPlayersToLoadGame && state != GameState::BeforeStartCountdown)
        choosing_ = false;
    // A repeated loading state neither restarts a screen already shown nor gives a second draw to
    // a bot that has decided. The flag is cleared again at the closing tick, which lets the next
    // duel through.
    if (state != GameState::WaitForPlayersToLoadGame || Shown() || boosterUsedByBot) return;
    const auto& profile = QEL::Firebase::Prefs::data;
    const auto& config = FbRemoteConfig::boostersConfig;
    if (!profile || !profile->mvpTutorialCompleted || !config || !config->boosters_active) return;

    readyButtonClicked = false;
    // The bot's timer is reset before the screen shows, because Update starts counting as soon as
    // Shown() is true.
    SetBotBoosterTime();
    if (!initialized) SpawnBoosters();
    // Clearing through the event takes the same path as an item tap, so SelectBooster unmarks the
    // old item and other listeners hear of it too.
    OnSelectBooster().Raise(nullptr);
    // Drops what the last duel left equipped. Otherwise the closing tick would spend that booster
    // without a new choice.
    OnClickUnequipButton();
    if (engine::GameObject* group = groupCountdown.Get()) group->SetActive(true);
    SetBoostersButtonState(true);
    ShowObject(buttonReady.Get(), true);
    choosing_ = true;
    if (MenuBase* screen = menuBase.Get()) screen->Show();
}

void ChooseBoosterMenu::OnUpdateGameStartTimer(int seconds) {
    // Other modes raise the same countdown event, the jump event's Countdown among them. This flag
    // keeps their ticks from spending a booster.
    if (!choosing_) return;
    if (engine::Text* text = textCountdown.Get()) text->SetText(engine::NumberFormat::ToString(seconds));
    if (seconds > kLastChoiceTick) return;
    // An equipped booster is used even unconfirmed; after a failed use the next tick tries again.
    if (ObjectShown(buttonReady) && OwnsAny(currentEquipped.Get()) && !useCallPending) SendUse(false);
    boosterUsedByBot = false;
    if (MenuBase* screen = menuBase.Get(); screen && screen->isActive()) screen->Hide();
}

// Works as a toggle: with A selected, a tap on B moves the selection to B, and a second tap on B
// leaves none. A null item clears the selection.
void ChooseBoosterMenu::SelectBooster(BoosterShopItem* item) {
    BoosterShopItem* previous = currentSelected.Get();
    if (previous) previous->Unselect();
    currentSelected = (item && item == previous) ? engine::Handle<BoosterShopItem>()
                                                 : engine::Handle<BoosterShopItem>(item);
    if (BoosterShopItem* now = currentSelected.Get()) now->Select();
    RefreshButtons();
}

// Buying needs only a selection, while equipping also needs one in stock. The equip and unequip
// buttons swap on a single condition, so they are never both switched on here. Whatever changes
// the selection, the equipped item or the stock has to call this again.
void ChooseBoosterMenu::RefreshButtons() {
    BoosterShopItem* selected = currentSelected.Get();
    SetInteractable(buyButton, selected != nullptr);
    SetInteractable(equipButton, OwnsAny(selected));
    const bool selectedIsEquipped = selected && selected == currentEquipped.Get();
    ShowObject(unequipButton.Get(), selectedIsEquipped);
    ShowObject(equipButton.Get(), !selectedIsEquipped);
}

void ChooseBoosterMenu::OnClickEquipButton() {
    BoosterShopItem* selected = currentSelected.Get();
    if (!OwnsAny(selected)) return;
    // Only one booster is equipped at a time. The previous one is unmarked first, so equipping the
    // same item again still ends with it marked.
    if (BoosterShopItem* previous = currentEquipped.Get()) previous->Unequip();
    currentEquipped = engine::Handle<BoosterShopItem>(selected);
    selected->Equip();
    RefreshButtons();
}

// Works with nothing equipped too, so the opening of the screen can call it unconditionally.
void ChooseBoosterMenu::OnClickUnequipButton() {
    if (BoosterShopItem* previous = currentEquipped.Get()) previous->Unequip();
    currentEquipped.Reset();
    RefreshButtons();
}

void ChooseBoosterMenu::OnClickBuyButton() {
    BoosterShopItem* selected = currentSelected.Get();
    if (!selected) return;
    if (BuyBoosterPopup* popup = BuyBoosterPopup::Instance()) {
        popup->Show(selected->booster, true);
    } else {
        engine::Debug::LogError(std::string(kLog) + "no purchase popup in this run");
    }
}

void ChooseBoosterMenu::OnClickReadyButton() {
    // One use at a time: a second tap while the first waits spends nothing and restarts nothing.
    if (useCallPending) return;
    // With an owned booster equipped, the items and the ready button stay until the backend
    // accepts the use. With none there is nothing to wait for, and the choice closes at once.
    if (OwnsAny(currentEquipped.Get())) {
        SendUse(true);
    } else {
        ShowObject(buttonReady.Get(), false);
        OnSelectBooster().Raise(nullptr);
        SetBoostersButtonState(false);
    }
    // Set before the reply arrives: the tap counts as the player's decision even if the use later
    // fails.
    readyButtonClicked = true;
    SpeedUpGameStart();
}

void ChooseBoosterMenu::SendUse(bool withWheel) {
    BoosterShopItem* item = currentEquipped.Get();
    if (!item) return;
    // Set before the call goes out, so that a reply arriving at once clears the flag instead of
    // being overwritten by it.
    useCallPending = true;
    // The item is kept apart from currentEquipped, which the player may still change while the
    // call is out. The success handler then reports the booster that was really sent.
    pendingUse_ = engine::Handle<BoosterShopItem>(item);
    if (withWheel) {
        LoadingWheel::ShowInstance();
        wheelShown_ = true;
    }
    engine::Handle<ChooseBoosterMenu> self(this);
    QEL::Firebase::Core::FbFunctions::UseBooster(
        item->booster.id,
        [self](const BoostersReturnData& data) {
            if (auto* m = self.Get()) m->OnEquipSuccess(data);
        },
        [self](const std::string& message) {
            if (auto* m = self.Get()) m->OnEquipFail(message);
        });
}

void ChooseBoosterMenu::SetBoostersButtonState(bool value) {
    for (const auto& handle : boosterShopItems)
        if (BoosterShopItem* item = handle.Get()) item->SetActive(value);
}

// Builds the items once, in the order of the remote list. Later duels reuse them because
// initialized stays set.
void ChooseBoosterMenu::SpawnBoosters() {
    if (const auto& config = FbRemoteConfig::boostersConfig)
        for (const Booster& booster : config->boosters) SpawnBoosterMenuItem(booster);
    RefreshButtons();
    initialized = true;
}

void ChooseBoosterMenu::SpawnBoosterMenuItem(const Booster& booster) {
    if (!boosterMenuItemTemplate) {
        engine::Debug::LogError(std::string(kLog) + "no item template: the menu lists no booster");
        return;
    }
    // Changes a copy, so the stored template keeps its own active flag. The item spawns inactive
    // and is initialised before the opening code activates the list.
    engine::Prefab held = *boosterMenuItemTemplate;
    held.active = false;
    engine::Transform* parent = boosterMenuItemParent.Get();
    engine::GameObject& copy =
        parent ? engine::ui::InstantiateRect(held, *parent) : engine::Instantiate(held);
    // Named by position, so that a path reaches each item ("…/Items/Booster0").
    copy.SetName("Booster" + engine::NumberFormat::ToString(static_cast<int>(boosterShopItems.size())));
    auto* item = copy.GetComponent<BoosterShopItem>();
    // A copy without the component is destroyed and not listed, so the next item takes its number.
    if (!item) {
        engine::Debug::LogError(std::string(kLog) + "the item template has no booster item");
        engine::Destroy(&copy);
        return;
    }
    boosterShopItems.emplace_back(item);
    item->Init(booster);
}

void ChooseBoosterMenu::UpdateBotBoosterCounter() {
    if (boosterUsedByBot) return;
    // The test comes before the addition, so the draw falls on the frame after the delay is
    // reached. With a delay of 2 s and frames of 0.5 s, four frames fill the counter and the fifth
    // draws.
    if (botUseBoosterCounter >= botUseBoosterTime) {
        UseBoosterByBot();
    } else {
        botUseBoosterCounter += engine::Time::deltaTime();
    }
}

void ChooseBoosterMenu::UseBoosterByBot() {
    // Marked first: this stops the counter, and SpeedUpGameStart below reads it.
    boosterUsedByBot = true;
    botUseBoosterCounter = 0.0f;
    const float r = engine::Random::Range(0.0f, 100.0f);
    const auto& config = FbRemoteConfig::boostersConfig;
    const std::optional<int> choice =
        config ? BotBoosterChoice(*config, GameController::currentChampionshipId, r) : std::nullopt;
    // The event is raised even when the bot draws nothing, with null as the answer. The index is
    // in range because BotBoosterChoice rejects positions beyond the booster list.
    FbClientActions::OnBotUseBooster.Raise(choice ? &config->boosters[static_cast<std::size_t>(*choice)]
                                                  : nullptr);
    SpeedUpGameStart();
}

void ChooseBoosterMenu::SetBotBoosterTime() {
    botUseBoosterTime = engine::Random::Range(kBotDelayMin, kBotDelayMax);
    botUseBoosterCounter = 0.0f;
    boosterUsedByBot = false;
}

void ChooseBoosterMenu::SpeedUpGameStart() {
    // Called after either side decides, and only the later of the two passes. The last test keeps
    // a decision made after the screen has closed from touching the countdown.
    if (boosterUsedByBot && readyButtonClicked && Shown()) NetworkClient::OnSpeedUpGameStart();
}

void ChooseBoosterMenu::OnEquipSuccess(const BoostersReturnData& data) {
    useCallPending = false;
    ShowObject(buttonReady.Get(), false);
    OnSelectBooster().Raise(nullptr);
    SetBoostersButtonState(false);
    // Hides the wheel only if this menu raised it. A use sent by the closing tick runs without
    // one, and the wheel on screen may then belong to another call.
    if (wheelShown_) LoadingWheel::HideInstance();
    wheelShown_ = false;
    BoosterShopItem* used = pendingUse_.Get();
    pendingUse_.Reset();
    // An accepted call may still report that no booster was spent. The choice closes all the same,
    // but the rest of the game is told only of a real use.
    if (data.boosterUsed && used) FbClientActions::OnUseBooster.Raise(&used->booster);
}

// Leaves the ready button, the items and the equipped booster as they are, so another tap or the
// next closing tick can send the use again.
void ChooseBoosterMenu::OnEquipFail(const std::string&) {
    useCallPending = false;
    pendingUse_.Reset();
    if (wheelShown_) LoadingWheel::HideInstance();
    wheelShown_ = false;
}

void ChooseBoosterMenu::OnBuyBoosterShow() {
    if (engine::GameObject* group = groupCountdown.Get()) group->SetActive(false);
}

void ChooseBoosterMenu::OnBuyBoosterHide() {
    // The screen may have closed while the popup was open, so the countdown group returns only if
    // the menu is still up.
    if (engine::GameObject* group = groupCountdown.Get(); group && Shown()) group->SetActive(true);
}
