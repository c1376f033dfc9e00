/*
 * Decides when an object's effect starts and stops, and leaves the playing to SoundManager.
 * Contacts come from the object's own trigger callbacks or from the relays subscribed in Awake,
 * and the handlers react only to collisionTriggerTag. Stay contacts bring no exit, so each one
 * refills a countdown that Update runs down, and the loop ends when it is used up.
 */
#include "game/services/sound/FxPlayerList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/services/sound/SoundManager.h"

Clip FxPlayerList::GetClip(const std::string& clipName) const {
    return soundKeeper ? soundKeeper->GetClip(clipName) : Clip{};
}

void FxPlayerList::PlayFx() { PlayFx(clipNameToPlay); }

void FxPlayerList::PlayFx(const std::string& clipName) {
    if (clipName.empty() || !soundKeeper) return;
    // A null custom source is passed on: SoundManager then uses its shared one.
    SoundManager::PlayFx(GetClip(clipName), volumeMultiplier, customAudioSource.Get());
}

// Needs a source of its own, because SoundManager::Play stops the source first and would cut off
// other effects on the shared one.
void FxPlayerList::PlayRandomFx() {
    engine::AudioSource* source = customAudioSource.Get();
    // An empty keeper has nothing to pick.
    if (!soundKeeper || !source || soundKeeper->clips.empty()) return;
    SoundManager::Play(soundKeeper->GetRandomClipFromList(), volumeMultiplier, source);
}

void FxPlayerList::PlayLooped() {
    engine::AudioSource* source = customAudioSource.Get();
    if (!soundKeeper || !source) return;
    SoundManager::PlayLooped(source, GetClip(clipNameToPlay), volumeMultiplier);
}

void FxPlayerList::StopLoop() { SoundManager::StopLoop(customAudioSource.Get()); }

void FxPlayerList::SetVolumeMultiplier(float multiplier) {
    // Kept even without a source, for later starts. With effects volume 0.5, a clip maximum of 0.8
    // and multiplier 0.5 the source is set to 0.2.
    volumeMultiplier = multiplier;
    if (engine::AudioSource* source = customAudioSource.Get())
        source->SetVolume(SoundManager::fxVolume() * GetClip(clipNameToPlay).maxVolume * multiplier);
}

void FxPlayerList::SetPitch(float pitch) {
    if (engine::AudioSource* source = customAudioSource.Get()) source->SetPitch(pitch);
}

// ---- triggers

void FxPlayerList::Awake() {
    for (const auto& handle : colliders) {
        DetectCollision* relay = handle.Get();
        if (!relay) continue;
        if (triggerType == TriggerType::DetectCollision) {
            relays_ +=
                relay->OnEnter.Subscribe(*this, [this](const std::string& tag) { OnEnterHandler(tag); });
            relays_ += relay->OnExit.Subscribe(*this, [this](const std::string& tag) { OnExitHandler(tag); });
        } else if (triggerType == TriggerType::DetectCollisionStay) {
            // This subscription is also what makes the relay run its sphere search.
            relays_ += relay->OnStay.Subscribe(*this, [this](const std::string& tag) { OnStayHandler(tag); });
        }
    }
}

void FxPlayerList::OnDestroy() { relays_.Clear(); }

void FxPlayerList::OnEnable() {
    if (triggerType != TriggerType::WhenEnabled) return;
    if (playLooped)
        PlayLooped();
    else
        PlayFx();
}

void FxPlayerList::OnDisable() {
    // Stops a loop in every trigger mode, while OnEnable restarts it only in WhenEnabled; in the
    // other modes it waits for its next trigger or call.
    if (playLooped) StopLoop();
}

void FxPlayerList::OnTriggerEnter(engine::Collider& other) {
    if (triggerType == TriggerType::TriggerContact) OnEnterHandler(other.gameObject().tag());
}

void FxPlayerList::OnTriggerExit(engine::Collider& other) {
    if (triggerType == TriggerType::TriggerContact) OnExitHandler(other.gameObject().tag());
}

void FxPlayerList::OnEnterHandler(const std::string& tag) {
    if (tag != collisionTriggerTag) return;
    if (playLooped)
        PlayLooped();
    else
        PlayFx();
}

void FxPlayerList::OnExitHandler(const std::string& tag) {
    if (tag == collisionTriggerTag && playLooped) StopLoop();
}

void FxPlayerList::OnStayHandler(const std::string& tag) {
    if (tag != collisionTriggerTag) return;
    collisionStayCounter = collisionStayTimeout;
    engine::AudioSource* source = customAudioSource.Get();
    // Stay events repeat each frame, so a loop that is already playing is not started again.
    if (source && playLooped && !source->isPlaying()) PlayLooped();
}

void FxPlayerList::Update() {
    engine::AudioSource* source = customAudioSource.Get();
    if (source) isPlaying = source->isPlaying();
    if (triggerType != TriggerType::DetectCollisionStay || !source || collisionStayCounter < 0.0f) return;
    // With the timeout at 0.1 and frames of 0.04 s the counter goes 0.06, 0.02, -0.02, and the
    // third update without contact stops the loop. The timeout must be longer than a frame, or the
    // loop stops between two contacts. Below 0 the countdown rests.
    collisionStayCounter -= engine::Time::deltaTime();
    if (source->isPlaying() && collisionStayCounter <= 0.0f) StopLoop();
}
