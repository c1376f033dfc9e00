/*
 * Finds objects by path and presses them from code. Press resolves the path and takes the first
 * way that fits: a Button, a Toggle, a click handler on the object itself, then a collider.
 * ScriptedPresses feeds a queue through Press at the start of each frame, landing at most one
 * press per frame and keeping the front entry until it succeeds. The path is looked up afresh on
 * each try, so the object may appear or be replaced between frames.
 */
#include "engine/ui/UiFind.h"

#include "engine/input/ColliderPointer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

GameObject* FindByPath(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty() || !Engine::TryCurrent()) return nullptr;
    // "/Canvas/Panel/Button" has lost its leading slash by now and splits into the root name
    // "Canvas" and the rest "Panel/Button". "Canvas/" leaves an empty rest and so finds the root
    // itself.
    auto slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (GameObject* o : Engine::Current().ObjectsInSceneOrder()) {
        if (o->transform().parent() || o->name() != rootName) continue;
        if (rest.empty()) return o;
        // A miss does not end the search, because several roots may share a name and a later one
        // may hold the rest of the path.
        if (Transform* t = o->transform().Find(rest)) return &t->gameObject();
    }
    return nullptr;
}

UiResult Press(std::string_view path) {
    GameObject* o = FindByPath(path);
    if (!o) return UiResult::Fail("no object at '" + std::string(path) + "'");
    if (auto* b = o->GetComponent<Button>()) return b->Click();
    if (auto* t = o->GetComponent<Toggle>()) return t->Click();
    auto& ui = Engine::Current().GetSystem<UiSystem>();
    Component* owner = nullptr;
    auto* click = UiSystem::FindHandler<IPointerClickHandler>(o, &owner);
    // A handler that belongs to another object does not count as a press on this one.
    if (click && &owner->gameObject() == o) {
        // Asked before any event is sent, so a control that cannot be reached never gets half a
        // press.
        UiResult r = ui.CheckReachable(*o, *owner, true);
        if (!r) return r;
        PointerEventData data;
        auto* rt = dynamic_cast<RectTransform*>(&o->transform());
        data.position = data.pressPosition = rt ? rt->screenCenter() : Vector2();
        data.pointerPress = o;
        // Press and release are optional and are looked for on the component that takes the click,
        // which gets them in a player's order: down, up, click.
        if (auto* down = dynamic_cast<IPointerDownHandler*>(owner)) down->OnPointerDown(data);
        if (auto* up = dynamic_cast<IPointerUpHandler*>(owner)) up->OnPointerUp(data);
        click->OnPointerClick(data);
        return r;
    }
    if (TakesColliderPointer(*o)) return PressCollider(*o, path);
    return UiResult::FailAt(path, " has nothing to press");
}

void ScriptedPresses::OnFrameStart() {
    if (pending_.empty()) return;
    const std::string& path = pending_.front();
    GameObject* o = FindByPath(path);
    if (!o) {
        lastFailure_ = "no object at '" + path + "'";
        return;
    }
    // Only active, enabled behaviours hold the press back; a disabled one is not waited for.
    for (Behaviour* b : o->GetComponents<Behaviour>()) {
        if (b->isActiveAndEnabled() && !b->startCalled()) {
            lastFailure_ = "'" + path + "' has not been through a frame yet";
            return;
        }
    }
    UiResult r = Press(path);
    if (!r) {
        lastFailure_ = r.reason;
        return;
    }
    // The path is a reference into the front entry, which pop_front destroys, so it is copied
    // first. Handlers that Add during the press do no harm to it, since push_back on a deque keeps
    // references valid.
    std::string done = path;
    pending_.pop_front();
    lastFailure_.clear();
    pressed_.push_back({done, engine_.time().frameCount});
    // Raised last, so a listener already finds the press off the queue and in the history.
    onPressed_.Raise(done, engine_.time().frameCount);
}

}  // namespace engine
