#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/menus/framework/QueuedPopup.h"

// The queue of the popups that greet the player on the main menu (division results, daily
// rewards, the rating prompt, offers...). A pass shows them one at a time by ascending
// priority, each once the previous one has been hidden and its delay has passed, and only
// once every request is ready.
//
// One manager lives for the whole run: it comes with the main-menu scene, a second copy
// removes itself, and the kept one runs a pass at its start and after every later load of
// that scene. A request made while no pass runs starts one when the main menu is the
// active scene; one made elsewhere (in a ride) waits for the next main menu. Every wait
// counts real time.
//
// A pass passes over a request whose menu has been destroyed and drops one whose
// requester has; it ends when the main menu unloads; and a request still not ready 15 s
// into the pass is dropped with a warning, so that one call that never answers cannot
// hold back every popup.
class PopupManager : public engine::Behaviour {
public:
    static constexpr float kDefaultDelay = 0.1f;
    // How long the first requests have to arrive, and how long a request may stay not ready.
    static constexpr float kGatherTime = 0.1f;
    static constexpr float kReadyTimeout = 15.0f;

    // The live manager, or none.
    static PopupManager* Instance();
    // Queues a request on the live manager; without one, logs an error and does nothing.
    static void AddPopup(MenuBase* menu, std::function<void()> showAction, int priority, bool setReady,
                         engine::Component* obj, float delayAfterHide = kDefaultDelay);
    // Marks ready the first request of `obj`; nothing for none or an unknown requester.
    static void SetPopupReady(engine::Component* obj);
    // Ascending priority; equal priorities keep the order they were added in.
    static bool PopupsSort(const QueuedPopup& a, const QueuedPopup& b) { return a.priority < b.priority; }

    const std::vector<QueuedPopup>& popups() const { return popups_; }
    bool passRunning() const { return passRunning_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StartPass();
    // Stops the running pass (the main menu has gone).
    void EndPass();
    void PassDone();
    engine::Routine Pass();
    bool IsHomeActive() const;

    std::vector<QueuedPopup> popups_;
    std::string homeScene_;
    bool passRunning_ = false;
    engine::RoutineHandle pass_;
    engine::SubscriptionBag scenes_;
};
