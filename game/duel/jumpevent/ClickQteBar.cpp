/*
 * Measures one timed tap against a perfect moment. Awake turns the tuning into a window on the
 * 0..1 elapsed scale, showing the hidden bar starts it, and Update drains it until a tap or the
 * end of the time. A tap rates the fraction shown, pushes the bike if it missed the window and
 * then tells the listeners; a bar that runs out tells them nothing.
 */
#include "game/duel/jumpevent/ClickQteBar.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/duel/jumpevent/QteTexts.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/rider/biker_logic_mecanim.h"

float ClickQteBar::Duration() const {
    const float tuned = jumpEventSO ? jumpEventSO->time : 0.0f;
    const float step = engine::Time::fixedDeltaTime();
    // A NaN, infinite, zero or negative time falls back to the step, which also keeps the
    // divisions by the duration meaningful. With a step of 0.02 s, a time of 0 gives 0.02 and a
    // time of 2 stays 2.
    return std::isfinite(tuned) && tuned > step ? tuned : step;
}

void ClickQteBar::Awake() {
    // Example: a perfect time of 1.4 s in a 2 s bar gives p = 0.7. A marker 200 wide then sits at
    // x = 140, and the window runs from about 0.629 to 0.771. It is computed once, so later tuning
    // changes do not move it.
    float p = jumpEventSO ? jumpEventSO->perfectTime / Duration() : 0.0f;
    if (!std::isfinite(p)) p = 0.0f;
    if (auto* marker = bar.Get()) marker->SetAnchoredPosition({p * marker->sizeDelta().x, 0.0f});
    qteValueBestMin = p - kPerfectHalfWidth;
    qteValueBestMax = p + kPerfectHalfWidth;
}

void ClickQteBar::Update() {
    if (!canUpdate_ || clicked) return;
    time += engine::Time::deltaTime();
    const float duration = Duration();
    if (auto* image = qteBar.Get()) image->SetFillAmount(1.0f - time / duration);
    // Running out only closes the bar to taps; it neither hides the bar nor invokes the action.
    if (time > duration) canUpdate_ = false;
}

void ClickQteBar::Init(std::function<void()> action) { OnButtonClickAction.AddListener(std::move(action)); }

void ClickQteBar::SetActive(bool value) {
    // Only the change from hidden to shown starts the bar, so repeated calls while it is visible
    // do not revive one that was tapped or ran out.
    if (!gameObject().activeSelf() && value) canUpdate_ = true;
    gameObject().SetActive(value);
}

void ClickQteBar::OnButtonClick() {
    if (!canUpdate_ || clicked) return;
    // Both flags are set before any outside code runs, so a listener that taps again is ignored.
    canUpdate_ = false;
    clicked = true;
    const engine::Image* image = qteBar.Get();
    // The elapsed fraction as the bar showed it at the last frame.
    const float x = 1.0f - (image ? image->fillAmount() : std::clamp(1.0f - time / Duration(), 0.0f, 1.0f));
    SetActiveText(x);
    // The edges count as perfect. With a window of 0.629 to 0.771, a tap at 0.65 adds no push and
    // one at 0.5 does. Without a bike or rider the push is skipped, but the action still runs.
    if (x < qteValueBestMin || x > qteValueBestMax) {
        if (PlayerController* hub = PlayerController::Instance.Get())
            if (biker_logic_mecanim* rider = hub->bikeAnim.Get())
                rider->AddUpForce(jumpEventSO ? jumpEventSO->descendForce : 0.0f);
    }
    OnButtonClickAction.Invoke();
}

void ClickQteBar::SetActiveText(float value) {
    if (!jumpEventSO) return;
    if (auto* texts = qteTexts.Get())
        texts->ShowText(value, jumpEventSO->GetLandQteTexts(), jumpEventSO->GetQteTextTemplate(),
                        jumpEventSO->GetQteTextLifetime());
}
