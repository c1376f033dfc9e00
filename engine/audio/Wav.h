#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// The samples of a WAV file: 16-bit PCM, channels interleaved.
struct WavData {
    int frequency = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;
};

// Reads a RIFF/WAVE file of 16-bit PCM (format 1). Anything else -- another encoding or
// sample size, a chunk that runs past the end, no "fmt " or "data" chunk -- is refused:
// false, with the reason in `error`. Chunks the reader does not need are skipped.
bool ParseWav(std::span<const std::uint8_t> bytes, WavData& out, std::string& error);

}  // namespace engine
