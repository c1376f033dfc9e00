#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/ListenerList.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class MenuBase;

// A mark on a button that leads to something new, with an optional count: "!" for a count of
// 0, else the number. Opening the linked screen clears it.
class Indicator : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    // The screen whose opening clears this indicator; may be left empty.
    engine::Handle<MenuBase> menuResetingIndicators;
    // Active while the indicator shows.
    engine::Handle<engine::GameObject> indicatorGo;
    // The count; may be left empty.
    engine::Handle<engine::Text> textCount;
    // New counts add to the shown count instead of replacing it.
    bool addIndicatorsCount = false;

    // ---- state: the shown count, 0 when hidden
    int currentCount = 0;

    // Shows `count`, or the shown count plus `count` when counts add up.
    void Show(int count);
    void DisableIndicator();

    // Hides the visual and hooks the linked screen's opening.
    void Awake() override;
    void OnDestroy() override;

private:
    engine::ListenerList<>::ListenerId showListener_ = 0;
};
