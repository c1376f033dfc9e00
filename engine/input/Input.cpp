/*
 * Turns queued input events into the state a game reads during one frame. InputSimulator calls
 * only append to the queue of the current engine's InputSystem. OnFrameStart drains that queue
 * once per frame and rewrites the held, down and up flags and the pointer. The static Input calls
 * then read those flags, so their answers stay the same until the next frame start.
 */
#include "engine/input/Input.h"

#include <string>

namespace engine {

namespace {

InputSystem& System() { return Engine::Current().GetSystem<InputSystem>(); }

// Indexed by the numeric value of KeyCode, so the order here must follow the enum exactly.
constexpr const char* kKeyNames[] = {
    "None",   "Backspace", "Tab",       "Return",     "Escape",      "Space",        "Delete",
    "Alpha0", "Alpha1",    "Alpha2",    "Alpha3",     "Alpha4",      "Alpha5",       "Alpha6",
    "Alpha7", "Alpha8",    "Alpha9",    "A",          "B",           "C",            "D",
    "E",      "F",         "G",         "H",          "I",           "J",            "K",
    "L",      "M",         "N",         "O",          "P",           "Q",            "R",
    "S",      "T",         "U",         "V",          "W",           "X",            "Y",
    "Z",      "UpArrow",   "DownArrow", "RightArrow", "LeftArrow",   "LeftShift",    "RightShift",
    "LeftControl", "RightControl", "LeftAlt", "RightAlt", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8",
    "F9",     "F10",       "F11",       "F12",        "Mouse0",      "Mouse1",       "Mouse2",
};
// Catches a key added without a name, but not two names in the wrong order.
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<std::size_t>(KeyCode::Count));

}  // namespace

// The match is exact and case-sensitive: "Escape" is found, "escape" gives None.
KeyCode KeyCodeFromName(std::string_view name) {
    for (std::size_t i = 1; i < static_cast<std::size_t>(KeyCode::Count); ++i)
        if (name == kKeyNames[i]) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

void InputSystem::Queue(Event e, int frameDelay) { pending_.push_back({std::move(e), frameDelay < 0 ? 0 : frameDelay}); }

void InputSystem::OnFrameStart() {
    // Down and up flags last one frame, while held_ carries over from frame to frame.
    down_.fill(false);
    up_.fill(false);
    pointerDown_ = pointerUp_ = pointerMoved_ = false;
    // A pointer released in the same batch as its press is released next frame, so the
    // press is seen for one whole frame.
    bool releaseLater = false;
    // Events that must wait are gathered apart, because putting them back on pending_ would have
    // this same loop take them again.
    std::deque<Pending> later;
    while (!pending_.empty()) {
        Pending p = std::move(pending_.front());
        pending_.pop_front();
        // The delay counts frame starts. A release queued with delay 1 drops to 0 at the first one
        // and is applied at the second.
        if (p.frameDelay > 0) {
            --p.frameDelay;
            later.push_back(std::move(p));
            continue;
        }
        if (auto* k = std::get_if<KeyEvent>(&p.event)) {
            std::size_t i = Index(k->key);
            // KeyCode::None and codes out of range share slot 0, which therefore stays false.
            if (i == 0) continue;
            // Only a change of state makes an edge: pressing a held key again gives no second
            // down. A press and release of one key in the same batch both apply, leaving down and
            // up set but held false.
            if (k->down && !held_[i]) {
                held_[i] = down_[i] = true;
            } else if (!k->down && held_[i]) {
                held_[i] = false;
                up_[i] = true;
            }
        } else if (auto* e = std::get_if<PointerEvent>(&p.event)) {
            // Once a release is put off, later pointer events wait behind it to keep their order.
            // With press, release, press queued together, the first frame sees the first press,
            // and the next sees the release and the second press.
            if (releaseLater) {
                later.push_back(std::move(p));
                continue;
            }
            switch (e->kind) {
                case PointerEvent::Press:
                    if (e->position != pointer_) pointerMoved_ = true;
                    pointer_ = pressPosition_ = e->position;
                    if (!pointerHeld_) pointerHeld_ = pointerDown_ = true;
                    break;
                case PointerEvent::Move:
                    if (e->position != pointer_) pointerMoved_ = true;
                    pointer_ = e->position;
                    break;
                case PointerEvent::Release:
                    // A release without a press before it changes nothing.
                    if (!pointerHeld_) break;
                    if (pointerDown_) {
                        releaseLater = true;
                        later.push_back(std::move(p));
                    } else {
                        pointerHeld_ = false;
                        pointerUp_ = true;
                    }
                    break;
            }
        } else if (auto* a = std::get_if<AccelerationEvent>(&p.event)) {
            acceleration_ = a->value;
        }
    }
    pending_ = std::move(later);
    // The pointer also appears as Mouse0. Written after the loop, these values replace whatever a
    // key event for Mouse0 set.
    held_[Index(KeyCode::Mouse0)] = pointerHeld_;
    down_[Index(KeyCode::Mouse0)] = pointerDown_;
    up_[Index(KeyCode::Mouse0)] = pointerUp_;
}

bool InputSystem::anyKey() const {
    for (std::size_t i = 1; i < kKeys; ++i)
        if (held_[i]) return true;
    return false;
}
bool InputSystem::anyKeyDown() const {
    for (std::size_t i = 1; i < kKeys; ++i)
        if (down_[i]) return true;
    return false;
}

bool Input::GetKey(KeyCode key) { return System().key(key); }
bool Input::GetKeyDown(KeyCode key) { return System().keyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return System().keyUp(key); }
bool Input::anyKey() { return System().anyKey(); }
bool Input::anyKeyDown() { return System().anyKeyDown(); }
Vector3 Input::mousePosition() { return Vector3(System().pointerPosition()); }
bool Input::GetMouseButton(int button) { return button == 0 && System().pointerHeld(); }
bool Input::GetMouseButtonDown(int button) { return button == 0 && System().pointerDown(); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && System().pointerUp(); }
// Still 1 in the frame of the release, so the end of a touch can be observed.
int Input::touchCount() { return System().pointerHeld() || System().pointerUp() ? 1 : 0; }
Vector3 Input::acceleration() { return System().acceleration(); }

void InputSimulator::PressKey(KeyCode key) { System().Queue(InputSystem::KeyEvent{key, true}); }
void InputSimulator::ReleaseKey(KeyCode key) { System().Queue(InputSystem::KeyEvent{key, false}); }
void InputSimulator::TapKey(KeyCode key) {
    System().Queue(InputSystem::KeyEvent{key, true});
    // The delay keeps the key held for one whole frame; key releases are not put off by themselves
    // as pointer releases are.
    System().Queue(InputSystem::KeyEvent{key, false}, 1);
}
void InputSimulator::PointerPress(Vector2 p) {
    System().Queue(InputSystem::PointerEvent{InputSystem::PointerEvent::Press, p});
}
void InputSimulator::PointerMove(Vector2 p) {
    System().Queue(InputSystem::PointerEvent{InputSystem::PointerEvent::Move, p});
}
void InputSimulator::PointerRelease() {
    // The position is not read for a release, so the pointer stays where it was last.
    System().Queue(InputSystem::PointerEvent{InputSystem::PointerEvent::Release, {}});
}
void InputSimulator::SetAcceleration(Vector3 a) { System().Queue(InputSystem::AccelerationEvent{a}); }

}  // namespace engine
