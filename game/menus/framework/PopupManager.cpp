/*
 * Queues popup requests and plays them from a coroutine, the pass. AddPopup appends to the list
 * and may start a pass; the pass waits for requests to gather and become ready, sorts them, then
 * shows each and waits for its menu to close. The passRunning_ flag keeps passes from overlapping:
 * each caller of StartPass tests it first, and PassDone lowers it and empties the list.
 */
#include "game/menus/framework/PopupManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"

namespace {

engine::Handle<PopupManager>& Slot() {
    static engine::Handle<PopupManager> slot;
    return slot;
}
[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] { Slot().Reset(); });

// A negative, infinite or NaN delay counts as 0, so a bad value cannot stall the queue.
float Seconds(float delay) { return std::isfinite(delay) && delay > 0.0f ? delay : 0.0f; }

}  // namespace

PopupManager* PopupManager::Instance() { return Slot().Get(); }

void PopupManager::AddPopup(MenuBase* menu, std::function<void()> showAction, int priority, bool setReady,
                            engine::Component* obj, float delayAfterHide) {
    PopupManager* m = Instance();
    if (!m) {
        engine::Debug::LogError("[PopupManager] AddPopup without a popup manager");
        return;
    }
    m->popups_.emplace_back(menu, std::move(showAction), priority, setReady, obj, delayAfterHide);
    // During a pass the request just joins the list, which the running loop still reads.
    if (!m->passRunning_ && m->IsHomeActive()) m->StartPass();
}

void PopupManager::SetPopupReady(engine::Component* obj) {
    PopupManager* m = Instance();
    // A null requester is turned away here because it could otherwise match a request queued
    // without one.
    if (!m || !engine::IsAlive(obj)) return;
    for (QueuedPopup& p : m->popups_) {
        if (p.obj == obj) {
            p.SetReady();
            return;
        }
    }
}

void PopupManager::Awake() {
    popups_.clear();
    // A second copy leaves before it takes the slot or subscribes to scene events, so only the
    // kept manager reacts to loads.
    if (PopupManager* kept = Instance(); kept && kept != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Slot() = engine::Handle<PopupManager>(this);
    // The home scene's name must be read before DontDestroyOnLoad, which moves the object to
    // another scene.
    homeScene_ = gameObject().scene().name();
    engine::DontDestroyOnLoad(&gameObject());
    scenes_ += engine::SceneManager::sceneLoaded().Subscribe(
        *this, [this](engine::Scene scene, engine::LoadSceneMode) {
            if (scene.name() == homeScene_ && !passRunning_) StartPass();
        });
    scenes_ += engine::SceneManager::sceneUnloaded().Subscribe(*this, [this](engine::Scene scene) {
        if (scene.name() == homeScene_ && passRunning_) EndPass();
    });
}

void PopupManager::Start() {
    if (Instance() == this && !passRunning_) StartPass();
}

void PopupManager::OnDestroy() { scenes_.Clear(); }

bool PopupManager::IsHomeActive() const {
    return engine::SceneManager::GetActiveScene().name() == homeScene_;
}

void PopupManager::StartPass() {
    // Returning before the flag is raised leaves a later call free to start the pass.
    if (!gameObject().activeInHierarchy()) return;
    passRunning_ = true;
    pass_ = StartCoroutine(Pass());
}

void PopupManager::EndPass() {
    pass_.Stop();
    // A stopped routine never reaches its own PassDone, so the list and the flag are reset here.
    PassDone();
}

void PopupManager::PassDone() {
    // Requests made from here on wait for the next pass.
    popups_ = {};
    passRunning_ = false;
}

engine::Routine PopupManager::Pass() {
    // Taken before the gathering wait, so the 15 s limit includes those first 0.1 s.
    const double start = engine::Time::realtimeSinceStartup();
    co_await engine::WaitForSecondsRealtime{kGatherTime};
    if (popups_.empty()) {
        PassDone();
        co_return;
    }
    for (;;) {
        // Repeated every frame, so a requester destroyed while others load no longer holds them
        // back. If this empties the list, the test below is true and the wait ends.
        std::erase_if(popups_, [](const QueuedPopup& p) { return p.RequesterGone(); });
        if (std::all_of(popups_.begin(), popups_.end(), [](const QueuedPopup& p) { return p.popupReady; }))
            break;
        if (engine::Time::realtimeSinceStartup() - start >= kReadyTimeout) {
            std::erase_if(popups_, [](const QueuedPopup& p) {
                if (p.popupReady) return false;
                engine::Debug::LogWarning("[PopupManager] a popup of priority " + std::to_string(p.priority) +
                                          " was still not ready after " + std::to_string(int(kReadyTimeout)) +
                                          " s and is left out");
                return true;
            });
            break;
        }
        co_await engine::NextFrame{};
    }
    std::stable_sort(popups_.begin(), popups_.end(), PopupsSort);
    // Requests added meanwhile come after the others, in the order added, with no readiness test.
    for (std::size_t i = 0; i < popups_.size(); ++i) {
        // A request queued with no requester or no menu does not count as gone. Without a menu
        // there is nothing to wait for, so the next popup follows after one frame and the delay.
        if (popups_[i].RequesterGone() || popups_[i].MenuGone()) continue;
        // The list may grow while the popup shows: what is needed is copied out.
        const engine::Handle<MenuBase> menu = popups_[i].menu;
        const float delay = Seconds(popups_[i].delayAfterHide);
        // The function is copied before the call, since showing may add a request and move the
        // original while it runs.
        if (auto show = popups_[i].onShow) show();
        co_await engine::NextFrame{};
        // Tested at once, so that a popup that did not show costs one frame and its delay.
        if (menu && menu->isActive())
            co_await engine::WaitWhile([&menu] { return menu && menu->isActive(); });
        co_await engine::WaitForSecondsRealtime{delay};
    }
    PassDone();
}
