#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

// Sound data: a name, a length and, for clips read from a sound file, the samples
// (16-bit, channels interleaved). A clip made with a length alone has no samples.
class AudioClip {
public:
    AudioClip(std::string name, float lengthSeconds, int frequency = 44100, int channels = 2);
    AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples);
    static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds, int frequency = 44100,
                                             int channels = 2) {
        return std::make_shared<AudioClip>(std::move(name), lengthSeconds, frequency, channels);
    }
    // The clip registered under `name` with Assets, or null (logged once).
    static std::shared_ptr<AudioClip> Find(const std::string& name);
    // The 16-bit PCM WAV resource at `resourcePath` ("Audio/menu_click"), named by the
    // last part of the path. A missing or malformed file is logged and gives an empty,
    // silent clip of that name (never null).
    static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);

    const std::vector<std::int16_t>& sampleData() const { return sampleData_; }

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    int samples() const { return static_cast<int>(length_ * static_cast<float>(frequency_)); }

private:
    std::string name_;
    float length_;
    int frequency_;
    int channels_;
    std::vector<std::int16_t> sampleData_;
};

// What a sound device would be asked to play this frame.
struct AudioVoice {
    std::string clip;
    // Where the clip stands at the end of the frame, seconds.
    float time = 0.0f;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool oneShot = false;
    // The clip itself, for a back end that plays its samples.
    std::shared_ptr<const AudioClip> source;
    // How far the clip moved this frame, seconds (0 for a sound started this frame).
    float advanced = 0.0f;
};
struct MixState {
    float listenerVolume = 1.0f;
    bool paused = false;
    std::vector<AudioVoice> voices;
    // The real time the frame took, seconds.
    float deltaTime = 0.0f;
};

// Where the mix goes. The default plays nothing; a device back end can take its place.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Submit(const MixState& mix) = 0;
};
class NullAudio final : public AudioBackend {
public:
    void Submit(const MixState&) override {}
};

// Plays a clip. Time runs in real (unscaled) time times the pitch, as sound does when
// the game is paused by its time scale; a clip that is not looping stops at its end.
class AudioSource : public Behaviour {
public:
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    void SetVolume(float v);
    float pitch() const { return pitch_; }
    void SetPitch(float p) { pitch_ = p; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool value) { playOnAwake_ = value; }
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float v) { spatialBlend_ = v; }
    bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void SetIgnoreListenerPause(bool v) { ignoreListenerPause_ = v; }

    // Playing the clip or any one-shot.
    bool isPlaying() const { return (playing_ && !paused_) || !oneShots_.empty(); }
    bool isPaused() const { return paused_; }
    float time() const { return time_; }
    void SetTime(float seconds);

    // Refused (with a warning) while the source is not active and enabled; with no clip,
    // a warning once and nothing.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Engine use: moves the clip time by `dt` seconds and adds this source's voices to `mix`.
    void Advance(float dt, MixState& mix);

private:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float volumeScale;
        float time;
        std::int64_t startFrame;
    };
    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    float spatialBlend_ = 0.0f;
    bool ignoreListenerPause_ = false;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    std::int64_t startFrame_ = -1;
    std::vector<OneShot> oneShots_;
};

// The ears of the scene. The volume and pause switch are global, as on a device.
class AudioListener : public Behaviour {
public:
    static float volume();
    static void SetVolume(float v);
    static bool pause();
    static void SetPause(bool paused);
};

// A record of each sound started, for tests.
struct PlayedSound {
    std::string clip;
    std::int64_t frame;
    double realtime;
    float volume;
    bool oneShot;
    std::string source;
};

class AudioSystem final : public EngineSystem {
public:
    explicit AudioSystem(Engine& engine);
    void OnAfterLateUpdate() override;

    void SetBackend(std::unique_ptr<AudioBackend> backend) {
        backend_ = backend ? std::move(backend) : std::make_unique<NullAudio>();
    }
    AudioBackend& backend() { return *backend_; }
    const MixState& lastMix() const { return lastMix_; }
    const std::vector<PlayedSound>& played() const { return played_; }
    int PlayCount(const std::string& clip) const;
    void ClearPlayed() { played_.clear(); }

    float listenerVolume = 1.0f;
    bool listenerPaused = false;

    // Engine use.
    void Add(AudioSource& s);
    void Remove(AudioSource& s);
    void RecordPlay(const AudioSource& s, const AudioClip& clip, float volume, bool oneShot);

private:
    std::vector<Handle<AudioSource>> sources_;
    std::unique_ptr<AudioBackend> backend_;
    MixState lastMix_;
    std::vector<PlayedSound> played_;
};

}  // namespace engine
