#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string_view>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class KeyCode : std::uint16_t {
    None = 0,
    Backspace, Tab, Return, Escape, Space, Delete,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    UpArrow, DownArrow, RightArrow, LeftArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Mouse0, Mouse1, Mouse2,
    Count
};

// The key's name as written in scripts ("Escape", "Alpha1", "X"); None when unknown.
KeyCode KeyCodeFromName(std::string_view name);

// What the player does this frame, as the game reads it. Changes made through the
// InputSimulator take effect at the start of the next frame.
class Input {
public:
    static bool GetKey(KeyCode key);
    // True only in the frame the key went down (or up).
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // The pointer (a mouse or a single touch), in screen pixels from the bottom left.
    static Vector3 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static int touchCount();

    // The device's acceleration in g, x to the right of the screen held upright.
    static Vector3 acceleration();
};

// Scripted player input for tests and the runner. Every call is queued and applied, in
// call order, at the start of the next frame.
class InputSimulator {
public:
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    // Down at the next frame, up at the one after: one press of the key.
    static void TapKey(KeyCode key);
    // The back key of the device.
    static void PressBack() { TapKey(KeyCode::Escape); }

    static void PointerPress(Vector2 screenPosition);
    static void PointerMove(Vector2 screenPosition);
    static void PointerRelease();
    static void SetAcceleration(Vector3 acceleration);
};

// The engine side of input: holds this frame's state and the queued changes.
class InputSystem final : public EngineSystem {
public:
    explicit InputSystem(Engine& engine) : EngineSystem(engine) {}
    int order() const override { return -1000; }
    void OnFrameStart() override;

    struct KeyEvent {
        KeyCode key;
        bool down;
    };
    struct PointerEvent {
        enum Kind { Press, Move, Release } kind;
        Vector2 position;
    };
    struct AccelerationEvent {
        Vector3 value;
    };
    using Event = std::variant<KeyEvent, PointerEvent, AccelerationEvent>;
    // `frameDelay` 0 applies at the next frame start, 1 at the one after.
    void Queue(Event e, int frameDelay = 0);

    bool key(KeyCode k) const { return held_[Index(k)]; }
    bool keyDown(KeyCode k) const { return down_[Index(k)]; }
    bool keyUp(KeyCode k) const { return up_[Index(k)]; }
    bool anyKey() const;
    bool anyKeyDown() const;
    Vector2 pointerPosition() const { return pointer_; }
    // A press and release queued together still give one frame with the pointer down.
    Vector2 pointerPressPosition() const { return pressPosition_; }
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerDown() const { return pointerDown_; }
    bool pointerUp() const { return pointerUp_; }
    bool pointerMoved() const { return pointerMoved_; }
    Vector3 acceleration() const { return acceleration_; }

private:
    static std::size_t Index(KeyCode k) {
        auto i = static_cast<std::size_t>(k);
        return i < kKeys ? i : 0;
    }
    static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
    struct Pending {
        Event event;
        int frameDelay;
    };
    std::deque<Pending> pending_;
    std::array<bool, kKeys> held_{};
    std::array<bool, kKeys> down_{};
    std::array<bool, kKeys> up_{};
    Vector2 pointer_;
    Vector2 pressPosition_;
    bool pointerHeld_ = false;
    bool pointerDown_ = false;
    bool pointerUp_ = false;
    bool pointerMoved_ = false;
    Vector3 acceleration_{0.0f, 0.0f, -1.0f};
};

}  // namespace engine
