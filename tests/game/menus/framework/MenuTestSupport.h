#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/MenuController.h"
#include "tests/support/EngineTest.h"

namespace menus_test {

// A menu as the scene recipes build one: a canvas with its raycaster and canvas group,
// a visibility animator and a child animator on children of the canvas.
struct BuiltMenu {
    MenuBase* menu = nullptr;
    engine::Animator* visibility = nullptr;
    engine::Animator* child = nullptr;
};

// Counts of what a visibility animator was told.
int ShowCount(const engine::Animator& a);
int HideCount(const engine::Animator& a);
int InstantCount(const engine::Animator& a);

// An engine with a menu controller, on the test clock (60 frames a second).
class MenuTest : public testing_support::EngineTest {
protected:
    void SetUp() override;

    // The menu's fields are set by `configure` before its creation hooks run.
    template <class T = MenuBase>
    BuiltMenu Make(const std::string& name,
                   const std::function<void(std::type_identity_t<T>&)>& configure = {}) {
        BuiltMenu built;
        engine::Engine::ConstructionScope scope(engine());
        T* menu = MakeCanvas(name, built)->AddComponent<T>();
        menu->visibilityAnimators = {engine::Handle<engine::Animator>(built.visibility)};
        menu->childAnimators = {engine::Handle<engine::Animator>(built.child)};
        menu->useShowAnimations = true;
        if (configure) configure(*menu);
        built.menu = menu;
        return built;
    }

    MenuController& controller() { return *controller_; }
    MenuController& MakeController(const std::string& name = "MenuController");
    // Steps until the frame numbered `frame` is the next to run (the engine numbers frames
    // from 1, and Time::frameCount() reads the number of the frame running or last run).
    void StepToFrame(std::int64_t frame);
    // The number of the next frame to run a clean-up pass.
    std::int64_t NextCleanUpFrame() const;
    // Steps `seconds` of real time, whatever the time scale.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

private:
    engine::GameObject* MakeCanvas(const std::string& name, BuiltMenu& built);
    MenuController* controller_ = nullptr;
};

}  // namespace menus_test
