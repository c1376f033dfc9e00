/*
 * Tracks open menus from their show until a later clean-up finds them inactive or destroyed. A
 * menu enters through AddMenu, which MenuBase::ShowMenu calls; hiding touches just the menu, and
 * Update's periodic CleanUp removes the entry and wakes the new top. Update serves the instance
 * alone, and the static operations reach it through Live. The back-key lock and the change event
 * sit in statics outside the controller, so they survive its replacement. Code that edits the
 * stack calls Changed afterwards, so listeners see the finished stack.
 */
#include "game/menus/framework/MenuController.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/core/data/tables/IapData.h"
#include "game/duel/OnlineGameUIController.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/menus/framework/LoadingWheel.h"
#include "game/menus/framework/MenuBase.h"
#include "game/services/social/FacebookManager.h"

namespace {

constexpr float kJoinDelay = 3.0f;

struct Statics {
    engine::Handle<MenuController> instance;
    bool lockBackButton = false;
    engine::Event<> stackChanged;
};

Statics& S() {
    static Statics statics;
    return statics;
}

[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] {
    S().instance.Reset();
    S().lockBackButton = false;
    S().stackChanged.Clear();
});

// The live instance, or null with an error naming the operation that needed it.
MenuController* Live(const char* operation) {
    MenuController* c = S().instance.Get();
    if (!c)
        engine::Debug::LogError(std::string("[MenuController] ") + operation + " without a menu controller");
    return c;
}

}  // namespace

MenuController* MenuController::instance() { return S().instance.Get(); }
bool MenuController::lockBackButton() { return S().lockBackButton; }
void MenuController::SetLockBackButton(bool lockBackBtn) { S().lockBackButton = lockBackBtn; }
engine::Event<>& MenuController::StackChanged() { return S().stackChanged; }

void MenuController::Awake() {
    // A later controller simply takes the place; the earlier one keeps its own stack, but its
    // Update returns at once.
    S().instance = engine::Handle<MenuController>(this);
    menuActive_.clear();
    engine::DontDestroyOnLoad(&gameObject());
    playerLeft_ = NetworkClientActions::OnPlayerLeftGame().Subscribe(
        *this, [this](const std::string& id) { OnPlayerLeftGame(id); });
    // The shop's exchange shows the busy indicator around its backend call.
    IapPurchaseServices::showLoadingWheel = [] { LoadingWheel::ShowInstance(); };
    // Both hooks look the wheel up when called, so they follow whichever wheel is current and hold
    // no pointer to one.
    IapPurchaseServices::hideLoadingWheel = [] { LoadingWheel::HideInstance(); };
}

void MenuController::OnDestroy() { playerLeft_.Reset(); }

int MenuController::RefreshInterval() const {
    if (refreshInterval >= 1) return refreshInterval;
    if (!intervalWarned_) {
        intervalWarned_ = true;
        engine::Debug::LogWarning("[MenuController] refreshInterval " + std::to_string(refreshInterval) +
                                  " is below 1; the stack is cleaned every frame");
    }
    return 1;
}

void MenuController::Update() {
    if (instance() != this || menuActive_.empty()) return;
    if (!lockBackButton() && engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        MenuBase* top = menuActive_.back().menu.Get();
        if (top && !top->blockClose) top->Hide(true);
        // A press ends the frame's work even when the top refuses to close, so a clean-up due on
        // that frame waits for the next multiple of the interval: with 5, a press on frame 10
        // leaves it to frame 15.
        return;
    }
    if (engine::Time::frameCount() % RefreshInterval() == 0) CleanUp();
}

void MenuController::CleanUp() {
    for (std::size_t i = 0; i < menuActive_.size();) {
        Entry& entry = menuActive_[i];
        MenuBase* menu = entry.menu.Get();
        if (menu && menu->isActive()) {
            // Refreshes the copies while the menu lives; once it is destroyed, Remove and the
            // wheel test have only these to go by.
            entry.loadingWheel = menu->loadingWheel;
            entry.lockBackButton = menu->lockBackButton;
            // Just the last entry keeps its previews running: with two open menus, 0 + 1 != 2
            // switches the lower one off and 1 + 1 == 2 switches the top one on.
            menu->SetRenderTextureState(i + 1 == menuActive_.size());
            ++i;
            continue;
        }
        if (menu) menu->SetRenderTextureState(false);
        // Read before Remove, which erases the element that entry refers to.
        const bool wasWheel = menu ? menu->loadingWheel : entry.loadingWheel;
        Remove(i);
        // The entry that moved into this place is examined next.
        if (!wasWheel && !menuActive_.empty()) {
            if (MenuBase* top = menuActive_.back().menu.Get()) {
                top->SetAnimatorsState(true);
                top->TriggerShowAnimations(top->showInstantOnBack);
            }
        }
    }
}

void MenuController::Remove(std::size_t index) {
    // A copy, since the erase below invalidates the element and its flags are still needed.
    const Entry entry = menuActive_[index];
    menuActive_.erase(menuActive_.begin() + static_cast<std::ptrdiff_t>(index));
    // A menu destroyed while it held the back key never hid; unless an open menu still
    // holds it, the key is free again.
    if (!entry.menu && entry.lockBackButton) {
        const bool held = std::any_of(menuActive_.begin(), menuActive_.end(), [](const Entry& e) {
            const MenuBase* m = e.menu.Get();
            return m && m->isActive() && m->lockBackButton;
        });
        if (!held) SetLockBackButton(false);
    }
    Changed();
}

void MenuController::DropDestroyed() {
    for (std::size_t i = 0; i < menuActive_.size();) {
        if (menuActive_[i].menu) {
            ++i;
        } else {
            Remove(i);
        }
    }
}

void MenuController::Changed() const {
    // A controller that is no longer the instance changes its own stack silently.
    if (instance() == this) StackChanged().Raise();
}

void MenuController::ShowMenu(MenuBase* menu) {
    MenuController* c = Live("ShowMenu");
    if (!c || !engine::IsAlive(menu)) return;
    // Clears dead entries first, because the top is dereferenced below without a test.
    c->DropDestroyed();
    if (c->menuActive_.empty() || c->menuActive_.back().menu == menu) {
        menu->ShowMenu();
        return;
    }
    engine::Handle<MenuBase> shown(menu);
    // The routine runs on the controller, and the covered menu gets no HideMenu: with A on the
    // stack, showing B plays A's hide, then B's ShowMenu appends B, giving A, B with A still
    // active.
    c->menuActive_.back().menu->PlayHideAnimationOn(*c, [shown] {
        if (MenuBase* m = shown.Get()) m->ShowMenu();
    });
}

void MenuController::AddMenu(MenuBase* menu) {
    MenuController* c = Live("AddMenu");
    if (!c || !engine::IsAlive(menu)) return;
    for (Entry& e : c->menuActive_) {
        if (e.menu == menu) {
            e.loadingWheel = menu->loadingWheel;
            e.lockBackButton = menu->lockBackButton;
            return;
        }
    }
    c->menuActive_.push_back({engine::Handle<MenuBase>(menu), menu->loadingWheel, menu->lockBackButton});
    c->Changed();
}

void MenuController::ClearDestroyedMenu() {
    if (MenuController* c = Live("ClearDestroyedMenu")) c->DropDestroyed();
}

void MenuController::ClearAllMenu() {
    MenuController* c = Live("ClearAllMenu");
    if (!c) return;
    // Nothing is hidden, so no menu would ever release the key.
    SetLockBackButton(false);
    if (c->menuActive_.empty()) return;
    c->menuActive_.clear();
    c->Changed();
}

void MenuController::CloseAllMenu() {
    MenuController* c = Live("CloseAllMenu");
    if (!c) return;
    // A copy, because Hide is virtual and an override may alter the stack during the loop. A menu
    // with a hide animation finishes its wait after the stack has been emptied.
    const std::vector<Entry> open = c->menuActive_;
    for (const Entry& e : open)
        if (MenuBase* m = e.menu.Get()) m->Hide(false);
    if (c->menuActive_.empty()) return;
    c->menuActive_.clear();
    c->Changed();
}

std::vector<std::string> MenuController::StackNames() {
    std::vector<std::string> names;
    if (MenuController* c = instance())
        for (const Entry& e : c->menuActive_)
            if (const MenuBase* m = e.menu.Get()) names.push_back(m->gameObject().name());
    return names;
}

void MenuController::OnJoinGame(int championshipId, int mapId) {
    MenuController* c = Live("OnJoinGame");
    if (!c) return;
    // Drops finished joins so the list holds just those that can still be stopped; several may be
    // pending together.
    std::erase_if(c->joins_, [](const engine::RoutineHandle& h) { return !h.IsRunning(); });
    c->joins_.push_back(c->StartCoroutine(c->JoinGame(championshipId, mapId)));
}

engine::Routine MenuController::JoinGame(int championshipId, int mapId) {
    if (OnlineGameUIController* ui = OnlineGameUIController::Instance()) {
        ui->ShowSearchingOpponentPopup();
    } else {
        engine::Debug::LogWarning("[MenuController] no duel screens to show the searching-opponent popup");
    }
    co_await engine::WaitForSecondsRealtime{kJoinDelay};
    // Reached only if no player leaves during the 3 s; Stop ends the routine at the wait above.
    NetworkClientActions::OnJoinGame(championshipId, mapId);
}

void MenuController::OnPlayerLeftGame(const std::string& /*id*/) {
    // Only the joins: the controller's other routines are full-screen switches, which
    // finish whoever leaves the match.
    for (auto& join : joins_) join.Stop();
    joins_.clear();
}

void MenuController::FacebookLogin() {
    FacebookManager::Login([](bool) {});
}
