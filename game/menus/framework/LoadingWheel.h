#pragma once

#include "game/menus/framework/MenuBase.h"

// The busy indicator that screens show before a backend call and hide in both of its
// callbacks. Dropping it from the stack does not replay the entrance of the menu below.
// Every scene whose screens make backend calls holds one; the wheel created last is the
// instance.
class LoadingWheel : public MenuBase {
public:
    LoadingWheel() { loadingWheel = true; }

    // None before the first wheel and once the last one created is destroyed.
    static LoadingWheel* instance();
    // The instance's Show() and Hide(); without a live wheel they log an error and do nothing.
    static void ShowInstance();
    static void HideInstance();

    void Awake() override;
};
