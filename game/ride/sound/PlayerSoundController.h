#pragma once

#include <array>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class EngineSoundKit;
class GameObject;
}  // namespace engine

class FxPlayerList;
class PlayerController;
class bicycle_code;
struct AudioConfigSO;

// The own bike's ride sounds, mixed each frame from its speed, ground state and braking
// by the sound curves: brake and skids, the surfaces, wind and ambience, the chain (on
// the engine-sound kit), collisions and pedalling; and the landing sound.
//
// Only the controlled bike sounds: on any other bike (the replayed opponent) the sound
// object is switched off at start and nothing here runs or listens.
class PlayerSoundController : public engine::Behaviour {
public:
    // Sideways stiffness of the rear wheel below which it skids.
    static constexpr float kRearSkidStiffness = 0.5f;
    // Skids need the bike moving faster than this, km/h.
    static constexpr float kSkidSpeed = 1.0f;
    // The front skid starts this close below the brake power.
    static constexpr float kFrontSkidMargin = 10.0f;
    // The chain's share of the effects volume.
    static constexpr float kChainVolume = 0.4f;

    std::shared_ptr<AudioConfigSO> audioConfigSO;
    engine::Handle<bicycle_code> bicycleCode;
    engine::Handle<PlayerController> player;
    engine::Handle<engine::GameObject> soundsParent;
    engine::Handle<FxPlayerList> brakeSound;
    engine::Handle<FxPlayerList> dirtSound;
    engine::Handle<FxPlayerList> grassSound;
    engine::Handle<FxPlayerList> woodSound;
    engine::Handle<FxPlayerList> enviroWind;
    engine::Handle<FxPlayerList> ambientWind;
    engine::Handle<FxPlayerList> ambientBirds;
    engine::Handle<FxPlayerList> ambientCrowd;
    engine::Handle<FxPlayerList> bikeChain;
    engine::Handle<FxPlayerList> bikeCollision;
    engine::Handle<FxPlayerList> bikeLandedSound;
    engine::Handle<FxPlayerList> pedalingSound;
    engine::Handle<engine::EngineSoundKit> engineSound;
    bool isSkidingFront = false;
    bool isSkidingRear = false;
    bool useWindJumpCurve = false;
    float pedalingVolumeMult = 0.0f;
    float rideVolume = 1.0f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The track's jump triggers choose the in-air wind of a jump.
    void UseWindJumpCurve(bool value) { useWindJumpCurve = value; }

    // Whether this component sounds (its bike is the controlled one); set at start.
    bool sounding() const { return sounding_; }

private:
    static constexpr std::size_t kPlayers = 12;
    std::array<engine::Handle<FxPlayerList>*, kPlayers> Players();
    void CheckTemplate();
    void Skids(float speed);
    void Chain(float speed, bool onGround);
    void OnLanded(PlayerController& bike, engine::Vector3 position, float timeInAir);

    bool sounding_ = false;
    engine::Subscription landed_;
};
