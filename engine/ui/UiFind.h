#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ListenerList.h"

namespace engine {

// Finds an object by its path from a root object ("Canvas/Panel/Button"), looking at the
// roots of every loaded scene in order, inactive ones included. Null when there is none.
GameObject* FindByPath(std::string_view path);

template <class T>
T* FindWidget(std::string_view path) {
    GameObject* o = FindByPath(path);
    return o ? o->GetComponent<T>() : nullptr;
}

// Presses what is at `path` as a player would: a button is clicked, a toggle flipped, and
// any other pointer handler gets a press and a release over it, and a 3D object that takes
// the pointer on its collider is pressed along a ray from the main camera. Says why it could not.
UiResult Press(std::string_view path);

// Button presses by path, tried at the start of each frame until each one lands, in turn.
// A press waits until its object exists and has been through a frame (its behaviours have
// started), then keeps trying while the control cannot be pressed.
class ScriptedPresses final : public EngineSystem {
public:
    explicit ScriptedPresses(Engine& engine) : EngineSystem(engine) {}
    int order() const override { return -800; }
    void OnFrameStart() override;

    void Add(std::string path) { pending_.push_back(std::move(path)); }
    bool done() const { return pending_.empty(); }
    const std::deque<std::string>& pending() const { return pending_; }
    // Why the next press has not landed yet.
    const std::string& lastFailure() const { return lastFailure_; }

    struct Done {
        std::string path;
        std::int64_t frame;
    };
    const std::vector<Done>& pressed() const { return pressed_; }
    Event<const std::string&, std::int64_t>& onPressed() { return onPressed_; }

private:
    std::deque<std::string> pending_;
    std::string lastFailure_;
    std::vector<Done> pressed_;
    Event<const std::string&, std::int64_t> onPressed_;
};

}  // namespace engine
