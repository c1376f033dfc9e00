/*
 * Drives the longest-jump event from the camera intro to the jump, and keeps its personal bests
 * and crate choice. Start spawns the bike and begins the countdown; once that ends, Update holds
 * the throttle and RunUp samples the sweet-spot bar at even distances. Each sample raises the top
 * speed and jumpQteValue, which OnRampLip turns into the strength of the jump. In the air the
 * landing bar opens, and a deadline ends an attempt that never lands. The flags countdownFinished,
 * jumpTriggered and playerLanded separate these phases and must be set in that order.
 */
#include "game/duel/jumpevent/EventJumpQteController.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabPose.h"
#include "engine/core/Transform.h"
#include "engine/format/NumberFormat.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/data/PrefKeys.h"
#include "game/core/data/Prefs.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/duel/jumpevent/ClickQteBar.h"
#include "game/duel/jumpevent/EventLongestJumpController.h"
#include "game/duel/jumpevent/EventTutorialPopup.h"
#include "game/duel/jumpevent/JumpEventRewardsMarks.h"
#include "game/duel/jumpevent/SweetSpotBar.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/menus/framework/MenuBase.h"
#include "game/ride/bike/JumpRotationController.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/PlayerInput.h"
#include "game/ride/bike/bicycle_code.h"
#include "game/ride/hud/HudTexts.h"
#include "game/ride/materials/BikeTexturesSetter.h"
#include "game/ride/rider/biker_logic_mecanim.h"
#include "game/ride/sound/PlayerSoundController.h"

using QEL::Firebase::Prefs;

namespace {

constexpr const char* kLog = "[EventJumpQteController] ";
// The run-up's throttle, kept by the ride itself.
constexpr float kAutoThrottle = 0.9f;
// The landing check of the rider starts this long after the jump.
constexpr float kFallDetectDelay = 1.0f;
constexpr int kCountdownFrom = 4;

// Ignores letter case, so "Hard" and "HARD" both match; other names give none and the caller picks
// the default. The cast to unsigned char is needed because tolower is undefined for negative char
// values.
std::optional<EventDifficulty> ParseDifficulty(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == "easy") return EventDifficulty::Easy;
    if (name == "medium") return EventDifficulty::Medium;
    if (name == "hard") return EventDifficulty::Hard;
    return std::nullopt;
}

void WriteMaxSpeedMultiplier(float value) { PlayerParameters::GetConfig(true)->SetMaxSpeedMultiplier(value); }

}  // namespace

// ---- personal bests and crates

float EventJumpQteController::GetPersonalBest(int difficultyId) {
    return Prefs::Get(PrefKeys::JumpEventBest(difficultyId), PrefKeys::JumpEventBestDefault);
}

void EventJumpQteController::SetPersonalBest(float value, int difficultyId) {
    // A NaN would lose the comparison below anyway, but an infinite value would win it and could
    // never be beaten afterwards.
    if (!std::isfinite(value)) return;
    if (value > GetPersonalBest(difficultyId)) Prefs::Set(PrefKeys::JumpEventBest(difficultyId), value);
}

// Gives the position of a difficulty's first crate in the numbering that runs across all
// difficulties. With 3, 4 and 5 crates, difficulty 2 starts at 7 and difficulty 0 at 0. An id
// beyond the list gives the total.
int EventJumpQteController::CratesBefore(int difficultyId) {
    const auto& difficulties = FbRemoteConfig::longestJumpDifficultiesConfig.difficulties;
    int sum = 0;
    for (int d = 0; d < difficultyId && d < static_cast<int>(difficulties.size()); ++d)
        sum += static_cast<int>(difficulties[static_cast<std::size_t>(d)].boxes.size());
    return sum;
}

int EventJumpQteController::ChooseCrate(float landedDistance, const LongestJumpDifficulty& difficulty,
                                        int firstIndex) {
    // The last match wins, and the result counts within this difficulty. With distances 10, 20 and
    // 30, a landing at 25 gives 1, or 0 if crate 1 is no longer available. A landing at exactly 10
    // gives -1, since the distance must be exceeded.
    int won = -1;
    // The two lists come from the config and may differ in length, so only positions present in
    // both are read.
    const std::size_t crates = std::min(difficulty.boxes.size(), difficulty.distances.size());
    for (std::size_t i = 0; i < crates; ++i) {
        const int index = static_cast<int>(i);
        if (EventLongestJumpController::CheckIsBoxAvailable(firstIndex + index) &&
            landedDistance > static_cast<float>(difficulty.distances[i]))
            won = index;
    }
    return won;
}

// ---- creation

void EventJumpQteController::Awake() {
    if (auto* anim = cameraAnim.Get()) anim->SetEnabled(false);
    // Later steps read jumpEventSO without a check, so a missing asset is replaced by one with
    // default values here.
    if (!jumpEventSO) jumpEventSO = std::make_shared<JumpEventSO>();
    if (!qteConfigs) qteConfigs = std::make_shared<RideQteConfigsSO>();
    if (auto* slider = rideSweetSpotBar.Get()) {
        const auto parsed = ParseDifficulty(EventLongestJumpController::currentDifficulty.difficulty);
        slider->InitSweetSpotBar(parsed ? qteConfigs->GetRandomConfig(*parsed)
                                        : qteConfigs->GetDefaultConfig());
    }
    if (auto* vignette = eventFailVignette.Get()) vignette->SetActive(false);
    if (auto* slider = rideSweetSpotBar.Get()) slider->SetActive(false);
    if (auto* bar = landQte.Get()) {
        engine::Handle<EventJumpQteController> self(this);
        bar->Init([self] {
            if (auto* c = self.Get()) c->OnJumpButtonClick();
        });
        // Hiding the bar now matters: it starts only on a change from hidden to shown, which
        // OnInAir makes.
        bar->SetActive(false);
    }
    engine::Handle<EventJumpQteController> self(this);
    landedSubscription_ = biker_logic_mecanim::OnPlayerLanded.Subscribe(
        [self](PlayerController& player, engine::Vector3 position, float timeInAir) {
            if (auto* c = self.Get()) c->PlayerLanded(player, position, timeInAir);
        });
    for (auto& widget : debugWidgets)
        if (auto* w = widget.Get()) engine::Destroy(w);
    debugWidgets.clear();
    const float base = jumpEventSO->GetBaseMaxSpeed();
    // The base is a share of full speed and stays within 0 to 1. A non-finite value is replaced
    // first, because clamp would let NaN through into every later speed.
    baseMaxSpeed_ = std::isfinite(base) ? std::clamp(base, 0.0f, 1.0f) : JumpEventSO{}.GetBaseMaxSpeed();
}

void EventJumpQteController::OnDestroy() { landedSubscription_ = {}; }

void EventJumpQteController::Start() {
    if (auto* m = menu.Get()) m->Show();
    if (auto* marks = marksController.Get()) marks->RespawnMarks();
    SpawnPlayer();
    // SpawnPlayer may have turned back to the menu, in which case no countdown may start.
    if (returning_) return;
    StartCoroutine(Countdown());
    if (auto* label = distanceText.Get()) hud::ShowText(*label, hud::kDistanceText, {"0.0"});
}

void EventJumpQteController::SpawnPlayer() {
    const int mapId = FbRemoteConfig::longestJumpDifficultiesConfig.map_id;
    const MapData* map = mapsData ? mapsData->GetMap(mapId) : nullptr;
    // The template, the map and the ramp lip are all required: without the lip there is no
    // distance to measure. The log names the first one missing, in that order.
    if (!playerTemplate || !map || !startJumpPos) {
        engine::Debug::LogError(std::string(kLog) +
                                (!playerTemplate ? "no bike template"
                                 : !map          ? "no event map " + std::to_string(mapId)
                                                 : "no ramp lip") +
                                "; back to the menu");
        GoBackToMenu();
        return;
    }
    engine::Prefab bike = *playerTemplate;
    bike.active = true;
    const engine::Vector3 spawn = map->GetSpawnPoint(0);
    engine::GameObject& spawned =
        engine::Instantiate(bike, spawn, engine::Quaternion::Euler(map->playerStartRotation));
    playerObject = engine::Handle<engine::GameObject>(&spawned);
    // The straight line from spawn to lip is the full run-up; the sample points and the distance
    // travelled are measured against it.
    maxDistanceToJump = engine::Vector3::Distance(spawn, startJumpPos->position());
    if (partsPresetSO) partsPresetSO->ApplyPreset();
    PlayerController* hub = spawned.GetComponentInChildren<PlayerController>(true);
    if (hub)
        if (auto* textures = hub->bikeTexturesSetter.Get()) textures->SetJumpEventTextures();
    const engine::Rigidbody* body = hub ? hub->GetPlayerRigidbody() : nullptr;
    // The heading at spawn, which RunUp restores to keep the bike straight. Without a rigidbody it
    // is taken from the spawned object.
    yRotationLock = (body ? body->rotation() : spawned.transform().rotation()).eulerAngles().y;
}

engine::Routine EventJumpQteController::Countdown() {
    if (auto* anim = cameraAnim.Get()) {
        anim->SetEnabled(true);
        anim->SetTrigger("jumpEventStart");
    }
    // Lets the intro clip finish, with a small margin, before the animator is switched off below.
    co_await engine::WaitForSeconds{ClipLength(eventStartCameraClip) + 0.1f};
    if (auto* anim = cameraAnim.Get()) anim->SetEnabled(false);
    if (EventTutorialPopup::canShowTutorial())
        if (auto* tutorial = tutorialMenu.Get()) {
            tutorial->Show();
            // The loop ends when the tutorial closes, and also when it is destroyed, because the
            // handle is tested before use.
            engine::Handle<MenuBase> shown = tutorialMenu;
            while (shown && shown->isActive()) co_await engine::NextFrame{};
        }
    // Ticks 4, 3, 2 and 1 come one real second apart, and another second passes after the last, so
    // the run-up opens five seconds after this loop begins.
    for (int tick = kCountdownFrom; tick >= 1; --tick) {
        co_await engine::WaitForSecondsRealtime{1.0f};
        NetworkClientActions::OnUpdateGameStartTimer().Raise(tick);
    }
    co_await engine::WaitForSecondsRealtime{1.0f};
    if (auto* slider = rideSweetSpotBar.Get()) slider->SetActive(true);
    countdownFinished = true;
}

// ---- the run-up

PlayerController* EventJumpQteController::Bike() const {
    engine::GameObject* bike = playerObject.Get();
    return bike ? bike->GetComponentInChildren<PlayerController>(true) : nullptr;
}

// Goes through the phases in order: after landing only the steering is zeroed, before the
// countdown ends the bike is left alone, and from then on it is unlocked and driven every frame.
// The speed label is refreshed in all of them while the screen is active.
void EventJumpQteController::Update() {
    const MenuBase* screen = menu.Get();
    if (!screen || !screen->isActive()) return;
    PlayerController* hub = PlayerController::Instance.Get();
    if (hub)
        if (auto* label = speedText.Get())
            hud::ShowText(*label, hud::kVelocityText, {hud::SpeedText(hub->PlayerSpeed)});
    PlayerInput* input = PlayerInput::instance.Get();
    if (!hub || !input) return;
    if (playerLanded) {
        input->Horizontal = 0.0f;
        return;
    }
    if (!countdownFinished) return;
    if (bicycle_code* physics = hub->bicycleCode.Get()) {
        physics->SetEnabled(true);
        physics->bikeUnlocked = true;
    }
    if (biker_logic_mecanim* rider = hub->bikeAnim.Get()) rider->bikeUnlocked = true;
    // Once the jump has begun, the heading lock and the speed samples stop, while the throttle
    // below stays on until landing.
    if (!jumpTriggered) RunUp(*hub);
    input->rearBrakeOn = false;
    input->Vertical = kAutoThrottle;
    input->Horizontal = 0.0f;
}

void EventJumpQteController::RunUp(PlayerController& hub) {
    engine::Rigidbody* body = hub.GetPlayerRigidbody();
    if (!body || !startJumpPos) return;
    const engine::Vector3 euler = body->rotation().eulerAngles();
    // Replaces only the yaw, so pitch and roll still follow the ground.
    body->MoveRotation(engine::Quaternion::Euler(euler.x, yRotationLock, euler.z));
    currentDistanceToJump = engine::Vector3::Distance(body->position(), startJumpPos->position());
    if (auto* slider = rideSweetSpotBar.Get())
        slider->SetCurrentValue(currentDistanceToJump, maxDistanceToJump);
    UpdateMaxSpeedMultiplier();
}

// Example: a 100 m run-up with 4 steps has sample points at 20, 40, 60 and 80 m. From a base of
// 0.6 each full sample adds 0.1, so samples of 1, 0.5, 1 and 1 sum to 3.5 and give a multiplier of
// 0.95 and a jumpQteValue of 0.875.
void EventJumpQteController::UpdateMaxSpeedMultiplier() {
    const int steps = jumpEventSO->GetQteSteps();
    if (!firstQteInitialized) {
        firstQteInitialized = true;
        // Without steps there is nothing to sample: the run-up keeps its base speed.
        distanceStep = steps >= 1 ? maxDistanceToJump / static_cast<float>(steps + 1) : 0.0f;
        jumpQteStep = steps >= 1 ? 1.0f / static_cast<float>(steps) : 0.0f;
        maxSpeedMultiplier = baseMaxSpeed_;
        WriteMaxSpeedMultiplier(maxSpeedMultiplier);
        jumpQteValue = 0.0f;
        sampleSum_ = 0.0f;
        maxSpeedAddStep = steps >= 1 ? (1.0f - maxSpeedMultiplier) / static_cast<float>(steps) : 0.0f;
    }
    if (steps < 1 || calculateSpeedStep > steps) return;
    const float travelled = maxDistanceToJump - currentDistanceToJump;
    // At most one sample is taken per call. If a long frame crosses two points, the second is
    // sampled on the next call.
    if (!(travelled > distanceStep * static_cast<float>(calculateSpeedStep))) return;
    SweetSpotBar* slider = rideSweetSpotBar.Get();
    // Without a bar the step still counts, with the lowest sample, so the run-up can finish.
    const float v = slider ? slider->GetValue() : SweetSpotBar::kMinSample;
    sampleSum_ += v;
    // Computed afresh from the sum instead of added to the previous value, and held between the
    // base and full speed.
    maxSpeedMultiplier = std::clamp(baseMaxSpeed_ + maxSpeedAddStep * sampleSum_, baseMaxSpeed_, 1.0f);
    WriteMaxSpeedMultiplier(maxSpeedMultiplier);
    jumpQteValue = std::clamp(jumpQteStep * sampleSum_, 0.0f, 1.0f);
    if (slider) slider->SetActiveText();
    ++calculateSpeedStep;
}

// ---- the jump

void EventJumpQteController::OnRampLip() {
    if (jumpTriggered || playerLanded) return;
    // A running landing bar means the bike is already past the lip, so another contact is ignored.
    if (const ClickQteBar* bar = landQte.Get(); bar && bar->canUpdate()) return;
    if (auto* slider = rideSweetSpotBar.Get()) slider->SetActive(false);
    FireCamera("qteHide");
    PlayerController* hub = Bike();
    biker_logic_mecanim* rider = hub ? hub->bikeAnim.Get() : nullptr;
    if (hub) {
        if (auto* air = hub->jumpController.Get())
            air->SetDistanceToGroundCurveIndex(distanceToGroundCurveId);
        if (auto* sound = hub->playerSoundController.Get()) sound->UseWindJumpCurve(true);
    }
    if (rider)
        rider->StartJump(true, kFallDetectDelay, false, jumpEventSO->GetQteJumpValue(jumpQteValue),
                         jumpEventSO->GetQteFrontTorque(jumpQteValue),
                         jumpEventSO->GetQteRearTorque(jumpQteValue));
    // Set even when there is no rider, so the run-up stops and a second contact cannot start
    // another jump.
    jumpTriggered = true;
    // StartJump can decline, and the rider's own flag tells whether it did. The attempt ends here
    // then, since no landing would follow.
    if (!rider || !rider->jumpTriggered) {
        EndWithoutLanding("the bike reached the lip too slow to jump");
        return;
    }
    StartCoroutine(LandingDeadline());
}

engine::Routine EventJumpQteController::LandingDeadline() {
    co_await engine::WaitForSeconds{maxTimeInAir};
    // The coroutine is not cancelled by a landing, so it has to check the flag when it wakes.
    if (!playerLanded) EndWithoutLanding("no landing within the time allowed in the air");
}

void EventJumpQteController::OnInAir() {
    // Accepts the call only between jump and landing, so a hop during the run-up does not open the
    // landing bar.
    if (!jumpTriggered || playerLanded) return;
    if (auto* bar = landQte.Get()) bar->SetActive(true);
}

// Only records that the tap happened; the bar itself has already rated it and applied any push.
void EventJumpQteController::OnJumpButtonClick() { landQteClicked = true; }

// ---- helpers

void EventJumpQteController::FireCamera(const char* trigger) {
    if (auto* anim = cameraAnim.Get()) {
        // The animator is left switched off between camera moves, so it has to be enabled before
        // the trigger is set.
        anim->SetEnabled(true);
        anim->SetTrigger(trigger);
    }
}

// A missing clip is logged and counts as 0 s, so the countdown goes on after its margin of 0.1 s
// instead of stopping the event.
float EventJumpQteController::ClipLength(const std::string& clip) const {
    if (auto found = engine::AnimationClip::Find(clip)) return found->length();
    engine::Debug::LogError(std::string(kLog) + "no animation clip \"" + clip + "\"; waiting 0 s");
    return 0.0f;
}

void EventJumpQteController::ShowDistance() {
    if (auto* label = distanceText.Get())
        hud::ShowText(*label, hud::kDistanceText, {engine::NumberFormat::Fixed(distance, 1)});
}
