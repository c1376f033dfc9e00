#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/Audio.h"

namespace engine {

// Turns what the sources played each frame into 16-bit stereo PCM: every voice's samples
// over the stretch of clip it moved through this frame, resampled to the output rate
// (linear), scaled by its volume and the listener's, summed and saturated. The number of
// samples a frame gets follows the frames' real time exactly, so a run of fixed frames
// always gives the same sound. A paused listener is silence.
class Mixer {
public:
    explicit Mixer(int sampleRate = 44100) : sampleRate_(sampleRate) {}
    int sampleRate() const { return sampleRate_; }
    static constexpr int kChannels = 2;

    // Appends this frame's samples (left, right, left, right...) to `out`.
    void Mix(const MixState& mix, std::vector<std::int16_t>& out);
    // Samples per channel written so far.
    std::int64_t framesWritten() const { return written_; }

private:
    int sampleRate_;
    double seconds_ = 0.0;
    std::int64_t written_ = 0;
    std::vector<float> accumulator_;
};

}  // namespace engine
