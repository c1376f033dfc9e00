/*
 * Drives the overlay from two sides: Update polls the own bike and the ride clock, while
 * subscriptions push the wrong-way state and the duel's clock. StartRoutine orders the start,
 * because the read-outs and the rider card need the own bike and so must wait for it.
 * NetworkClient::IsOnlineGame then splits the flow: a single ride runs OfflineCount, and a duel
 * relies on the match's events.
 */
#include "game/ride/hud/UIController.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/format/NumberFormat.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/config/PlayerParametersSO.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/hud/HudTexts.h"
#include "game/ride/hud/PlayersIndicatorsController.h"
#include "game/ride/track/DirectionChecker.h"
#include "game/ride/track/GameController.h"

// The slot is a function-local static, so it is built at the first call and can be filled before
// any overlay exists. The same first call registers its reset.
std::function<void()>& UIController::StartGameplay() {
    static std::function<void()> provider;
    [[maybe_unused]] static const bool registered = engine::RegisterStaticReset([] { provider = nullptr; });
    return provider;
}

void UIController::Awake() {
    if (debugCanvas) engine::Destroy(debugCanvas.Get());
    if (fpsCounter) engine::Destroy(fpsCounter.Get());
    wrongWay_ =
        DirectionChecker::OnChangeWrongWayState.Subscribe(*this, [this](bool wrong) { ShowWrongWay(wrong); });
}

// Both handlers capture this, so their subscriptions are released before the object goes.
void UIController::OnDestroy() {
    wrongWay_.Reset();
    duelClock_.Reset();
}

void UIController::Start() { StartCoroutine(StartRoutine()); }

engine::Routine UIController::StartRoutine() {
    if (auto& start = StartGameplay())
        start();
    else
        engine::Debug::Log("[UIController] a ride starts; no ad manager is told");
    // Polled until the bike registers itself; WriteReadOuts below would return without writing
    // anything if it ran earlier.
    co_await engine::WaitUntil([] { return PlayerController::Instance.Get() != nullptr; });
    WriteReadOuts();
    duelClock_ =
        NetworkClientActions::OnUpdateGameTimer().Subscribe(*this, [this](float t) { OnDuelClock(t); });
    // Read once, so the count and the card below follow the same choice even if the flag changes
    // in between.
    const bool duel = NetworkClient::IsOnlineGame;
    if (!duel) StartCoroutine(OfflineCount());
    ShowWrongWay(false);
    // Only a single ride hands over the own bike here; in a duel this routine gives no card its
    // bike.
    if (duel) co_return;
    if (PlayerController* own = PlayerController::Instance.Get())
        PlayersIndicatorsController::InitializeIndicator(*own, false);
}

engine::Routine UIController::OfflineCount() {
    // Waits before each number: with an interval of T seconds, 3 is raised at T, 2 at 2T and 1 at
    // 3T, and the start state follows 1 with no further wait.
    for (int i = 3; i > 0; --i) {
        co_await engine::WaitForSecondsRealtime{NetworkClient::UPDATE_TIMERS_INTERVAL};
        NetworkClientActions::OnUpdateGameStartTimer().Raise(i);
    }
    // The single ride starts itself, with no duel behind it: the match's own state stays.
    NetworkClientActions::OnGameStateChanged().Raise(GameState::GameStarted);
    // The ride clock starts one second after the start state; the wait is in real time, so the
    // time scale does not stretch it.
    co_await engine::WaitForSecondsRealtime{1.0f};
    if (auto* game = GameController::Instance()) game->canUpdateGameTimer = true;
    if (tutorialNoOpponentButton)
        tutorialNoOpponentButton();
    else
        engine::Debug::Log("[UIController] no tutorial step follows the start");
}

void UIController::Update() {
    // Zero or less turns the refresh off and also keeps the modulo from dividing by zero. With 10,
    // frames 10, 20 and 30 write and those between return.
    if (updateInterval <= 0 || engine::Time::frameCount() % updateInterval != 0) return;
    const PlayerController* own = PlayerController::Instance.Get();
    if (!own) return;
    if (auto* speed = speedText.Get())
        hud::ShowText(*speed, hud::kVelocityText, {hud::SpeedText(own->PlayerSpeed)});
    // In a duel only OnDuelClock writes gameTime, so the two clocks do not overwrite each other.
    if (NetworkClient::IsOnlineGame) return;
    if (engine::Text* clock = gameTime.Get()) clock->SetText(hud::ClockText(GameController::gameTime));
}

void UIController::OnDuelClock(float time) {
    // A single ride keeps its own clock; a duel's clock stops at the own finish.
    if (!NetworkClient::IsOnlineGame) return;
    const PlayerController* own = PlayerController::Instance.Get();
    if (own && own->IsRideFinished()) return;
    if (engine::Text* clock = gameTime.Get()) clock->SetText(hud::ClockText(time));
}

void UIController::ShowWrongWay(bool wrong) {
    if (engine::GameObject* info = wrongWayInfo.Get()) info->SetActive(wrong);
}

void UIController::WriteReadOuts() {
    const PlayerParametersSO* tuning = playerParams.get();
    const PlayerController* own = PlayerController::Instance.Get();
    if (!tuning || !own) return;
    if (engine::Slider* slider = maxSpeedSlider.Get())
        slider->SetValueWithoutNotify(tuning->GetMaxSpeed(*own));
    if (engine::Slider* slider = accelerationSlider.Get()) slider->SetValueWithoutNotify(tuning->legsPower);
    // The sliders were set without notifying, so the labels are written by calling the handlers
    // directly. Their argument is ignored: the text comes from the tuning asset.
    OnSliderMaxValueChanged(0.0f);
    OnSliderAccelerationValueChanged(0.0f);
}

void UIController::OnSliderMaxValueChanged(float) {
    const PlayerController* own = PlayerController::Instance.Get();
    if (!playerParams || !own) return;
    if (engine::Text* text = sliderText.Get())
        text->SetText("max speed: " + engine::NumberFormat::ToString(playerParams->GetMaxSpeed(*own)));
}

void UIController::OnSliderAccelerationValueChanged(float) {
    if (!playerParams) return;
    if (engine::Text* text = accelerationText.Get())
        text->SetText("acceleration: " + engine::NumberFormat::ToString(playerParams->legsPower));
}
