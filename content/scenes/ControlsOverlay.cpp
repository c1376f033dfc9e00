#include "content/scenes/ControlsOverlay.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/ride/controls/ControlsDependentPanel.h"
#include "game/ride/controls/InputController.h"

namespace content {

namespace {

constexpr engine::Vector2 kButtonSize{220.0f, 220.0f};
constexpr float kMargin = 40.0f;

enum class Side { Left, Right };

// A rectangle anchored to the bottom corner of `side`, `slot` button widths in from it.
engine::RectTransform& Corner(engine::RectTransform& rect, Side side, int slot) {
    const float x = side == Side::Left ? 0.0f : 1.0f;
    rect.SetAnchors({x, 0.0f}, {x, 0.0f});
    rect.SetPivot({x, 0.0f});
    const float inward = kMargin + static_cast<float>(slot) * (kButtonSize.x + kMargin);
    rect.SetAnchoredPosition({side == Side::Left ? inward : -inward, kMargin});
    return rect;
}

// A button held down: `down` on the press, `up` on the release (wherever the pointer
// is let go, so that a finger sliding off the button never leaves it held).
template <class Down, class Up>
void HoldButton(const std::string& name, engine::Transform& panel, Side side, int slot,
                InputController& controls, Down down, Up up) {
    engine::Image& image = engine::ui::CreateImage(name, panel, kButtonSize);
    Corner(static_cast<engine::RectTransform&>(image.transform()), side, slot);
    auto* trigger = image.gameObject().AddComponent<engine::EventTrigger>();
    engine::Handle<InputController> self(&controls);
    trigger->onPointerDown.AddPersistentListener(controls, name + ".down",
                                                 [self, down](engine::PointerEventData&) {
                                                     if (auto* c = self.Get()) (c->*down)();
                                                 });
    trigger->onPointerUp.AddPersistentListener(controls, name + ".up", [self, up](engine::PointerEventData&) {
        if (auto* c = self.Get()) (c->*up)();
    });
}

void Brake(engine::Transform& panel, Side side, int slot, InputController& controls) {
    HoldButton("Brake", panel, side, slot, controls, &InputController::OnBrake,
               &InputController::OnStopBrake);
}
void Accelerate(engine::Transform& panel, Side side, int slot, InputController& controls) {
    HoldButton("Accelerate", panel, side, slot, controls, &InputController::OnAccelerate,
               &InputController::OnStopAccelerate);
}
// Left and right, the left one outward when both share a side.
void Steering(engine::Transform& panel, Side leftSide, int leftSlot, Side rightSide, int rightSlot,
              InputController& controls) {
    HoldButton("Left", panel, leftSide, leftSlot, controls, &InputController::OnTurnLeft,
               &InputController::OnTurnLeftOff);
    HoldButton("Right", panel, rightSide, rightSlot, controls, &InputController::OnTurnRight,
               &InputController::OnTurnRightOff);
}

void SteeringSlider(engine::Transform& panel, Side side, InputController& controls) {
    engine::RectTransform& rect = engine::ui::CreateRect("Slider", panel, {520.0f, 160.0f});
    Corner(rect, side, 0);
    rect.gameObject().AddComponent<engine::Image>();
    auto* slider = rect.gameObject().AddComponent<engine::Slider>();
    slider->SetMinValue(-1.0f);
    slider->SetMaxValue(1.0f);
    slider->SetValueWithoutNotify(0.0f);
    engine::Handle<InputController> self(&controls);
    slider->onValueChanged.AddPersistentListener(controls, "OnSliderValueChanged", [self](float value) {
        if (auto* c = self.Get()) c->OnSliderValueChanged(value);
    });
}

void FillPanel(ControlsType scheme, engine::Transform& panel, InputController& controls) {
    switch (scheme) {
        case ControlsType::AutoRideButtonsOnSide:
            Steering(panel, Side::Left, 0, Side::Right, 0, controls);
            Brake(panel, Side::Left, 1, controls);
            break;
        case ControlsType::AutoRideButtonsOnRight:
            Steering(panel, Side::Right, 1, Side::Right, 0, controls);
            Brake(panel, Side::Left, 0, controls);
            break;
        case ControlsType::AutoRideButtonsOnLeft:
            Steering(panel, Side::Left, 0, Side::Left, 1, controls);
            Brake(panel, Side::Right, 0, controls);
            break;
        case ControlsType::ManualRideButtonOnRight:
            Steering(panel, Side::Left, 0, Side::Left, 1, controls);
            Accelerate(panel, Side::Right, 0, controls);
            Brake(panel, Side::Right, 1, controls);
            break;
        case ControlsType::ManualRideButtonOnLeft:
            Steering(panel, Side::Right, 1, Side::Right, 0, controls);
            Accelerate(panel, Side::Left, 0, controls);
            Brake(panel, Side::Left, 1, controls);
            break;
        case ControlsType::SliderOnRight:
            SteeringSlider(panel, Side::Right, controls);
            Brake(panel, Side::Left, 0, controls);
            break;
        case ControlsType::SliderOnLeft:
            SteeringSlider(panel, Side::Left, controls);
            Brake(panel, Side::Right, 0, controls);
            break;
        case ControlsType::Gyro:
            Brake(panel, Side::Left, 0, controls);
            break;
    }
}

}  // namespace

InputController& BuildControlsOverlay(engine::Transform& parent) {
    // The blur under the controls; it never takes the pointer.
    engine::RectTransform& blurRect = engine::ui::CreateStretched("SpeedBlur", parent);
    auto* blur = blurRect.gameObject().AddComponent<engine::Image>();
    blur->SetRaycastTarget(false);
    blur->SetMaterial(engine::Material::Create("UI/Blur", "SpeedBlur"));

    engine::RectTransform& root = engine::ui::CreateStretched("Controls", parent);
    // Made inactive, so that the panels decide what shows once they are wired.
    root.gameObject().SetActive(false);
    auto* controls = root.gameObject().AddComponent<InputController>();
    controls->blurImage = engine::Handle<engine::Image>(blur);

    for (int id = 0; id <= 7; ++id) {
        const auto scheme = static_cast<ControlsType>(id);
        engine::RectTransform& holder = engine::ui::CreateStretched("Scheme" + std::to_string(id), root);
        engine::RectTransform& panel = engine::ui::CreateStretched("Panel", holder);
        FillPanel(scheme, panel, *controls);
        auto* dependent = holder.gameObject().AddComponent<ControlsDependentPanel>();
        dependent->controlsType = scheme;
        dependent->panel = engine::Handle<engine::GameObject>(&panel.gameObject());
    }
    root.gameObject().SetActive(true);
    return *controls;
}

}  // namespace content
