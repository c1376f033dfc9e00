#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"

namespace engine::gl {

// Plays the engine's mix on the machine's sound device through SDL2: each frame's voices
// are mixed (engine::Mixer) and queued. The queue is kept short, so a stall never plays
// late sound: what would lie beyond a quarter of a second is dropped.
class SdlAudio final : public AudioBackend {
public:
    // Null, with the reason in `error`, when there is no sound device.
    static std::unique_ptr<SdlAudio> Open(std::string& error, int sampleRate = 44100);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void Submit(const MixState& mix) override;
    // Bytes waiting for the device.
    std::uint32_t queuedBytes() const;

private:
    SdlAudio(std::uint32_t device, int sampleRate);
    std::uint32_t device_;
    Mixer mixer_;
    std::vector<std::int16_t> frame_;
};

}  // namespace engine::gl
