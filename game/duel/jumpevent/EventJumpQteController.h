#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/ui/ListenerList.h"
#include "game/core/config/JumpAssets.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/data/BackendRecords.h"
#include "game/core/remote/RemoteConfigRecords.h"
#include "game/services/localization/LocalizedLabels.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine
class CameraController;
class ClickQteBar;
class FxPlayerList;
class JumpEventRewardsMarks;
class MenuBase;
class PlayerController;
class SweetSpotBar;

// The longest-jump event's ride, the one controller of the event scene: the intro, the
// countdown, a run-up with automatic throttle during which the sweet-spot slider is sampled
// to raise the bike's top speed and the jump's strength, the jump at the ramp's lip, the
// tap bar in the air, and the landing: its distance from the lip, the personal best, the
// farthest crate still to win, the crate reveal and the way back to the event menu.
//
// Every attempt ends: a bike too slow to jump at the lip, or one that has not landed
// `maxTimeInAir` seconds after the jump, ends as a crash (distance 0, no best, no call).
class EventJumpQteController : public engine::Behaviour {
public:
    // This attempt was a free one (set by the event menu; analytics only).
    static inline bool freeJumpUsed = false;

    // ---- set in the scene
    std::shared_ptr<JumpEventSO> jumpEventSO;
    std::shared_ptr<PartsPresetSO> partsPresetSO;
    std::shared_ptr<RideQteConfigsSO> qteConfigs;
    std::shared_ptr<MapDataSO> mapsData;
    // The ride's screen; the per-frame work runs only while it shows.
    engine::Handle<MenuBase> menu;
    engine::Handle<JumpEventRewardsMarks> marksController;
    // Triggers "jumpEventStart", "qteHide", "playerLanded".
    engine::Handle<engine::Animator> cameraAnim;
    engine::Handle<SweetSpotBar> rideSweetSpotBar;
    engine::Handle<ClickQteBar> landQte;
    engine::Handle<CameraController> cameraController;
    engine::Handle<MenuBase> tutorialMenu;
    // Animation clips by name; only their lengths are used, as waits (a missing clip logs
    // an error and waits 0 s).
    std::string boxCollectedAnimation;
    std::string playerLandedAnimClip;
    std::string eventStartCameraClip;
    engine::Handle<QEL::Localization::TMProLocalizedLabel> speedText;
    engine::Handle<QEL::Localization::TMProLocalizedLabel> distanceText;
    // The bike with its rider.
    std::optional<engine::Prefab> playerTemplate;
    engine::Handle<engine::GameObject> eventFailVignette;
    // The ramp's lip: every distance is measured from it.
    engine::Handle<engine::Transform> startJumpPos;
    engine::Handle<engine::Transform> cameraLandPosTarget;
    engine::Handle<FxPlayerList> soundCrowdCheer;
    engine::Handle<FxPlayerList> soundCrowdBoo;
    int distanceToGroundCurveId = 0;
    // Raised first thing at the landing.
    engine::ListenerList<> OnPlayerLanded;
    float wonBoxAnimDelay = 1.0f;
    float landQteDisableDelay = 1.5f;
    // Game seconds after the jump within which the bike must have landed.
    float maxTimeInAir = 15.0f;
    // Developers' widgets, removed at creation.
    std::vector<engine::Handle<engine::GameObject>> debugWidgets;

    // ---- run state
    engine::Handle<engine::GameObject> playerObject;
    float maxDistanceToJump = 0.0f;
    float currentDistanceToJump = 0.0f;
    float yRotationLock = 0.0f;
    bool firstQteInitialized = false;
    int calculateSpeedStep = 1;
    float distanceStep = 0.0f;
    float maxSpeedMultiplier = 0.0f;
    float maxSpeedAddStep = 0.0f;
    float jumpQteValue = 0.0f;
    float jumpQteStep = 0.0f;
    bool countdownFinished = false;
    bool jumpTriggered = false;
    bool landQteClicked = false;
    bool playerLanded = false;
    float distance = 0.0f;
    int lootboxId = -1;

    // The stored best distance of a difficulty, 0 when none.
    static float GetPersonalBest(int difficultyId);
    // Keeps the larger of the stored best and `distance` (a distance that is not a finite
    // number is never stored).
    static void SetPersonalBest(float distance, int difficultyId);
    // The crate a landing `distance` wins: the last of the difficulty's crates still to win
    // whose threshold it passes strictly, -1 for none. `firstIndex` is the global index of
    // the difficulty's first crate.
    static int ChooseCrate(float distance, const LongestJumpDifficulty& difficulty, int firstIndex);
    // The number of crates of all difficulties before `difficultyId`.
    static int CratesBefore(int difficultyId);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Entry points wired by the scene: the bike reached the ramp's lip; the bike is in the
    // air and coming down (shows the tap bar).
    void OnRampLip();
    void OnInAir();
    void OnJumpButtonClick();
    // The rider's landing: the bike, its body's position at touchdown, the time in the air.
    void PlayerLanded(PlayerController& player, engine::Vector3 playerPosition, float timeInAir);
    void UpdateMaxSpeedMultiplier();
    void CheckIfWonAnyBox(float landedDistance, engine::Vector3 touchdown);
    void OnGetRewardSuccess(const EventRewardReturnData& data);
    void OnGetRewardFail(const std::string& message);
    void GoBackToMenu();
    void DebugWin() {}
    void DebugPause() {}

private:
    engine::Routine Countdown();
    engine::Routine RewardRoutine(LootboxReward reward);
    engine::Routine HideLandQteLater();
    engine::Routine LandingDeadline();
    engine::Routine BackToMenuAfter(float seconds);
    static engine::Routine OpenEventMenuWhenReady();
    void SpawnPlayer();
    void RunUp(PlayerController& hub);
    // The crash: distance 0, the fail vignette, the ragdoll; no best.
    void Crash();
    // An attempt that cannot end in a landing: a crash and back to the menu.
    void EndWithoutLanding(const std::string& why);
    void ShowDistance();
    void SpawnLandingParticles(engine::Vector3 at, int place);
    void FireCamera(const char* trigger);
    PlayerController* Bike() const;
    float ClipLength(const std::string& clip) const;

    // Samples taken so far, summed: the multiplier and the jump value follow from the sum,
    // so that n perfect samples give exactly 1.
    float sampleSum_ = 0.0f;
    float baseMaxSpeed_ = 0.5f;
    bool returning_ = false;
    engine::Subscription landedSubscription_;
};
