// The landing half of the jump event's ride: the distance, the personal best, the crate,
// the reward and the way back to the event menu.
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabPose.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/backend/FbFunctions.h"
#include "game/backend/loader/Loader.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/data/Prefs.h"
#include "game/core/util/CoroutineManager.h"
#include "game/duel/jumpevent/ClickQteBar.h"
#include "game/duel/jumpevent/EventJumpQteController.h"
#include "game/duel/jumpevent/EventLongestJumpController.h"
#include "game/duel/jumpevent/JumpEventRewardsMarks.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/UiManager.h"
#include "game/menus/lootbox/OpenLootboxController.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/camera/CameraController.h"
#include "game/ride/rider/biker_logic_mecanim.h"
#include "game/services/analytics/AnalyticsManager.h"
#include "game/services/analytics/Events.h"
#include "game/services/sound/FxPlayerList.h"

using QEL::Firebase::Prefs;
using QEL::Firebase::Core::FbFunctions;

namespace {

constexpr const char* kLog = "[EventJumpQteController] ";
constexpr const char* kNoReward = "user didnt win any reward";

void LogToAll(const std::string& name) { AnalyticsManager::LogEvent(name, LogTo::All); }

}  // namespace

void EventJumpQteController::PlayerLanded(PlayerController& player, engine::Vector3 playerPosition,
                                          float /*timeInAir*/) {
    // Only the own bike's landing after the lip counts, and only once.
    if (!jumpTriggered || playerLanded || &player != Bike()) return;
    OnPlayerLanded.Invoke();
    // The distance is a straight line in three dimensions, so a drop counts as well: a touchdown
    // 30 along and 40 below the lip measures 50. Without a lip transform the value is NaN, which
    // fails the finite test below and leads to the crash branch.
    const float landed =
        startJumpPos ? engine::Vector3::Distance(startJumpPos->position(), playerPosition) : std::nanf("");
    if (landQteClicked && std::isfinite(landed)) {
        if (auto* cheer = soundCrowdCheer.Get()) cheer->PlayFx();
        distance = landed;
        SetPersonalBest(distance, EventLongestJumpController::currentDifficultyId);
        if (auto* marks = marksController.Get()) marks->ShowLandLine(distance);
    } else {
        // An attempt without a click on the tap bar is an ordinary crash and logs no warning; this
        // one is for a click whose distance came out non-finite.
        if (landQteClicked)
            engine::Debug::LogWarning(std::string(kLog) + "a touchdown that is no place; a crash");
        Crash();
    }
    StartCoroutine(HideLandQteLater());
    PlayerParameters::GetConfig(true)->MultiplyBrakesPower();
    ShowDistance();
    // From here on a further touchdown or a call of EndWithoutLanding returns at once, so one
    // attempt gives one result.
    playerLanded = true;
    // After a crash the distance passed on is 0. When the lip is missing or the touchdown is not
    // finite, the bike's own position places the landing particles instead.
    CheckIfWonAnyBox(distance, std::isfinite(landed) ? playerPosition : player.transform().position());
}

// Shared by PlayerLanded and EndWithoutLanding. Setting playerLanded, showing the distance and
// starting the way back are left to those callers, which call ShowDistance after this so that it
// works from the zeroed distance.
void EventJumpQteController::Crash() {
    LogToAll(freeJumpUsed ? "longest_jump_free_crash" : "longest_jump_paid_crash");
    if (auto* boo = soundCrowdBoo.Get()) boo->PlayFx();
    distance = 0.0f;
    if (auto* vignette = eventFailVignette.Get()) vignette->SetActive(true);
    if (PlayerController* hub = Bike())
        if (auto* rider = hub->bikeAnim.Get()) rider->CreateRagDoll();
}

// Stands in for both PlayerLanded and CheckIfWonAnyBox: no landing event is raised, no crate is
// chosen and the backend is not called. OnGetRewardFail is called directly, because it is what
// starts the way back to the menu.
void EventJumpQteController::EndWithoutLanding(const std::string& why) {
    if (playerLanded) return;
    engine::Debug::LogWarning(std::string(kLog) + why + ": the attempt ends as a crash");
    Crash();
    // Set before the wait for the menu begins, so a touchdown that comes during that wait is
    // ignored by PlayerLanded.
    playerLanded = true;
    lootboxId = -1;
    StartCoroutine(HideLandQteLater());
    ShowDistance();
    OnGetRewardFail(why);
}

// Waits in real seconds, so a changed time scale does not stretch the delay. The bar is looked up
// after the wait, since it may have gone in the meantime.
engine::Routine EventJumpQteController::HideLandQteLater() {
    co_await engine::WaitForSecondsRealtime{landQteDisableDelay};
    if (auto* bar = landQte.Get()) bar->SetActive(false);
}

// Chooses the crate, poses the landing camera's target and starts one of two endings. Without a
// crate OnGetRewardFail runs at once; with one, the backend's reply decides between
// OnGetRewardSuccess and OnGetRewardFail.
void EventJumpQteController::CheckIfWonAnyBox(float landedDistance, engine::Vector3 touchdown) {
    const LongestJumpDifficulty& difficulty = EventLongestJumpController::currentDifficulty;
    const int difficultyId = EventLongestJumpController::currentDifficultyId;
    LogToAll("longest_jump_finish_" + difficulty.difficulty);
    // Crate ids are global across the difficulties. If the earlier difficulties hold 5 crates,
    // this one starts at index 5 and its second crate is 6.
    lootboxId = ChooseCrate(landedDistance, difficulty, CratesBefore(difficultyId));
    PlayerController* hub = Bike();
    const engine::Transform* lookAt = hub ? hub->cameraLookAt.Get() : nullptr;
    engine::Transform* target = cameraLandPosTarget.Get();
    if (lootboxId < 0) {
        if (target && lookAt) target->SetPositionAndRotation(lookAt->position(), lookAt->rotation());
        SpawnLandingParticles(touchdown, -1);
        OnGetRewardFail(kNoReward);
    } else {
        const JumpEventRewardsMarks* marks = marksController.Get();
        const engine::Transform* mark = marks ? marks->GetMarkTransform(lootboxId) : nullptr;
        // The crate's mark gives the position and the bike's look-at point the rotation. The
        // condition ensures that the look-at point exists whenever the mark does not; with a mark
        // alone, the target keeps its present rotation.
        if (target && (mark || lookAt))
            target->SetPositionAndRotation(mark ? mark->position() : lookAt->position(),
                                           lookAt ? lookAt->rotation() : target->rotation());
        // The reply can arrive after this controller is gone, so the callbacks hold a handle
        // instead of a bare pointer and drop the reply when it no longer resolves.
        engine::Handle<EventJumpQteController> self(this);
        FbFunctions::PlayerLandedInJumpEvent(
            landedDistance, difficultyId,
            [self](const EventRewardReturnData& data) {
                if (auto* c = self.Get()) c->OnGetRewardSuccess(data);
            },
            [self](const std::string& message) {
                if (auto* c = self.Get()) c->OnGetRewardFail(message);
            });
        SpawnLandingParticles(touchdown, lootboxId);
    }
    if (auto* camera = cameraController.Get()) camera->SetTarget(target);
    FireCamera("playerLanded");
}

// The place is the global crate index, or -1 for a landing that wins nothing. An empty particle
// name means no effect and is not an error, while a name that finds no prefab is logged.
void EventJumpQteController::SpawnLandingParticles(engine::Vector3 at, int place) {
    jumpEventSO->SetLandingParticleColor(place);
    const std::string& name = jumpEventSO->GetLandParticle();
    if (name.empty()) return;
    if (const engine::Prefab* particles = engine::FindPrefabResource(name))
        engine::Instantiate(*particles, at, engine::Quaternion::identity());
    else
        engine::Debug::LogError(std::string(kLog) + "no landing particles \"" + name + "\"");
}

// A reply without a profile takes the no-reward path, so the stored profile is not overwritten
// with null and the player still gets back to the menu.
void EventJumpQteController::OnGetRewardSuccess(const EventRewardReturnData& data) {
    if (!data.userData) {
        OnGetRewardFail("the reward reply holds no profile");
        return;
    }
    // The main menu is rebuilt from the new profile on the way back; nothing listens now.
    Prefs::data = data.userData;
    StartCoroutine(RewardRoutine(data.reward));
}

// The reward is taken by value because the routine outlives the callback whose reference delivered
// it.
engine::Routine EventJumpQteController::RewardRoutine(LootboxReward reward) {
    if (auto* marks = marksController.Get()) marks->TriggerMarkCrateAnimation(lootboxId, wonBoxAnimDelay);
    // With a delay of 1 s and a clip of 2.5 s, the reveal opens 3.5 s after the routine starts.
    co_await engine::WaitForSecondsRealtime{wonBoxAnimDelay + ClipLength(boxCollectedAnimation)};
    engine::Handle<EventJumpQteController> self(this);
    auto back = [self] {
        if (auto* c = self.Get()) c->GoBackToMenu();
    };
    if (OpenLootboxController* reveal = OpenLootboxController::instance()) {
        reveal->Show(reward, back, false);
    } else {
        engine::Debug::LogError(std::string(kLog) + "no crate reveal; back to the menu");
        back();
    }
    // The logged league counts from 1: a maxChampionship of 0 gives 1, and so does a missing
    // profile.
    const int league = Prefs::data ? Prefs::data->maxChampionship + 1 : 1;
    LogToAll(std::string(freeJumpUsed ? "longest_jump_free_reward_" : "longest_jump_paid_reward_") +
             std::to_string(league));
    if (auto* bike = playerObject.Get()) engine::Destroy(bike);
    if (auto* m = menu.Get()) m->Hide();
}

// Also the normal ending of a landing that passed no crate threshold, not just of a failed
// request, hence the plain log level.
void EventJumpQteController::OnGetRewardFail(const std::string& message) {
    engine::Debug::Log(std::string(kLog) + "no reward: " + message);
    StartCoroutine(BackToMenuAfter(ClipLength(playerLandedAnimClip)));
}

// Unlike the other two waits in the landing code, this one runs in game time and follows the time
// scale.
engine::Routine EventJumpQteController::BackToMenuAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    GoBackToMenu();
}

void EventJumpQteController::GoBackToMenu() {
    // The reveal's callback and BackToMenuAfter both end here; the flag keeps a second call from
    // loading the menu again.
    if (returning_) return;
    returning_ = true;
    if (auto* bike = playerObject.Get()) engine::Destroy(bike);
    if (auto* m = menu.Get()) m->Hide();
    // The follow-up routine is started on CoroutineManager because loading in Single mode removes
    // this scene, and a routine owned by this controller would end with it.
    Loader::LoadLevel(
        "MainMenu", [] { CoroutineManager::Instance().StartCoroutine(OpenEventMenuWhenReady()); },
        engine::LoadSceneMode::Single, true, 1.0f);
}

engine::Routine EventJumpQteController::OpenEventMenuWhenReady() {
    // OpenLongestJumpEventMenu does nothing while there is no UiManager, so calling it before the
    // new scene has one would lose the request.
    co_await engine::WaitUntil{[] { return UiManager::instance() != nullptr; }};
    UiManager::OpenLongestJumpEventMenu();
}
