/*
 * Keeps the play state of audio sources and turns it into one list of voices a frame for the back
 * end. Starting a sound only sets state and adds to the play log; AudioSystem::OnAfterLateUpdate
 * later has the enabled sources advance their times and add their voices, then submits the mix.
 * Sources join the system in OnEnable and leave in OnDisable. Listener volume and pause live in
 * the system, so its sources share them.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Assets.h"

namespace engine {

AudioClip::AudioClip(std::string name, float lengthSeconds, int frequency, int channels)
    : name_(std::move(name)),
      length_(std::isfinite(lengthSeconds) && lengthSeconds > 0.0f ? lengthSeconds : 0.0f),
      frequency_(frequency),
      channels_(channels) {}

// 88200 samples in 2 channels at 44100 Hz are 44100 frames, so 1 second. The length is read from
// samples before they are moved away, which holds because length_ is declared before sampleData_.
AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      length_(frequency > 0 && channels > 0
                  ? static_cast<float>(static_cast<double>(samples.size() / static_cast<std::size_t>(channels)) /
                                       frequency)
                  : 0.0f),
      frequency_(frequency),
      channels_(channels),
      sampleData_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::Find(const std::string& name) {
    return Assets::FindOrWarn<AudioClip>("audio clip", name);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // A new clip ends the old one, as on a device.
    playing_ = paused_ = false;
    time_ = 0.0f;
    clip_ = std::move(clip);
}

// Infinity and NaN give silence rather than a clamped value.
void AudioSource::SetVolume(float v) { volume_ = std::isfinite(v) ? Mathf::Clamp01(v) : 0.0f; }

void AudioSource::SetTime(float seconds) {
    if (!clip_ || !std::isfinite(seconds)) return;
    time_ = Mathf::Clamp(seconds, 0.0f, clip_->length());
}

void AudioSource::Play() {
    if (!alive()) return;
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source on '" + gameObject().name() + "'");
        return;
    }
    if (!clip_) {
        Assets::WarnOnce("audio source without clip:" + std::to_string(GetInstanceID()),
                         "Audio source on '" + gameObject().name() + "' has no clip to play");
        return;
    }
    playing_ = true;
    paused_ = false;
    time_ = 0.0f;
    // Lets Advance hold the clip at its start for the rest of this frame.
    startFrame_ = Time::frameCount();
    Engine::Current().GetSystem<AudioSystem>().RecordPlay(*this, *clip_, volume_, false);
}

void AudioSource::Stop() {
    playing_ = paused_ = false;
    time_ = 0.0f;
    // One-shots end too, whereas Pause leaves them running.
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!alive()) return;
    if (!clip) {
        Assets::WarnOnce("one-shot without clip:" + std::to_string(GetInstanceID()),
                         "PlayOneShot on '" + gameObject().name() + "' was given no clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source on '" + gameObject().name() + "'");
        return;
    }
    // The scale is stored apart from the source's volume, so later volume changes still reach a
    // running shot; the log takes the product as it is now, 0.5 times 0.5 giving 0.25.
    oneShots_.push_back({clip, volumeScale, 0.0f, Time::frameCount()});
    Engine::Current().GetSystem<AudioSystem>().RecordPlay(*this, *clip, volume_ * volumeScale, true);
}

void AudioSource::Awake() {}

void AudioSource::OnEnable() {
    Engine::Current().GetSystem<AudioSystem>().Add(*this);
    // Happens at each enabling, not just the first, and from the start, as OnDisable stops the
    // source.
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
    // Looks both up without requiring them, as either may be absent when a source is disabled.
    if (auto* e = Engine::TryCurrent())
        if (auto* s = e->FindSystem<AudioSystem>()) s->Remove(*this);
}

void AudioSource::Advance(float dt, MixState& mix) {
    // A negative pitch still moves time forwards; the voice carries the signed pitch.
    float step = dt * std::fabs(pitch_);
    // Muting silences but does not stop: time runs on and voices are still sent.
    float gain = mute_ ? 0.0f : volume_;
    // A sound started this frame has not played yet.
    const std::int64_t frame = Time::frameCount();
    if (playing_ && !paused_ && clip_) {
        float length = clip_->length();
        if (startFrame_ != frame) time_ += step;
        if (time_ >= length) {
            if (loop_ && length > 0.0f) {
                // Keeps the overshoot: 4.5 s into a 2 s clip becomes 0.5. The length test above
                // avoids a remainder by zero, so an empty looping clip ends instead.
                time_ = std::fmod(time_, length);
            } else {
                playing_ = false;
                time_ = 0.0f;
            }
        }
        if (playing_)
            mix.voices.push_back(
                {clip_->name(), time_, gain, pitch_, loop_, false, clip_, startFrame_ != frame ? step : 0.0f});
    }
    for (auto& shot : oneShots_)
        if (shot.startFrame != frame) shot.time += step;
    // Finished shots go before voices are added, so an empty clip never yields one.
    std::erase_if(oneShots_, [](const OneShot& s) { return s.time >= s.clip->length(); });
    for (const auto& shot : oneShots_)
        mix.voices.push_back({shot.clip->name(), shot.time, gain * shot.volumeScale, pitch_, false, true, shot.clip,
                              shot.startFrame != frame ? step : 0.0f});
}

float AudioListener::volume() { return Engine::Current().GetSystem<AudioSystem>().listenerVolume; }
void AudioListener::SetVolume(float v) {
    Engine::Current().GetSystem<AudioSystem>().listenerVolume = std::isfinite(v) ? Mathf::Clamp01(v) : 0.0f;
}
bool AudioListener::pause() { return Engine::Current().GetSystem<AudioSystem>().listenerPaused; }
void AudioListener::SetPause(bool paused) { Engine::Current().GetSystem<AudioSystem>().listenerPaused = paused; }

AudioSystem::AudioSystem(Engine& engine) : EngineSystem(engine), backend_(std::make_unique<NullAudio>()) {}

void AudioSystem::Add(AudioSource& s) {
    Handle<AudioSource> h(&s);
    // A source listed twice would advance twice a frame.
    if (std::find(sources_.begin(), sources_.end(), h) == sources_.end()) sources_.push_back(h);
}

void AudioSystem::Remove(AudioSource& s) {
    std::erase_if(sources_, [&](const Handle<AudioSource>& h) { return h.Raw() == &s; });
}

void AudioSystem::RecordPlay(const AudioSource& s, const AudioClip& clip, float volume, bool oneShot) {
    played_.push_back({clip.name(), engine_.time().frameCount, engine_.time().realtimeSinceStartup, volume,
                       oneShot, s.gameObject().name()});
}

int AudioSystem::PlayCount(const std::string& clip) const {
    return static_cast<int>(std::count_if(played_.begin(), played_.end(),
                                          [&](const PlayedSound& p) { return p.clip == clip; }));
}

void AudioSystem::OnAfterLateUpdate() {
    std::erase_if(sources_, [](const Handle<AudioSource>& h) { return !h; });
    MixState mix;
    mix.listenerVolume = listenerVolume;
    mix.paused = listenerPaused;
    float dt = engine_.time().unscaledDeltaTime;
    mix.deltaTime = dt;
    auto snapshot = sources_;
    for (auto& h : snapshot) {
        AudioSource* s = h.Get();
        if (!s || !s->isActiveAndEnabled()) continue;
        // Under a listener pause the source still adds its voices, with time held.
        s->Advance(listenerPaused && !s->ignoreListenerPause() ? 0.0f : dt, mix);
    }
    // Stored first so the back end is handed a reference that outlives this call; the next frame
    // overwrites it.
    lastMix_ = mix;
    backend_->Submit(lastMix_);
}

}  // namespace engine
