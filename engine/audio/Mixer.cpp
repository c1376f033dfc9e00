/*
 * Mixes the voices of one frame into interleaved stereo samples. Mix works out how many samples
 * the frame owes from the total time so far, sums each audible voice into a float accumulator
 * through SampleAt, then rounds and clamps the sums into the output. The running time and the
 * count already written carry over between calls, so frames must be submitted in order.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// One channel of a clip at a position in seconds: linear between the two nearest samples,
// silence outside the clip (or wrapped into it for a loop).
float SampleAt(const AudioClip& clip, double seconds, int channel, bool loop) {
    const auto& data = clip.sampleData();
    const int channels = clip.channels();
    if (data.empty() || channels <= 0 || clip.frequency() <= 0) return 0.0f;
    const std::int64_t frames = static_cast<std::int64_t>(data.size()) / channels;
    double at = seconds * clip.frequency();
    if (loop) {
        at = std::fmod(at, static_cast<double>(frames));
        // fmod keeps the sign of its input, so a position of -3 in a clip of 10 frames becomes 7.
        if (at < 0.0) at += static_cast<double>(frames);
    } else if (at < 0.0 || at >= static_cast<double>(frames)) {
        return 0.0f;
    }
    const auto first = static_cast<std::int64_t>(at);
    std::int64_t second = first + 1;
    if (second >= frames) second = loop ? 0 : first;
    const float weight = static_cast<float>(at - static_cast<double>(first));
    // Channels beyond the clip's last reuse the last one, so a mono clip sounds on both sides.
    const int c = std::min(channel, channels - 1);
    const float a = data[static_cast<std::size_t>(first * channels + c)];
    const float b = data[static_cast<std::size_t>(second * channels + c)];
    return a + (b - a) * weight;
}

}  // namespace

void Mixer::Mix(const MixState& mix, std::vector<std::int16_t>& out) {
    if (!(mix.deltaTime > 0.0f)) return;
    seconds_ += mix.deltaTime;
    // Rounding the total rather than each frame keeps errors from adding up: at 44100 Hz, two
    // frames of 1/120 s owe 367.5 samples each and get 368, then 367.
    const auto due = static_cast<std::int64_t>(std::llround(seconds_ * sampleRate_));
    const std::int64_t count = due - written_;
    if (count <= 0) return;
    written_ = due;
    accumulator_.assign(static_cast<std::size_t>(count * kChannels), 0.0f);
    if (!mix.paused) {
        for (const auto& voice : mix.voices) {
            if (!voice.source || voice.advanced <= 0.0f) continue;
            const float gain = voice.volume * mix.listenerVolume;
            if (gain <= 0.0f) continue;
            const AudioClip& clip = *voice.source;
            // The voice's time is taken as the end of its stretch, so the start lies `advanced`
            // seconds earlier; for a loop that just wrapped it can be negative, which SampleAt
            // folds back.
            const double start = static_cast<double>(voice.time) - voice.advanced;
            const double step = static_cast<double>(voice.advanced) / static_cast<double>(count);
            for (std::int64_t i = 0; i < count; ++i) {
                const double at = start + step * static_cast<double>(i);
                for (int c = 0; c < kChannels; ++c)
                    accumulator_[static_cast<std::size_t>(i * kChannels + c)] +=
                        gain * SampleAt(clip, at, c, voice.loop);
            }
        }
    }
    out.reserve(out.size() + accumulator_.size());
    for (float v : accumulator_)
        out.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v, -32768.0f, 32767.0f))));
}

}  // namespace engine
