/*
 * Plays music and effects through one object that outlives scene loads and is made on demand
 * during play. PlayMusic cancels the running fades, then a routine fades the old track out, swaps
 * the clip and moves to the new volume. Effects are one-shots on the shared source or the caller's
 * own; looped sources are registered so that pause, resume and volume changes reach them. Volumes
 * are stored in Prefs and read again at each use. Update drops registered sources that no longer
 * play and moves the object, with its listener, to the controlled bike.
 */
#include "game/services/sound/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "game/core/config/PlayerControllerInterface.h"
#include "game/core/data/Prefs.h"

namespace {

// State kept outside the manager, so the current clip can be read and set before one exists.
struct Statics {
    engine::Handle<SoundManager> instance;
    Clip currentMusicClip;
    float cleanFxAudioSourcesCounter = 0.0f;
};
Statics& S() {
    static Statics s;
    return s;
}
// The reset also forgets the instance, so the next Instance() builds a new manager.
[[maybe_unused]] const bool registered = engine::RegisterStaticReset([] { S() = Statics{}; });

// A stored volume in 0..1; absent or not a number, 1.
float ReadVolume(const char* key) {
    const float v = QEL::Firebase::Prefs::Get(key, 1.0f);
    return std::isfinite(v) ? engine::Mathf::Clamp01(v) : 1.0f;
}
void StoreVolume(const char* key, float value) {
    // Stores the same range that ReadVolume gives: 1.4 is written as 1, -0.2 as 0 and NaN as 1.
    QEL::Firebase::Prefs::Set(key, std::isfinite(value) ? engine::Mathf::Clamp01(value) : 1.0f);
}

// A clip's full volume, or 1 for a clip that gives none.
float FullVolume(const Clip& clip) { return clip.maxVolume > 0.0f ? clip.maxVolume : 1.0f; }

}  // namespace

const engine::Vector3 SoundManager::posIfNoPlayer{-999.0f, -999.0f, -999.0f};

// A destroyed manager reads as none, and the next Instance() call during play builds another.
SoundManager* SoundManager::Existing() { return S().instance.Get(); }

SoundManager* SoundManager::Instance() {
    if (SoundManager* existing = Existing()) return existing;
    if (!engine::Application::isPlaying()) return nullptr;
    engine::GameObject& root = engine::GameObject::Create("SoundManager");
    // The two sources below are children of this root, so they survive a scene load with it.
    engine::DontDestroyOnLoad(&root);
    root.AddComponent<engine::AudioListener>();
    auto* manager = root.AddComponent<SoundManager>();
    S().instance = engine::Handle<SoundManager>(manager);

    engine::GameObject& music = engine::GameObject::Create("MusicSource");
    music.transform().SetParent(&root.transform());
    auto* musicSource = music.AddComponent<engine::AudioSource>();
    musicSource->SetPlayOnAwake(false);
    musicSource->SetLoop(true);
    // Starting silent lets the first CrossFade skip its fade-out and go straight to the new track.
    musicSource->SetVolume(0.0f);
    manager->musicSource = engine::Handle<engine::AudioSource>(musicSource);

    engine::GameObject& fx = engine::GameObject::Create("FxSource");
    fx.transform().SetParent(&root.transform());
    auto* fxSource = fx.AddComponent<engine::AudioSource>();
    fxSource->SetPlayOnAwake(false);
    manager->fxSource = engine::Handle<engine::AudioSource>(fxSource);
    return manager;
}

// ---- volumes

float SoundManager::musicVolume() { return ReadVolume("musicVolume"); }
void SoundManager::SetMusicVolume(float value) {
    StoreVolume("musicVolume", value);
    OnMusicVolumeChanged(MusicVolumeSetting::Menu);
}
float SoundManager::inGamemusicVolume() { return ReadVolume("inGamemusicVolume"); }
void SoundManager::SetInGamemusicVolume(float value) {
    StoreVolume("inGamemusicVolume", value);
    OnMusicVolumeChanged(MusicVolumeSetting::InGame);
}
float SoundManager::fxVolume() { return ReadVolume("fxVolume"); }
void SoundManager::SetFxVolume(float value) {
    StoreVolume("fxVolume", value);
    OnFXVolumeChanged();
}

void SoundManager::OnMusicVolumeChanged(MusicVolumeSetting changed) {
    SoundManager* self = Existing();
    if (!self || self->playingWith_ != changed) return;
    engine::AudioSource* source = self->musicSource.Get();
    if (!source) return;
    const float volume = changed == MusicVolumeSetting::Menu ? musicVolume() : inGamemusicVolume();
    source->SetVolume(FullVolume(S().currentMusicClip) * volume);
}

// Loops already sounding have to be adjusted here; a one-shot takes the effects volume at the
// moment it starts.
void SoundManager::OnFXVolumeChanged() {
    SoundManager* self = Existing();
    if (!self) return;
    const float volume = fxVolume();
    for (const auto& entry : self->fxAudioSources) {
        engine::AudioSource* source = entry.audioSource.Get();
        if (!source) continue;
        const float full = entry.useClip && entry.clip.maxVolume > 0.0f ? entry.clip.maxVolume : 1.0f;
        source->SetVolume(full * volume);
    }
}

// ---- music

const Clip& SoundManager::GetCurrentClip() { return S().currentMusicClip; }
void SoundManager::SetCurrentClip(const Clip& clip) { S().currentMusicClip = clip; }

void SoundManager::StopFades() {
    for (auto& fade : fades_) fade.Stop();
    fades_.clear();
}

void SoundManager::PlayMusic(const Clip& clip, float volume, MusicVolumeSetting setting) {
    SoundManager* self = Instance();
    if (!self) return;
    S().currentMusicClip = clip;
    // Two fades at once would both write the source's volume, and an old fade-out would end by
    // stopping the new track.
    self->StopFades();
    self->playingWith_ = setting;
    self->fades_.push_back(self->StartCoroutine(self->CrossFade(clip, volume, kCrossFadeSeconds)));
}

// The clip is taken by value because the routine runs on after PlayMusic has returned. The source
// may be destroyed between frames, so the handle is checked again after each wait before the raw
// pointer is used.
engine::Routine SoundManager::CrossFade(Clip clip, float volume, float fadeTime) {
    engine::AudioSource* source = musicSource.Get();
    if (!source) co_return;
    const float start = source->volume();
    while (musicSource.Get() && source->isPlaying() && source->volume() > 0.0f) {
        // Each frame takes off a share of the starting volume, so the fade-out lasts about
        // fadeTime from any level: from 0.6, a frame of a tenth of fadeTime removes 0.06.
        source->SetVolume(source->volume() - start * engine::Time::deltaTime() / fadeTime);
        co_await engine::NextFrame{};
    }
    if (!musicSource.Get()) co_return;
    source->Stop();
    source->SetClip(clip.clip);
    if (clip.clip) source->Play();
    // At volume 0 the track still plays, silently, so raising the setting later makes it heard
    // through OnMusicVolumeChanged.
    if (volume <= 0.0f) {
        source->SetVolume(0.0f);
        co_return;
    }
    // Both ways the fade stops at its target.
    const float target = clip.maxVolume * volume;
    // The rise is 1 / fadeTime per second, whatever the target: with a fadeTime of 2 s, going from
    // 0 to 0.5 takes 1 s.
    if (source->volume() < target) {
        while (musicSource.Get() && source->volume() < target) {
            source->SetVolume(std::min(target, source->volume() + engine::Time::deltaTime() / fadeTime));
            co_await engine::NextFrame{};
        }
    } else {
        // The volume can stand above the target here when the source was not playing and so
        // skipped the fade-out.
        while (musicSource.Get() && source->volume() > target) {
            source->SetVolume(std::max(target, source->volume() - engine::Time::deltaTime() / fadeTime));
            co_await engine::NextFrame{};
        }
    }
}

void SoundManager::StopMusic() {
    // Existing rather than Instance, so that a stop request, which may come from OnDestroy, never
    // builds a manager.
    SoundManager* self = Existing();
    if (!self) return;
    // Kept in fades_ so that a following PlayMusic can cancel it.
    self->fades_.push_back(self->StartCoroutine(self->VolumeDownMusic()));
}

engine::Routine SoundManager::VolumeDownMusic() {
    engine::AudioSource* source = musicSource.Get();
    if (!source) co_return;
    const float start = source->volume();
    while (musicSource.Get() && source->volume() > 0.0f) {
        source->SetVolume(source->volume() - start * engine::Time::deltaTime() / stopVolumeDownSeconds);
        co_await engine::NextFrame{};
    }
    // Stopped only once silent; music already at volume 0 is stopped at once.
    if (musicSource.Get()) source->Stop();
}

void SoundManager::VolumeUpMusic(float vol) {
    SoundManager* self = Existing();
    if (!self) return;
    self->fades_.push_back(self->StartCoroutine(self->VolumeUpMusicRoutine(vol)));
}

// Only raises the volume: it starts no track, and music already at or above `vol` stays as it is.
// The step is a share of `vol`, so a rise from 0 takes about stopVolumeDownSeconds for any target.
engine::Routine SoundManager::VolumeUpMusicRoutine(float vol) {
    engine::AudioSource* source = musicSource.Get();
    while (source && musicSource.Get() && source->volume() < vol) {
        source->SetVolume(
            std::min(vol, source->volume() + vol * engine::Time::deltaTime() / stopVolumeDownSeconds));
        co_await engine::NextFrame{};
    }
}

// ---- effects

engine::AudioSource* SoundManager::EffectSource(engine::AudioSource* custom) {
    // A caller's own source needs no manager, so none is made for it.
    if (custom) return custom;
    SoundManager* self = Instance();
    return self ? self->fxSource.Get() : nullptr;
}

void SoundManager::PlayFx(const Clip& clip, float volumeMultiplier, engine::AudioSource* customAudioSource) {
    engine::AudioSource* source = EffectSource(customAudioSource);
    // An empty clip is a silent one-shot.
    if (!source || !clip.clip) return;
    source->PlayOneShot(clip.clip, clip.maxVolume * fxVolume() * volumeMultiplier);
}

void SoundManager::Play(const Clip& clip, float volumeMultiplier, engine::AudioSource* customAudioSource) {
    engine::AudioSource* source = EffectSource(customAudioSource);
    if (!source) return;
    // Unlike PlayFx this cuts off what the source was playing, even when the new clip is empty.
    source->Stop();
    if (clip.clip) source->PlayOneShot(clip.clip, clip.maxVolume * fxVolume() * volumeMultiplier);
}

bool SoundManager::PlayFx(engine::AudioSource* customAudioSource, float volumeScale,
                          const std::vector<std::shared_ptr<engine::AudioClip>>* audioClips) {
    const float fx = fxVolume();
    // False tells the caller that nothing was played.
    if (!audioClips || audioClips->empty() || fx <= 0.0f) return false;
    SoundManager* self = Instance();
    const auto& pick = (*audioClips)[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(audioClips->size())))];
    // The shared source is put at full volume, as the effects volume already goes into the
    // one-shot's scale below.
    if (self && self->fxSource.Get()) self->fxSource.Get()->SetVolume(1.0f);
    engine::AudioSource* source = EffectSource(customAudioSource);
    if (!source || !pick) return false;
    // A scale of 0 counts as 1, not as silence: with effects volume 0.5 it plays at 0.5, and a
    // scale of 0.4 plays at 0.2.
    source->PlayOneShot(pick, (volumeScale == 0.0f ? 1.0f : volumeScale) * fx);
    return true;
}

void SoundManager::PlayLooped(engine::AudioSource* source, const Clip& audioClip, float volumeMultiplier) {
    const float fx = fxVolume();
    // At effects volume 0 the loop is not started or registered, so raising the volume later does
    // not bring it in; it takes another call.
    if (!source || fx <= 0.0f) return;
    AddFxSource(source, audioClip);
    source->SetVolume(audioClip.maxVolume * fx * volumeMultiplier);
    // Compares the audio clip itself, so a repeated call with the same sound updates the volume
    // and lets the loop run on.
    if (source->clip() != audioClip.clip) {
        source->Stop();
        source->SetClip(audioClip.clip);
    }
    if (source->isPlaying()) return;
    source->SetLoop(true);
    // On an inactive object the clip and loop flag are set but nothing plays until a later call
    // finds it active.
    if (source->gameObject().activeInHierarchy() && source->clip()) source->Play();
}

void SoundManager::StopLoop(engine::AudioSource* customAudioSource) {
    if (customAudioSource) customAudioSource->Stop();
}

void SoundManager::AddFxSource(engine::AudioSource* source, const Clip& clip) {
    SoundManager* self = Existing();
    if (!self || !source) return;
    engine::Handle<engine::AudioSource> handle(source);
    auto& list = self->fxAudioSources;
    // One entry for each source, as PlayLooped comes here on every call, also for a loop already
    // running.
    if (std::any_of(list.begin(), list.end(),
                    [&](const AudioSourceClip& e) { return e.audioSource == handle; }))
        return;
    list.push_back({handle, clip, true, false});
}

// Reaches the sources in fxAudioSources; a one-shot on a source that is not registered plays on.
void SoundManager::PauseFX() {
    if (SoundManager* self = Existing())
        for (auto& e : self->fxAudioSources)
            if (auto* s = e.audioSource.Get()) s->Pause();
}

void SoundManager::ResumeFX() {
    if (SoundManager* self = Existing())
        for (auto& e : self->fxAudioSources)
            if (auto* s = e.audioSource.Get()) s->UnPause();
}

// ---- each frame

void SoundManager::Update() {
    float& counter = S().cleanFxAudioSourcesCounter;
    // The counter is compared before it grows, so the sweep comes one frame after the interval is
    // passed. A source dropped here is registered again by its next PlayLooped.
    if (counter > cleanFxAudioSourcesInterval) {
        std::erase_if(fxAudioSources, [](const AudioSourceClip& e) {
            const engine::AudioSource* s = e.audioSource.Get();
            return !s || !s->isPlaying();
        });
        counter = 0.0f;
    } else {
        counter += engine::Time::deltaTime();
    }
    const PlayerControllerInterface* bike = PlayerControllerInterface::Controlled();
    // The listener sits on this object, so this decides where sounds are heard from; with no bike
    // it waits at the far-off point.
    transform().SetPosition(bike ? bike->Position() : posIfNoPlayer);
}
