/*
 * Test helpers that read an animator's log and build menus on canvases for the menu framework's
 * tests. The count functions filter the log by entry kind, name and value, so a test can tell how
 * often a menu was shown, hidden or shown at once. The frame helpers advance or predict the
 * engine's frame counter and need the controller that SetUp makes.
 */
#include "tests/game/menus/framework/MenuTestSupport.h"

#include <algorithm>

#include "engine/ui/UiFactory.h"

namespace menus_test {

namespace {
int Count(const engine::Animator& a, engine::AnimatorLogEntry::Kind kind, const char* name, float value) {
    return static_cast<int>(
        std::count_if(a.log().begin(), a.log().end(), [&](const engine::AnimatorLogEntry& e) {
            // A SetBool entry carries its bool as exactly 1.0f or 0.0f, so comparing floats with
            // == is enough to tell show from hide.
            return e.kind == kind && e.name == name && e.value == value;
        }));
}
}  // namespace

int ShowCount(const engine::Animator& a) {
    return Count(a, engine::AnimatorLogEntry::Kind::SetBool, "Show", 1.0f);
}
int HideCount(const engine::Animator& a) {
    return Count(a, engine::AnimatorLogEntry::Kind::SetBool, "Show", 0.0f);
}
int InstantCount(const engine::Animator& a) {
    return static_cast<int>(
        std::count_if(a.log().begin(), a.log().end(), [](const engine::AnimatorLogEntry& e) {
            return e.kind == engine::AnimatorLogEntry::Kind::SetTrigger && e.name == "ShowInstant";
        }));
}

void MenuTest::SetUp() {
    EngineTest::SetUp();
    controller_ = &MakeController();
}

MenuController& MenuTest::MakeController(const std::string& name) {
    return *engine::GameObject::Create(name).AddComponent<MenuController>();
}

void MenuTest::StepToFrame(std::int64_t frame) {
    while (engine::Time::frameCount() + 1 < frame) Step();
}

std::int64_t MenuTest::NextCleanUpFrame() const {
    const std::int64_t interval = controller_->RefreshInterval();
    // Gives the first multiple of the interval after the current frame: with an interval of 60,
    // frame 130 gives 180, and frame 120 also gives 180, not 120.
    return (engine::Time::frameCount() / interval + 1) * interval;
}

engine::GameObject* MenuTest::MakeCanvas(const std::string& name, BuiltMenu& built) {
    engine::Canvas& canvas = engine::ui::CreateCanvas(name);
    canvas.gameObject().AddComponent<engine::CanvasGroup>();
    built.visibility = engine::GameObject::Create("Visibility").AddComponent<engine::Animator>();
    built.visibility->transform().SetParent(&canvas.transform());
    built.child = engine::GameObject::Create("Child").AddComponent<engine::Animator>();
    built.child->transform().SetParent(&canvas.transform());
    return &canvas.gameObject();
}

}  // namespace menus_test
