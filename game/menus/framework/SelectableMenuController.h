#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class SelectableMenu;

// A tab group: one page selected at a time. It starts with nothing selected.
class SelectableMenuController : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    std::vector<engine::Handle<SelectableMenu>> selectableMenus;

    engine::Handle<SelectableMenu> currentSelected;

    // Unselects the page selected so far, when there is one, and remembers the new one.
    void SetCurrent(SelectableMenu& selectableMenu);
    // Selects the first page marked to be selected from the start; none when no page is.
    void Show();
    // Unselects every page.
    void Hide();

    void Awake() override { Hide(); }
};
