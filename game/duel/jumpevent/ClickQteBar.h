#pragma once

#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/ListenerList.h"
#include "game/core/config/JumpAssets.h"

namespace engine {
class Image;
class RectTransform;
class Toggle;
}  // namespace engine
class QteTexts;

// The jump event's tap bar: once shown it empties over the tuning's `time` of game time,
// and takes one tap while it runs. A tap outside the perfect window around `perfectTime`
// pushes the bike with the tuning's descend force.
class ClickQteBar : public engine::Behaviour {
public:
    // Half the perfect window, on the 0..1 elapsed scale.
    static constexpr float kPerfectHalfWidth = 1.0f / 14.0f;

    std::shared_ptr<JumpEventSO> jumpEventSO;
    engine::Handle<engine::Image> qteBar;
    engine::Handle<QteTexts> qteTexts;
    // The perfect-moment marker.
    engine::Handle<engine::RectTransform> bar;
    engine::Handle<engine::Toggle> autoClickLandToggle;
    // Runs after the tap.
    engine::ListenerList<> OnButtonClickAction;

    bool clicked = false;
    // Game time since the bar started.
    float time = 0.0f;
    float qteValueBestMin = 0.0f;
    float qteValueBestMax = 0.0f;

    // The bar runs: shown, not tapped, not run out.
    bool canUpdate() const { return canUpdate_; }

    void Awake() override;
    void Update() override;

    void Init(std::function<void()> action);
    // Showing a hidden bar starts it.
    void SetActive(bool value);
    // The player's tap; ignored unless the bar runs.
    void OnButtonClick();
    // Spawns the landing rating text of the elapsed fraction `value`.
    void SetActiveText(float value);

    // How long the bar runs: the tuning's time, at least one physics step, so that a tuning
    // without one still ends the bar.
    float Duration() const;

private:
    bool canUpdate_ = false;
};
