/*
 * Turns a wanted steering value into simulated input for the control scheme. Steer chooses the
 * way: schemes 5 and 6 drag a finger along the slider, 7 tilts the device, and the others work
 * left and right buttons through Hold. What is pressed is remembered between calls in fingerDown_,
 * held_ and accelerating_, so a held button is not pressed again each frame.
 */
#include "app/kordavin/RideHands.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFind.h"
#include "game/ride/controls/InputController.h"

namespace {

// Steering wanted below this is no steering on the buttons; above the other a button is
// pressed (in between, what is held stays held).
constexpr float kButtonOff = 0.08f;
constexpr float kButtonOn = 0.25f;

std::string PanelPath(int scheme) {
    return "RaceOverlay/Controls/Scheme" + std::to_string(scheme) + "/Panel/";
}

engine::RectTransform* Rect(const std::string& path) {
    engine::GameObject* o = engine::FindByPath(path);
    return o ? dynamic_cast<engine::RectTransform*>(&o->transform()) : nullptr;
}

// The input that the dead zone turns into `wanted`.
float BeforeDeadZone(float wanted) {
    // Without this, copysign below would lift a wanted zero to the full width of the dead zone.
    if (std::fabs(wanted) < 1e-3f) return 0.0f;
    const float dz = InputController::deadZone;
    // With a dead zone of 0.2, for example, a wanted 0.5 becomes 0.5 * 0.8 + 0.2 = 0.6, and -0.5
    // becomes -0.6.
    return std::copysign(std::fabs(wanted) * (1.0f - dz) + dz, wanted);
}

}  // namespace

bool RideHands::PressAt(const std::string& path) {
    engine::RectTransform* rect = Rect(path);
    if (!rect) return false;
    engine::InputSimulator::PointerPress(rect->screenCenter());
    fingerDown_ = true;
    return true;
}

void RideHands::Hold(Button button, InputController& controls) {
    if (button == held_) return;
    const bool manual = scheme_ == 3 || scheme_ == 4;
    if (manual) {
        // The finger is on the accelerate button; the steering is the other hand's.
        if (held_ == Button::Left) controls.OnTurnLeftOff();
        if (held_ == Button::Right) controls.OnTurnRightOff();
        if (button == Button::Left) controls.OnTurnLeft();
        if (button == Button::Right) controls.OnTurnRight();
    } else {
        // There is one simulated finger, so it has to leave the old button before it can press the
        // other.
        if (fingerDown_) {
            engine::InputSimulator::PointerRelease();
            fingerDown_ = false;
        }
        if (button != Button::None) PressAt(PanelPath(scheme_) + (button == Button::Left ? "Left" : "Right"));
    }
    held_ = button;
}

void RideHands::Steer(float wanted, InputController& controls) {
    switch (scheme_) {
        case 5:
        case 6: {
            engine::RectTransform* rect = Rect(PanelPath(scheme_) + "Slider");
            auto* slider = rect ? rect->gameObject().GetComponent<engine::Slider>() : nullptr;
            if (!slider) return;
            float value = engine::Mathf::Clamp(BeforeDeadZone(engine::Mathf::Clamp(wanted, -1.0f, 1.0f)),
                                               slider->minValue(), slider->maxValue());
            engine::Rect r = rect->screenRect();
            // The value's share of the slider's range: from -1 to 1, a value of 0.6 gives t = 0.8,
            // so the finger goes four fifths of the way from the left edge.
            float t = (value - slider->minValue()) / (slider->maxValue() - slider->minValue());
            engine::Vector2 at{r.xMin() + r.width * t, r.center().y};
            if (!fingerDown_) {
                engine::InputSimulator::PointerPress(at);
                fingerDown_ = true;
            } else {
                engine::InputSimulator::PointerMove(at);
            }
            return;
        }
        case 7: {
            // Full steering gives x = 0.5, and a wanted zero leaves x at 0, the device flat.
            float x = BeforeDeadZone(engine::Mathf::Clamp(wanted, -1.0f, 1.0f)) * 0.5f;
            engine::InputSimulator::SetAcceleration({x, -1.0f, 0.0f});
            return;
        }
        default:
            break;
    }
    if ((scheme_ == 3 || scheme_ == 4) && !accelerating_) {
        // PressAt returns false while the button is not found, so the press is tried again on the
        // next call.
        accelerating_ = PressAt(PanelPath(scheme_) + "Accelerate");
    }
    // Starting from what is held gives hysteresis. With Right held, 0.15 keeps it, 0.05 lets go,
    // -0.1 lets go because the sign has turned, and -0.3 goes straight to Left.
    Button want = held_;
    if (wanted > kButtonOn)
        want = Button::Right;
    else if (wanted < -kButtonOn)
        want = Button::Left;
    else if (std::fabs(wanted) < kButtonOff || (held_ == Button::Right && wanted < 0.0f) ||
             (held_ == Button::Left && wanted > 0.0f))
        want = Button::None;
    Hold(want, controls);
}

void RideHands::Release() {
    if (fingerDown_) engine::InputSimulator::PointerRelease();
    fingerDown_ = false;
    accelerating_ = false;
    held_ = Button::None;
    if (scheme_ == 7) engine::InputSimulator::SetAcceleration({0.0f, -1.0f, 0.0f});
}
