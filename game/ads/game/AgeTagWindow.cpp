#include "game/ads/game/AgeTagWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "game/ads/mediation/AgeTagManager.h"

namespace {
engine::Event<>& WindowShownEvent() {
    static engine::Event<> event;
    return event;
}
[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] { WindowShownEvent().Clear(); });
}  // namespace

const engine::Prefab& AgeTagWindow::CanvasTemplate() {
    static const engine::Prefab prefab{"AgeTagCanvas", [](engine::GameObject& root) {
                                           engine::GameObject& window =
                                               engine::GameObject::Create("AgeWindow");
                                           window.transform().SetParent(&root.transform());
                                           window.AddComponent<AgeTagWindow>();
                                           window.SetActive(false);
                                       }};
    return prefab;
}

engine::Event<>& AgeTagWindow::WindowShown() { return WindowShownEvent(); }

void AgeTagWindow::Show() {
    gameObject().SetActive(true);
    isShown = true;
    WindowShown().Raise();
}

void AgeTagWindow::Confirm(int age) {
    QEL::Ads::AgeTagManager::SetAge(age);
    isShown = false;
    gameObject().SetActive(false);
}
