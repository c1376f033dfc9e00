/*
 * Ties one bike's components together and keeps the values they share. IsControlling decides which
 * booster event the bike hears, whose statistics it uses and whether it is put back on the road
 * when it strays. Awake sets up the subscription and, for the controlled bike, the static
 * Instance; Update then refreshes the average pitch and the speed lost in turns. The queries
 * answer from these fields or from a component, with 0 or false when the component they need is
 * missing.
 */
#include "game/ride/bike/PlayerController.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/config/RideTuningAssets.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/PartType.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/content/Content.h"
#include "game/core/data/tables/GlobalVariables.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkIdentity.h"
#include "game/ride/bike/JumpRotationController.h"
#include "game/ride/bike/PlayerInput.h"
#include "game/ride/bike/TemplateCheck.h"
#include "game/ride/rider/biker_logic_mecanim.h"
#include "game/ride/track/BikePathController.h"
#include "game/ride/track/GameController.h"
#include "game/ride/materials/BikeTexturesSetter.h"

engine::Handle<PlayerController> PlayerController::Instance;
engine::Event<> PlayerController::StuntBackflip;
engine::Event<> PlayerController::SlideLeft;
engine::Event<> PlayerController::FastSlideLeft;
engine::Event<> PlayerController::SlideRight;
engine::Event<> PlayerController::FastSlideRight;

namespace {

// Holds only while crankset has the highest value in PartType; a type placed after it would get no
// slot in the list.
constexpr int kPartTypeCount = static_cast<int>(PartType::crankset) + 1;
constexpr float kDirtRayLength = 50.0f;

void ClearTrickEvents() {
    PlayerController::StuntBackflip.Clear();
    PlayerController::SlideLeft.Clear();
    PlayerController::FastSlideLeft.Clear();
    PlayerController::SlideRight.Clear();
    PlayerController::FastSlideRight.Clear();
}

const bool registered = engine::RegisterStaticReset([] {
    PlayerController::Instance.Reset();
    ClearTrickEvents();
});

// The equipped part of each part type, by the entries' own part type (the profile's list
// need not be in type order); a type without an entry rides the stock part.
std::vector<int> EquippedPartsByType() {
    std::vector<int> ids(kPartTypeCount, 0);
    const auto& profile = QEL::Firebase::Prefs::data;
    if (!profile) return ids;
    for (int type = 0; type < kPartTypeCount; ++type) {
        for (const auto& entry : profile->bikeParts) {
            if (entry.partType != static_cast<PartType>(type)) continue;
            ids[static_cast<std::size_t>(type)] = entry.CurrentEquipped();
            // The first entry of a type wins, and later duplicates are ignored.
            break;
        }
    }
    return ids;
}

}  // namespace

// The offset is added before the wrap at 180. A pitch of 10 gives 11.423; 350 gives 351.423, wraps
// to -8.577 and is kept; 357 wraps to -1.577 and reads as 0. Results past a right angle are held
// at 90 or -90.
float PitchSample(float eulerPitch) {
    float a = eulerPitch + 1.423f;
    if (a > 180.0f) {
        a -= 360.0f;
        if (a < -90.0f) return -90.0f;
        if (a < -5.0f) return a;
        return 0.0f;
    }
    return a < 90.0f ? a : 90.0f;
}

void PlayerController::Awake() {
    ride::TemplateCheck check(*this, "PlayerController");
    check.Require(input, "input");
    check.Require(playerRigidbody, "playerRigidbody");
    // After a failed check the bike has no booster subscription, and Instance is left as it was.
    if (!check.ok()) return;

    PlayerParameters::CalculatePlayerParameters();
    if (IsControlling()) {
        equippedPartIds = EquippedPartsByType();
        // The opponent's bike is given its parts by the duel.
        if (BikeTexturesSetter* look = bikeTexturesSetter.Get()) look->SetMaterials(equippedPartIds);
        // The lambda captures this, so the subscription is held in a member that OnDestroy resets.
        boosterSubscription_ =
            FbClientActions::OnUseBooster.Subscribe(*this, [this](const Booster* b) { OnBooster(b); });
        Instance = this;
        // The lookup reads Instance at the time of the call and captures nothing, so it follows a
        // later change or reset of the handle.
        PlayerControllerInterface::SetControlledLookup(
            []() -> const PlayerControllerInterface* { return PlayerController::Instance.Get(); });
    } else {
        boosterSubscription_ =
            FbClientActions::OnBotUseBooster.Subscribe(*this, [this](const Booster* b) { OnBooster(b); });
    }
    // A single ride's rider is released from the start; a duel's when the race runs.
    if (!NetworkClient::IsOnlineGame)
        if (biker_logic_mecanim* rider = bikeAnim.Get()) rider->bikeUnlocked = true;
}

// Keeps its own copy of the booster, so the sender's pointer matters only during the call. Null
// ends the booster in use.
void PlayerController::OnBooster(const Booster* booster) {
    if (booster)
        currentBooster = *booster;
    else
        currentBooster.reset();
}

void PlayerController::Update() {
    // Comes before the returns below, so the average keeps following the body while a duel waits
    // for its start or after the ride is over.
    CalculateAngle();
    // A duel's bike rides only while the race runs and its own ride is not over.
    if (NetworkClient::IsOnlineGame) {
        if (GameController::gameState != GameState::GameStarted || IsRideFinished()) return;
        // Set again on each frame of the running race; the first one releases the rider that Awake
        // left alone in a duel.
        if (biker_logic_mecanim* rider = bikeAnim.Get()) rider->bikeUnlocked = true;
    }
    PlayerInput* in = input.Get();
    if (in && !in->reverse) {
        // NaN or infinity counts as no steering, because it would otherwise carry over into the
        // speed loss.
        float h = std::isfinite(in->Horizontal) ? in->Horizontal : 0.0f;
        if (h == 0.0f) {
            speedLossOnTurn = 0.0f;
        } else {
            const auto& stats = *PlayerParameters::GetConfig(IsControlling());
            // The loss grows with steering and with the share of top speed. Half steering at 20 of
            // 40 km/h with a setting of 10 gives 0.5 * (10 * 20 / 40) = 2.5. The absolute value
            // makes left and right cost the same.
            speedLossOnTurn = std::fabs(h) * (stats.speedLossOnTurn * PlayerSpeed / stats.GetMaxSpeed(*this));
        }
    }
    // The player's bike, gone too far from the road (and not onto dirt), is put back on it.
    if (!IsControlling()) return;
    BikePathController* path = bikePathController.Get();
    GameController* track = GameController::Instance();
    PlayerController* own = Instance.Get();
    if (!path || !track || !own) return;
    // The distance is tested first, so the dirt ray is cast here only for a bike already beyond
    // the limit.
    if (path->GetDistance() > Content::globalVariables()->outOfBoundsResetDist && !IsAboveDirtRoad())
        track->RestartPlayer(*own);
}

void PlayerController::OnDestroy() {
    boosterSubscription_.Reset();
    // The trick events are shared by all bikes, so the opponent's bike must leave them alone when
    // it goes.
    if (IsControlling()) ClearTrickEvents();
}

void PlayerController::CalculateAngle() {
    engine::Rigidbody* body = playerRigidbody.Get();
    if (!body) return;
    angles.push_back(PitchSample(body->rotation().eulerAngles().x));
    int count = PlayerParameters::GetGlobalConfig()->angleCalculationsCount;
    // With a count of 3 and samples 10, 20, 30, a new 40 pushes out the 10 and the average becomes
    // 30. The signed cast keeps a negative count from being compared as a huge unsigned number.
    if (static_cast<long>(angles.size()) > count) angles.pop_front();
    float sum = 0.0f;
    for (float a : angles) sum += a;
    // A count of 0 or less removes the sample just added, so the list can be empty here and the
    // division must be skipped.
    averageAngle = angles.empty() ? 0.0f : sum / static_cast<float>(angles.size());
}

engine::Rigidbody* PlayerController::GetPlayerRigidbody() const { return playerRigidbody.Get(); }
engine::Transform* PlayerController::GetRearWheelGroundPos() const { return rearWheelGroundPos.Get(); }
engine::Transform* PlayerController::GetFrontWheelGroundPos() const { return frontWheelGroundPos.Get(); }

// Outside an online game a bike needs no identity to be the player's. Online, a missing identity
// means it is not controlled.
bool PlayerController::IsControlling() const {
    if (!NetworkClient::IsOnlineGame) return true;
    const NetworkIdentity* identity = networkIdentity.Get();
    return identity && identity->isControlling;
}

float PlayerController::GetBoosterBonus(BoosterEffectType type) const {
    if (!currentBooster) return 0.0f;
    const auto& config = FbRemoteConfig::boostersConfig;
    if (!config) return 0.0f;
    // Every effect level of the type is tried against every bonus list of the type, until a
    // level finds its place in a list.
    for (const auto& level : currentBooster->effects) {
        if (level.effectEnum() != type) continue;
        for (const auto& entry : config->boosterEffects) {
            if (entry.effectEnum() != type) continue;
            // The level is a zero-based index: with bonuses 5, 10, 15, level 2 gives 15. Level 3
            // or a negative one fits no place in that list, and the search goes on.
            if (level.level >= 0 && static_cast<std::size_t>(level.level) < entry.bonuses.size())
                return entry.bonuses[static_cast<std::size_t>(level.level)];
        }
    }
    return 0.0f;
}

bool PlayerController::IsAboveDirtRoad() const {
    isAboveDirtRoad = false;
    // Cleared before the body is tested, so a bike without a body does not keep the hits of an
    // earlier call.
    groundHits.clear();
    const engine::Rigidbody* body = playerRigidbody.Get();
    if (!body) return false;
    ++counters.queries;
    groundHits = engine::Physics::RaycastAll(body->position(), engine::Vector3::down(), kDirtRayLength,
                                             bikePathLayerMask);
    for (const auto& hit : groundHits) {
        if (hit.collider && hit.collider->gameObject().CompareTag("Dirt")) {
            isAboveDirtRoad = true;
            break;
        }
    }
    return isAboveDirtRoad;
}

float PlayerController::GetRoadDistance() const {
    // Every maximum-speed reading asks this once.
    ++counters.maxSpeedReads;
    BikePathController* path = bikePathController.Get();
    return path ? path->GetDistance() : 0.0f;
}

// Passes on the result of the latest ground test and casts nothing itself. Without a jump
// controller the bike reads as off the ground, yet with 0 seconds in the air.
bool PlayerController::isOnGround() const {
    const JumpRotationController* jump = jumpController.Get();
    return jump && jump->isOnGround;
}

float PlayerController::timeInAir() const {
    const JumpRotationController* jump = jumpController.Get();
    return jump ? jump->timeInAir : 0.0f;
}

engine::Vector3 PlayerController::Position() const { return transform().position(); }

// Without an input component the brake reads as released.
bool PlayerController::rearBrakeOn() const {
    const PlayerInput* in = input.Get();
    return in && in->rearBrakeOn;
}
