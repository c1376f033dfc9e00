#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

class SelectableMenuController;

// One page of a tab group. Selected, its tab button shows its selected look and the page is
// seen and takes the pointer; unselected, neither. The page's raycaster and canvas group
// are its own object's, looked up at creation.
class SelectableMenu : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    bool isSelectedFromStart = false;
    engine::Handle<SelectableMenuController> controller;
    engine::Handle<engine::GameObject> selectedButtonObject;

    engine::Handle<engine::GraphicRaycaster> graphicsRaycaster;
    engine::Handle<engine::CanvasGroup> canvasGroup;

    // Bound to the tab button.
    void SelectMenu();
    void Unselect();

    void Awake() override { LookUp(); }

private:
    // The group may unselect its pages before their own creation has run.
    void LookUp();
    void Show(bool selected);
};
