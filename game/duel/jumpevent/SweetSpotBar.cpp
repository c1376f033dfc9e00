#include "game/duel/jumpevent/SweetSpotBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/duel/jumpevent/QteTexts.h"

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

void SweetSpotBar::SetFill(float value) {
    fill_ = Clamp01(value);
    if (auto* image = progressBar.Get()) image->SetFillAmount(fill_);
}

void SweetSpotBar::SetActive(bool value) {
    if (!gameObject().activeSelf() && value) {
        SetCurrentValue(1.0f, 1.0f);
        if (auto* s = slider.Get()) s->SetValueWithoutNotify(bestAvgValue);
        SetFill(0.5f);
    }
    gameObject().SetActive(value);
}

void SweetSpotBar::SetCurrentValue(float distance, float maxDistance) {
    if (!Initialized()) return;
    const RideQteConfigSO::Window window = config->GetValues(distance, maxDistance);
    parameterMin = window.lower;
    parameterMax = window.upper;
    bestAvgValue = parameterMin + (parameterMax - parameterMin) * 0.5f;
}

void SweetSpotBar::Update() {
    const float d = parameterMax - parameterMin;
    difference = d;
    sliderMinVal = parameterMin - 3.0f * d;
    sliderMaxVal = parameterMax + 3.0f * d;
    const float range = sliderMaxVal - sliderMinVal;
    // A window of no width (or one that is not a number) cannot be hit: the bar rests in
    // the middle and the quality is 0.
    const bool window = std::isfinite(range) && range > 0.0f;

    const engine::Slider* s = slider.Get();
    sliderCurrentValue = s ? s->value() : 0.0f;
    if (window && std::isfinite(sliderCurrentValue))
        progressBarFillAmount =
            (std::clamp(sliderCurrentValue, sliderMinVal, sliderMaxVal) - sliderMinVal) / range;
    else if (!window)
        progressBarFillAmount = 0.5f;
    // A handle value that is not a number leaves the target where it was.
    const float lerpSpeed = config ? config->lerpSpeed : 0.0f;
    const float rate = Clamp01(engine::Time::deltaTime() * lerpSpeed);
    if (std::isfinite(progressBarFillAmount) && std::isfinite(rate))
        SetFill(fill_ + (progressBarFillAmount - fill_) * rate);

    const float f = fill_;
    const float lo = 0.5f - d / 2.0f;
    const float hi = 0.5f + d / 2.0f;
    valueFromUpperBarMin = lo;
    valueFromUpperBarMax = hi;
    float u;
    if (!window)
        u = 0.0f;
    else if (f < lo)
        u = f / lo * range;
    else if (f > hi)
        u = 1.0f - (f - hi) / (1.0f - hi) * range;
    else
        u = 1.0f;
    // The fall-off is scaled for the window width the curves give; other widths (and the
    // edges of the bar with a window of the whole width) are held to 0..1.
    valueFromUpperBar = std::isfinite(u) ? Clamp01(u) : 0.0f;
}

float SweetSpotBar::GetValue() {
    const float u = valueFromUpperBar;
    calculatedValue = u * u * u;
    return std::clamp(calculatedValue, kMinSample, 1.0f);
}

void SweetSpotBar::SetActiveText() {
    if (!jumpEventSO) return;
    if (auto* texts = qteTexts.Get())
        texts->ShowText(valueFromUpperBar, jumpEventSO->GetQteTexts(), jumpEventSO->GetQteTextTemplate(),
                        jumpEventSO->GetQteTextLifetime());
}
