/*
 * Mixes the controlled bike's ride sounds each frame, taking volumes and pitches from the audio
 * config's curves. Start decides once whether this component sounds; if it does not, Update
 * returns at once and no landing is listened for. Update handles the skids before the chain,
 * because the chain falls silent on the ground while the brake sound is shown. The landing sound
 * is driven by the rider's static landing event instead of the frame step. The helpers skip a
 * missing player, so its absence costs only its own sound.
 */
#include "game/ride/sound/PlayerSoundController.h"

#include <cmath>
#include <string>

#include "engine/audio/EngineSoundKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/WheelCollider.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/config/RideTuningAssets.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/TemplateCheck.h"
#include "game/ride/bike/bicycle_code.h"
#include "game/ride/rider/biker_logic_mecanim.h"
#include "game/services/sound/FxPlayerList.h"
#include "game/services/sound/SoundManager.h"

namespace {

// CheckTemplate pairs these names with Players() by index, so both lists must keep the same order
// and length.
constexpr const char* kPlayerNames[] = {"brakeSound", "dirtSound",     "grassSound",      "woodSound",
                                        "enviroWind", "ambientWind",   "ambientBirds",    "ambientCrowd",
                                        "bikeChain",  "bikeCollision", "bikeLandedSound", "pedalingSound"};

// A volume that is not finite becomes silence.
void Volume(const engine::Handle<FxPlayerList>& player, float volume) {
    if (FxPlayerList* p = player.Get()) p->SetVolumeMultiplier(std::isfinite(volume) ? volume : 0.0f);
}

// Unlike a volume, a pitch that is not finite is dropped, and the player keeps its last one.
void Pitch(const engine::Handle<FxPlayerList>& player, float pitch) {
    if (FxPlayerList* p = player.Get(); p && std::isfinite(pitch)) p->SetPitch(pitch);
}

// Reads the object's own switch, whatever its parents' state; a missing player counts as not
// shown.
bool Shown(const engine::Handle<FxPlayerList>& player) {
    const FxPlayerList* p = player.Get();
    return p && p->gameObject().activeSelf();
}

void Show(const engine::Handle<FxPlayerList>& player, bool shown) {
    if (FxPlayerList* p = player.Get()) p->gameObject().SetActive(shown);
}

}  // namespace

// Returns pointers to the handles themselves, in the order of kPlayerNames. A new player needs an
// entry in both lists and a higher kPlayers.
std::array<engine::Handle<FxPlayerList>*, PlayerSoundController::kPlayers> PlayerSoundController::Players() {
    return {&brakeSound,   &dirtSound,    &grassSound, &woodSound,     &enviroWind,      &ambientWind,
            &ambientBirds, &ambientCrowd, &bikeChain,  &bikeCollision, &bikeLandedSound, &pedalingSound};
}

// Missing sound players and clips are set-up errors, told once at start; the mix skips them.
void PlayerSoundController::CheckTemplate() {
    const std::string where = "[PlayerSoundController] '" + gameObject().name() + "': ";
    auto players = Players();
    for (std::size_t i = 0; i < players.size(); ++i) {
        const FxPlayerList* p = players[i]->Get();
        // An empty clip name is accepted without a message; only a name that finds no clip is
        // reported.
        if (!p) {
            engine::Debug::LogError(where + "no sound player '" + kPlayerNames[i] + "'; it stays silent");
        } else if (!p->clipNameToPlay.empty() && !p->GetClip(p->clipNameToPlay).clip) {
            engine::Debug::LogError(where + "the sound player '" + kPlayerNames[i] + "' has no clip '" +
                                    p->clipNameToPlay + "'; it stays silent");
        }
    }
    if (!engineSound) engine::Debug::LogError(where + "no engine-sound kit; the chain's rpm is not fed");
}

void PlayerSoundController::Start() {
    ride::TemplateCheck check(*this, "PlayerSoundController");
    check.Require(player, "player");
    check.Require(bicycleCode, "bicycleCode");
    check.Require(soundsParent, "soundsParent");
    check.Require(audioConfigSO, "audioConfigSO");
    const bool ok = check.ok();
    // The order matters: player is dereferenced only after the check has found it. A failed check
    // therefore also leaves the component silent.
    sounding_ = ok && player->IsControlling();
    // Runs before the early return, so that a bike that must not sound has its sound object
    // switched off too.
    if (engine::GameObject* sounds = soundsParent.Get()) sounds->SetActive(sounding_);
    if (!sounding_) return;
    CheckTemplate();
    // The four background loops play from the start at volume 0; Update then only moves their
    // volumes, so none of them bursts in at full level.
    for (auto* loop : {&enviroWind, &ambientWind, &ambientBirds, &ambientCrowd}) {
        if (FxPlayerList* p = loop->Get()) {
            p->SetVolumeMultiplier(0.0f);
            p->PlayLooped();
        }
    }
    // The event reports every bike's landing, so OnLanded has to filter. The subscription is kept
    // in landed_ so that it can be ended with this component.
    landed_ = biker_logic_mecanim::OnPlayerLanded.Subscribe(
        *this, [this](PlayerController& bike, engine::Vector3 at, float t) { OnLanded(bike, at, t); });
}

// The callback captures this, so it must leave the static event before the object is gone.
void PlayerSoundController::OnDestroy() { landed_.Reset(); }

// Each flag holds a skid's state between frames, so that the brake sound's object is switched only
// when a skid begins or ends. A rear stiffness of 0.3 at 20 km/h starts one; a return to 0.5, or a
// speed of 1 km/h or less, ends it.
void PlayerSoundController::Skids(float speed) {
    const bicycle_code& bike = *bicycleCode;
    if (const engine::WheelCollider* rear = bike.coll_rearWheel.Get()) {
        const float stiffness = rear->sidewaysFriction().stiffness;
        if (!isSkidingRear && stiffness < kRearSkidStiffness && speed > kSkidSpeed) {
            Show(brakeSound, true);
            isSkidingRear = true;
        } else if (isSkidingRear && (stiffness >= kRearSkidStiffness || speed <= kSkidSpeed)) {
            Show(brakeSound, false);
            isSkidingRear = false;
        }
    }
    // The front wheel changes only its flag; showing brakeSound depends on the rear wheel alone.
    if (const engine::WheelCollider* front = bike.coll_frontWheel.Get()) {
        const float power = PlayerParameters::GetGlobalConfig()->GetBrakePower(speed, *player);
        const float torque = front->brakeTorque();
        if (!isSkidingFront && torque >= power - kFrontSkidMargin && speed > kSkidSpeed)
            isSkidingFront = true;
        else if (isSkidingFront && (torque < power || speed <= kSkidSpeed))
            isSkidingFront = false;
    }
}

void PlayerSoundController::Chain(float speed, bool onGround) {
    const AudioConfigSO& audio = *audioConfigSO;
    const PlayerController& hub = *player;
    engine::EngineSoundKit* kit = engineSound.Get();
    // Set every frame, before the crash test, so that a change of the effects volume reaches the
    // kit at once.
    if (kit) kit->SetMasterVolume(SoundManager::fxVolume() * kChainVolume);
    // A crash stops the chain whatever the speed: the kit gets zeros, and the return keeps the
    // curves below from raising the volume again.
    if (bicycleCode->crashed) {
        if (kit) {
            kit->SetCurrentRpm(0.0f);
            kit->SetCurrentSpeed(0.0f);
        }
        Volume(bikeChain, 0.0f);
        return;
    }
    const bool pedalling = hub.bikeAnim && hub.bikeAnim->IsPedaling();
    const float base = PlayerParameters::GetConfig(hub.IsControlling())->GetBaseMaxSpeed();
    // The share of the base top speed sets the rpm: 30 of 40 km/h gives 0.75 of the limit. A base
    // of 0 gives 0 instead of a division by zero.
    const float share = base > 0.0f ? speed / base : 0.0f;
    if (kit) {
        kit->SetGasPedal(pedalling);
        // In the air the wheel turns without load, so pedalling there takes the rpm straight to
        // the limit, whatever the bike's speed.
        const bool flatOut = !onGround && pedalling;
        kit->SetCurrentRpm(flatOut ? kit->rpmLimit() : kit->rpmLimit() * share);
        kit->SetCurrentSpeed(speed);
    }
    if (onGround) {
        // The brake sound hides the chain on the ground only; in the air the chain keeps its own
        // curve.
        Volume(bikeChain, Shown(brakeSound) ? 0.0f : audio.GetBikeChainVolume(hub));
        Pitch(bikeChain, audio.GetBikeChainPitch(hub));
    } else {
        Volume(bikeChain, audio.GetBikeChainVolumeInAir(hub));
        Pitch(bikeChain, audio.GetBikeChainPitchInAir(hub));
    }
}

void PlayerSoundController::Update() {
    if (!sounding_) return;
    const AudioConfigSO& audio = *audioConfigSO;
    const PlayerController& hub = *player;
    // Only Skids and Chain get this cleaned speed. The curves read the hub themselves, and Volume
    // and Pitch catch a result that is not finite.
    const float speed = std::isfinite(hub.PlayerSpeed) ? hub.PlayerSpeed : 0.0f;
    const bool onGround = hub.isOnGround();

    Volume(brakeSound, audio.GetBrakevolume(hub));
    Skids(speed);

    // A single ride has no duel record: the hub says whether the ride is finished.
    rideVolume = hub.IsRideFinished() ? 0.0f : 1.0f;
    // rideVolume scales just the three surfaces, so they stop when the ride is finished while wind
    // and ambience play on.
    Volume(dirtSound, rideVolume * audio.GetDirtSoundVolume(hub));
    Pitch(dirtSound, audio.GetDirtSoundPitch(hub));
    Volume(grassSound, rideVolume * audio.GetGrassSoundVolume(hub));
    Pitch(grassSound, audio.GetGrassSoundPitch(hub));
    Volume(woodSound, rideVolume * audio.GetWoodSoundVolume(hub));
    Pitch(woodSound, audio.GetWoodSoundPitch(hub));

    // The jump curve needs both the flag and a bike off the ground; OnLanded clears the flag, so
    // each jump has to ask for it again.
    Volume(enviroWind, !onGround && useWindJumpCurve ? audio.GetEnviroWindInAirVolume(hub)
                                                     : audio.GetEnviroWindVolume(hub));
    Volume(ambientWind, onGround ? audio.GetAmbientVolume(hub) : audio.GetAmbientInAirVolume(hub));
    Volume(ambientBirds, onGround ? audio.GetAmbientBirdsVolume(hub) : audio.GetAmbientBirdsInAirVolume(hub));
    Volume(ambientCrowd, onGround ? audio.GetAmbientCrowdVolume(hub) : audio.GetAmbientCrowdInAirVolume(hub));

    Chain(speed, onGround);

    // The volume is left alone while a collision plays, so a hit keeps the level it began with.
    if (const FxPlayerList* collision = bikeCollision.Get(); collision && !collision->isPlaying)
        Volume(bikeCollision, audio.GetCollisionSoundvolume(hub));

    // Pedalling is gated by volume: the multiplier is 0 or 1, and the player itself is neither
    // started nor stopped here.
    pedalingVolumeMult = hub.bikeAnim && hub.bikeAnim->IsPedaling() ? 1.0f : 0.0f;
    Volume(pedalingSound, pedalingVolumeMult * audio.GetPedalingVolume(hub));
}

void PlayerSoundController::OnLanded(PlayerController& bike, engine::Vector3, float timeInAir) {
    if (&bike != player.Get() || !bike.IsControlling()) return;
    // Cleared before the test for the landing player, so that a missing one cannot leave the jump
    // wind on.
    useWindJumpCurve = false;
    if (!bikeLandedSound) return;
    // The volume comes first so that this landing, not the last one, sets how loud the clip
    // starts.
    Volume(bikeLandedSound, audioConfigSO->GetLandSoundvolume(timeInAir));
    bikeLandedSound->PlayFx();
}
