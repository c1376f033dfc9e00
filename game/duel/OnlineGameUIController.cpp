/*
 * Shows the duel popups on request and turns a connection that returns after a loss into a trip to
 * the main menu. Awake claims the single slot and subscribes to the three connection events. A
 * loss or a server disconnection only raises a flag, which the next OnConnected consumes. The menu
 * loads at once when no level load is running; otherwise it is queued as that load's completion.
 */
#include "game/duel/OnlineGameUIController.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "game/backend/loader/Loader.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/PrefsData.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/MenuController.h"
#include "game/menus/framework/SetNamePopup.h"

namespace {

// The steps of the early tutorial, in which a connection blip does not change the scene.
constexpr int kLastEarlyTutorialStep = 5;
constexpr const char* kMainMenu = "MainMenu";

engine::Handle<OnlineGameUIController>& Slot() {
    static engine::Handle<OnlineGameUIController> slot;
    // A function-local static is initialised once, so the reset is registered on the first call
    // and not again.
    [[maybe_unused]] static const bool registered = engine::RegisterStaticReset([] { slot.Reset(); });
    return slot;
}

void LoadMainMenu() { Loader::LoadLevel(kMainMenu, {}, engine::LoadSceneMode::Single, true, 0.0f); }

}  // namespace

OnlineGameUIController* OnlineGameUIController::Instance() { return Slot().Get(); }

void OnlineGameUIController::Awake() {
    OnlineGameUIController* current = Instance();
    if (current != nullptr && current != this) {
        // A duplicate leaves before it touches the slot or subscribes, so each event has one
        // listener here.
        engine::Destroy(&gameObject());
        return;
    }
    Slot() = engine::Handle<OnlineGameUIController>(this);
    engine::DontDestroyOnLoad(&gameObject());
    // The callbacks hold a handle instead of a bare pointer, so an event raised after destruction
    // finds null and does nothing.
    engine::Handle<OnlineGameUIController> self(this);
    subscriptions_.push_back(NetworkClientActions::OnLostConnection().Subscribe([self] {
        if (auto* ui = self.Get()) ui->OnLostConnection();
    }));
    subscriptions_.push_back(
        NetworkClientActions::OnDisconnectedFromServer().Subscribe([self](const std::string&) {
            if (auto* ui = self.Get()) ui->OnDisconnectedFromServer();
        }));
    subscriptions_.push_back(NetworkClientActions::OnConnected().Subscribe([self] {
        if (auto* ui = self.Get()) ui->OnConnected();
    }));
}

void OnlineGameUIController::ShowSearchingOpponentPopup() {
    if (MenuBase* popup = searchingOpponentPopup.Get()) popup->Show();
}

void OnlineGameUIController::ShowNicknamePopup() {
    if (SetNamePopup* popup = nicknamePopup.Get()) popup->Show();
}

void OnlineGameUIController::OnConnected() {
    if (!disconnected) return;
    // Lowered before the tutorial check: a loss during the early steps is used up here and cannot
    // send the player to the menu later.
    disconnected = false;
    const auto& profile = QEL::Firebase::Prefs::data;
    if (!profile || profile->currentTutorialStep <= kLastEarlyTutorialStep) return;

    const bool loading = Loader::IsLoadingLevel();
    MenuController::ClearAllMenu();
    NetworkClient::playerLeftGame();
    // The time scale is global, so a value set during the ride would carry over into the menu.
    engine::Time::SetTimeScale(1.0f);
    if (!loading) {
        LoadMainMenu();
        return;
    }
    // The running load completes first; its own completion is dropped for the main menu's.
    if (Loader* loader = Loader::Instance())
        if (engine::GameObject* canvas = loader->loaderCanvas.Get()) canvas->SetActive(true);
    Loader::SetOnSceneLoaded(LoadMainMenu);
}
