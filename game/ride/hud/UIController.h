#pragma once

#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/services/localization/LocalizedLabels.h"

namespace engine {
class GameObject;
class Slider;
class Text;
}  // namespace engine

struct PlayerParametersSO;

// The race scene's overlay: the speed and the race clock, the wrong-way warning, the
// restart and exit buttons and the debug read-outs of the bike's tuning. At its start it
// tells the ads a ride starts, waits for the own bike and, in a single ride, counts 3, 2,
// 1 in real time, starts the race itself and a second later starts the ride clock and the
// tutorial's next step. In a duel the clock follows the match's clock instead.
class UIController : public engine::Behaviour {
public:
    // Told when a ride starts (the ad manager counts rides). The ads install it; without
    // it the start is only logged.
    static std::function<void()>& StartGameplay();
    // The tutorial step that follows a single ride's start: the race scene wires it to its
    // tutorial target. Without it the step is only logged.
    std::function<void()> tutorialNoOpponentButton;

    engine::Handle<QEL::Localization::TMProLocalizedLabel> speedText;
    engine::Handle<engine::Text> gameTime;
    engine::Handle<engine::GameObject> wrongWayInfo;
    // The speed and the single ride's clock are rewritten on frames whose count is a
    // multiple of this.
    int updateInterval = 10;

    // The debug read-outs of the bike's tuning; the sliders' values are not applied.
    std::shared_ptr<PlayerParametersSO> playerParams;
    engine::Handle<engine::Slider> maxSpeedSlider;
    engine::Handle<engine::Slider> accelerationSlider;
    engine::Handle<engine::Text> sliderText;
    engine::Handle<engine::Text> accelerationText;
    // Debug objects, destroyed at creation.
    engine::Handle<engine::GameObject> debugCanvas;
    engine::Handle<engine::GameObject> fpsCounter;

    // The scene the exit button goes to, and the race scene the restart loads over the course.
    static constexpr const char* kMainMenuScene = "MainMenu";
    static constexpr const char* kTrackScene = "Track";

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The buttons. Put the own bike back on the course (the restart event first).
    void ButtonRestartBike();
    // Leaves the ride for the main menu at once. A duel left so is lost: the match is told
    // the player leaves and the loss goes to the backend, its answer not waited for.
    void ButtonExit();
    // Rides the course again: the course chosen in the main menu, then the race scene over it.
    void ButtonRestart();
    void OnSliderMaxValueChanged(float value);
    void OnSliderAccelerationValueChanged(float value);
    void ButtonDebug() {}
    void DebugWin() {}

private:
    engine::Routine StartRoutine();
    engine::Routine OfflineCount();
    void WriteReadOuts();
    void OnDuelClock(float time);
    void ShowWrongWay(bool wrong);

    engine::Subscription wrongWay_;
    engine::Subscription duelClock_;
};
