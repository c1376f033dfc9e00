#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/menus/framework/MenuBase.h"

// One request of the popup queue.
struct QueuedPopup {
    // Its isActive tells when the popup has been hidden.
    engine::Handle<MenuBase> menu;
    // Shows the popup; may show more than `menu`.
    std::function<void()> onShow;
    // Lower values show first.
    int priority = 0;
    bool popupReady = false;
    // The requester, the key of SetPopupReady; may be none.
    engine::Handle<engine::Component> obj;
    // Real time to wait after the popup is hidden, before the next one.
    float delayAfterHide = 0.1f;

    QueuedPopup(MenuBase* menu, std::function<void()> onShow, int priority, bool popupReady,
                engine::Component* obj, float delayAfterHide)
        : menu(menu),
          onShow(std::move(onShow)),
          priority(priority),
          popupReady(popupReady),
          obj(obj),
          delayAfterHide(delayAfterHide) {}

    void SetReady() { popupReady = true; }
    // A requester was given and has been destroyed since.
    bool RequesterGone() const { return obj.Raw() != nullptr && !obj; }
    bool MenuGone() const { return menu.Raw() != nullptr && !menu; }
};
