/*
 * Builds the touch controls for a race once, for all the schemes, and leaves the choice between
 * them to runtime. BuildControlsOverlay makes the blur image and a single InputController, then
 * one holder and panel per scheme number, and FillPanel gives each panel its buttons or slider.
 * Whichever panel a control stands on, it reports to that same controller. The root stays inactive
 * until the last panel is wired, so further wiring belongs before the final SetActive(true).
 */
#include "content/scenes/ControlsOverlay.h"

#include <string>

#include "content/scenes/HoldButton.h"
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

using namespace hold_buttons;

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

// The range is set before the start value, so that 0 is the middle of -1 to 1 when it is stored.
// The listener comes last, so building the slider sends nothing to the controller.
void SteeringSlider(engine::Transform& panel, Side side, InputController& controls) {
    engine::RectTransform& rect = engine::ui::CreateRect("Slider", panel, {520.0f, 160.0f});
    Corner(rect, side, 0);
    rect.gameObject().AddComponent<engine::Image>();
    auto* slider = rect.gameObject().AddComponent<engine::Slider>();
    slider->SetMinValue(-1.0f);
    slider->SetMaxValue(1.0f);
    slider->SetValueWithoutNotify(0.0f);
    // The lambda outlives this call, so it keeps a handle and looks the controller up at each
    // change; when the handle gives null, the change is dropped.
    engine::Handle<InputController> self(&controls);
    slider->onValueChanged.AddPersistentListener(controls, "OnSliderValueChanged", [self](float value) {
        if (auto* c = self.Get()) c->OnSliderValueChanged(value);
    });
}

// There is no default case: a scheme without a case of its own gets an empty panel.
void FillPanel(ControlsType scheme, engine::Transform& panel, InputController& controls) {
    switch (scheme) {
        case ControlsType::AutoRideButtonsOnSide:
            Steering(panel, Side::Left, 0, Side::Right, 0, controls);
            Brake(panel, Side::Left, 1, controls);
            break;
        // With both steering buttons on the right, Left takes slot 1 and Right slot 0; on the left
        // side the numbers swap. Brake then has the other side to itself, in slot 0.
        case ControlsType::AutoRideButtonsOnRight:
            Steering(panel, Side::Right, 1, Side::Right, 0, controls);
            Brake(panel, Side::Left, 0, controls);
            break;
        case ControlsType::AutoRideButtonsOnLeft:
            Steering(panel, Side::Left, 0, Side::Left, 1, controls);
            Brake(panel, Side::Right, 0, controls);
            break;
        // The two manual schemes alone have Accelerate. It takes slot 0 opposite the steering,
        // which moves Brake to slot 1.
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

    // The number is cast straight to ControlsType and also names the holder, so 3 gives "Scheme3".
    // A new scheme needs this bound raised as well as a case in FillPanel.
    for (int id = 0; id <= 7; ++id) {
        const auto scheme = static_cast<ControlsType>(id);
        engine::RectTransform& holder = engine::ui::CreateStretched("Scheme" + std::to_string(id), root);
        engine::RectTransform& panel = engine::ui::CreateStretched("Panel", holder);
        FillPanel(scheme, panel, *controls);
        // The component sits on the holder and is handed the child panel, so hiding the panel
        // leaves the component's own object active.
        auto* dependent = holder.gameObject().AddComponent<ControlsDependentPanel>();
        dependent->controlsType = scheme;
        dependent->panel = engine::Handle<engine::GameObject>(&panel.gameObject());
    }
    root.gameObject().SetActive(true);
    return *controls;
}

}  // namespace content
