#pragma once

#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "game/services/sound/SoundKeeper.h"

// One looping effect source that follows the effects volume.
struct AudioSourceClip {
    engine::Handle<engine::AudioSource> audioSource;
    Clip clip;
    bool useClip = false;
    bool useFxClip = false;
    float GetVolume() const { return useClip ? clip.maxVolume : 0.0f; }
};

// Which stored volume a music track was started with; a change of that volume reaches the
// playing track, a change of the other waits for the next track.
enum class MusicVolumeSetting { None, Menu, InGame };

// The game's audio outputs: the listener (it follows the player's bike), one music source
// with cross-fades, one shared source for one-shot effects, and the looping effect sources
// that follow the effects volume. Made on first use; it lives for the whole run. Fades and
// the registry's sweep run in scaled time, so they stand still while the time scale is 0.
class SoundManager : public engine::Behaviour {
public:
    static constexpr float stopVolumeDownSeconds = 7.0f;
    static constexpr float cleanFxAudioSourcesInterval = 5.0f;
    static constexpr float kCrossFadeSeconds = 1.0f;
    static const engine::Vector3 posIfNoPlayer;

    engine::Handle<engine::AudioSource> musicSource;
    engine::Handle<engine::AudioSource> fxSource;
    std::vector<AudioSourceClip> fxAudioSources;

    // The manager, made when the application is playing and none exists.
    static SoundManager* Instance();
    // The manager when one exists; never makes one.
    static SoundManager* Existing();

    // The stored volumes, 0 to 1 (1 when absent or not a number). Storing one re-applies it
    // to what plays with it.
    static float musicVolume();
    static void SetMusicVolume(float value);
    static float inGamemusicVolume();
    static void SetInGamemusicVolume(float value);
    static float fxVolume();
    static void SetFxVolume(float value);

    // Makes `clip` the current music and cross-fades to it (1 s each way). `setting` says
    // which stored volume `musicVolume` came from.
    static void PlayMusic(const Clip& clip, float musicVolume,
                          MusicVolumeSetting setting = MusicVolumeSetting::None);
    // Fades the music out over 7 s, then stops it. A running cross-fade goes on.
    static void StopMusic();
    static const Clip& GetCurrentClip();
    static void SetCurrentClip(const Clip& clip);

    // One-shot on the custom source, or on the shared effect source when none is given.
    static void PlayFx(const Clip& clip, float volumeMultiplier, engine::AudioSource* customAudioSource);
    // Stops the source, then plays the clip once on it.
    static void Play(const Clip& clip, float volumeMultiplier, engine::AudioSource* customAudioSource);
    // A random clip of `audioClips` once; false when there is none to play or effects are off.
    static bool PlayFx(engine::AudioSource* customAudioSource, float volumeScale,
                       const std::vector<std::shared_ptr<engine::AudioClip>>* audioClips);
    // Starts or keeps a looping effect on the source.
    static void PlayLooped(engine::AudioSource* customAudioSource, const Clip& audioClip,
                           float volumeMultiplier);
    // Stops the source; it stays registered until the next sweep.
    static void StopLoop(engine::AudioSource* customAudioSource);
    static void AddFxSource(engine::AudioSource* source, const Clip& clip);
    static void PauseFX();
    static void ResumeFX();
    // A fade-in to `vol` over 7 s.
    static void VolumeUpMusic(float vol);

    void Update() override;

private:
    static void OnMusicVolumeChanged(MusicVolumeSetting changed);
    static void OnFXVolumeChanged();
    static engine::AudioSource* EffectSource(engine::AudioSource* custom);
    void StopFades();
    engine::Routine CrossFade(Clip clip, float volume, float fadeTime);
    engine::Routine VolumeDownMusic();
    engine::Routine VolumeUpMusicRoutine(float vol);

    std::vector<engine::RoutineHandle> fades_;
    MusicVolumeSetting playingWith_ = MusicVolumeSetting::None;
};
