#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/services/sound/DetectCollision.h"
#include "game/services/sound/SoundKeeper.h"

// A per-object effect player: picks a clip by name from its keeper and plays it once or
// in a loop, started by its trigger mode or by calls from other components.
class FxPlayerList : public engine::Behaviour {
public:
    enum class TriggerType {
        WhenEnabled = 0,
        TriggerContact = 1,
        Manually = 2,
        DetectCollision = 3,
        DetectCollisionStay = 4
    };

    int clipIndex = 0;
    std::string clipNameToPlay;
    std::shared_ptr<SoundKeeper> soundKeeper;
    TriggerType triggerType = TriggerType::WhenEnabled;
    std::string collisionTriggerTag = "Player";
    // The relays of the two detect modes; subscribed at creation.
    std::vector<engine::Handle<DetectCollision>> colliders;
    // Seconds a stay contact keeps a loop alive.
    float collisionStayTimeout = 0.1f;
    bool playLooped = false;
    bool useCustomAudioSource = false;
    float volumeMultiplier = 1.0f;
    float collisionStayCounter = 0.0f;
    // Whether the custom source played at the last frame.
    bool isPlaying = false;
    // The object's own source; loops need it.
    engine::Handle<engine::AudioSource> customAudioSource;

    void PlayFx();
    void PlayFx(const std::string& clipName);
    // Stops the custom source and plays a random clip of the keeper once on it.
    void PlayRandomFx();
    void PlayLooped();
    void StopLoop();
    void SetVolumeMultiplier(float multiplier);
    void SetPitch(float pitch);
    // The first clip of the keeper with this name, or an empty clip.
    Clip GetClip(const std::string& clipName) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void OnEnterHandler(const std::string& tag);
    void OnExitHandler(const std::string& tag);
    void OnStayHandler(const std::string& tag);

private:
    engine::SubscriptionBag relays_;
};
