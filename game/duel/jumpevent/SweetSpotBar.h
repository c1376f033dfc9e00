#pragma once

#include <memory>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/core/config/JumpAssets.h"

namespace engine {
class Image;
class Slider;
}  // namespace engine
class QteTexts;

// The jump event's run-up slider: a target window drifts along the slider as the bike nears
// the ramp, and the player keeps the handle inside it. A progress bar follows the handle
// smoothly; the quality u is 1 while that bar is inside the window and falls off outside.
class SweetSpotBar : public engine::Behaviour {
public:
    // The lowest sample a run-up step can give.
    static constexpr float kMinSample = 0.01f;

    std::shared_ptr<JumpEventSO> jumpEventSO;
    engine::Handle<engine::Slider> slider;
    engine::Handle<engine::Image> progressBar;
    engine::Handle<QteTexts> qteTexts;

    // The target window, in slider units.
    float parameterMin = 0.0f;
    float parameterMax = 0.0f;
    float bestAvgValue = 0.0f;
    float difference = 0.0f;
    // The slider range the progress bar shows.
    float sliderMinVal = 0.0f;
    float sliderMaxVal = 0.0f;
    float sliderCurrentValue = 0.0f;
    // This frame's target fill.
    float progressBarFillAmount = 0.0f;
    // The window's edges on the 0..1 fill scale.
    float valueFromUpperBarMin = 0.0f;
    float valueFromUpperBarMax = 0.0f;
    // The quality u, 0..1.
    float valueFromUpperBar = 0.0f;
    // u cubed, last computed.
    float calculatedValue = 0.0f;
    // The target-window curve, given by the ride at its creation.
    std::optional<RideQteConfigSO> config;

    bool Initialized() const { return config.has_value(); }

    void Update() override;

    // Showing a hidden bar puts the handle at the window's centre at the lip's end of the
    // curve and the progress bar in the middle.
    void SetActive(bool value);
    void SetCurrentValue(float distance, float maxDistance);
    void InitSweetSpotBar(const RideQteConfigSO& value) { config = value; }
    // The sample: u cubed, clamped to [0.01, 1].
    float GetValue();
    // Spawns the run-up rating text of u.
    void SetActiveText();

    // The progress bar's fill as this bar keeps it (also without a progress image).
    float fill() const { return fill_; }

private:
    void SetFill(float value);
    float fill_ = 0.5f;
};
