/*
 * Decodes WAV bytes into samples and builds audio clips from them. ParseWav walks the chunk list
 * from offset 12, takes the layout from the format chunk and returns as soon as it has copied the
 * first data chunk. AudioClip::Load feeds it the resource's bytes and falls back to a silent clip
 * on failure, so its callers get a clip object either way.
 */
#include "engine/audio/Wav.h"

#include <memory>
#include <string_view>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// Little-endian read without a bounds check; the caller makes sure that four bytes exist at the
// offset.
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
bool Tag(std::span<const std::uint8_t> b, std::size_t at, std::string_view tag) {
    return std::string_view(reinterpret_cast<const char*>(b.data() + at), 4) == tag;
}

constexpr int kMaxChannels = 8;
constexpr std::uint32_t kMaxFrequency = 384000;

}  // namespace

// A refusal after the format chunk leaves the channels and frequency already set in `out`, so use
// it only when the result is true.
bool ParseWav(std::span<const std::uint8_t> bytes, WavData& out, std::string& error) {
    if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = U32(bytes, at + 4);
        const std::size_t body = at + 8;
        // Compared with the bytes left rather than by adding to the offset, so a huge size cannot
        // overflow; the loop condition keeps `body` within the file, so the subtraction cannot
        // wrap.
        if (size > bytes.size() - body) {
            error = "the chunk \"" + std::string(reinterpret_cast<const char*>(bytes.data() + at), 4) +
                    "\" runs past the end of the file (truncated)";
            return false;
        }
        if (Tag(bytes, at, "fmt ")) {
            // The fields read below take up 16 bytes; a longer format chunk is accepted and its
            // extra bytes are skipped.
            if (size < 16) {
                error = "the format chunk is too short";
                return false;
            }
            const std::uint16_t format = U16(bytes, body);
            const std::uint16_t channels = U16(bytes, body + 2);
            const std::uint32_t frequency = U32(bytes, body + 4);
            const std::uint16_t blockAlign = U16(bytes, body + 12);
            const std::uint16_t bits = U16(bytes, body + 14);
            if (format != 1 || bits != 16) {
                error = "not 16-bit PCM (format " + std::to_string(format) + ", " + std::to_string(bits) +
                        " bits)";
                return false;
            }
            // The block size must agree with the channel count, for example 4 bytes for 16-bit
            // stereo. At least one channel is also what keeps the frame division further down from
            // dividing by zero.
            if (channels < 1 || channels > kMaxChannels || frequency < 1 || frequency > kMaxFrequency ||
                blockAlign != channels * 2) {
                error = "implausible format: " + std::to_string(channels) + " channels at " +
                        std::to_string(frequency) + " Hz";
                return false;
            }
            out.channels = channels;
            out.frequency = static_cast<int>(frequency);
            haveFormat = true;
        } else if (Tag(bytes, at, "data")) {
            // The channel count is needed to cut the data into frames, so the format has to come
            // first.
            if (!haveFormat) {
                error = "the data chunk comes before the format chunk";
                return false;
            }
            // Whole frames only: a partial frame at the end is dropped.
            const std::size_t frameBytes = static_cast<std::size_t>(out.channels) * 2;
            // Dividing before multiplying drops the partial frame: 10 bytes of stereo hold 2
            // frames of 4 bytes, which gives 4 samples.
            const std::size_t count = size / frameBytes * static_cast<std::size_t>(out.channels);
            out.samples.resize(count);
            for (std::size_t i = 0; i < count; ++i)
                out.samples[i] = static_cast<std::int16_t>(U16(bytes, body + 2 * i));
            return true;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1u);
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) {
    std::string name(resourcePath);
    if (auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
    // The clip is named after the last path segment, extension included, and has zero length.
    auto silent = [&] { return std::make_shared<AudioClip>(name, 0.0f); };
    auto bytes = Resources::LoadBytes(resourcePath);
    if (!bytes) return silent();
    WavData wav;
    std::string error;
    if (!ParseWav(*bytes, wav, error)) {
        Debug::LogError("Audio: \"" + std::string(resourcePath) + "\" is not a usable sound: " + error);
        return silent();
    }
    return std::make_shared<AudioClip>(name, wav.frequency, wav.channels, std::move(wav.samples));
}

}  // namespace engine
