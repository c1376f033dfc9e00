/*
 * Mixes each submitted frame to 16-bit samples and pushes them onto an SDL queue, which the device
 * drains on its own. Open hands out an object only once a device is running, so the other methods
 * need no check for one.
 */
#include "engine/render/gl/SdlAudio.h"

#include <SDL.h>

namespace engine::gl {

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string& error, int sampleRate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound device (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = Mixer::kChannels;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // The final 0 allows no changes to the format, so SDL converts where the hardware differs and
    // `have` needs no checking.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        error = std::string("no sound device (") + SDL_GetError() + ")";
        // Undoes the successful init above; the destructor does so for an opened device.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens devices paused.
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<SdlAudio>(new SdlAudio(device, sampleRate));
}

SdlAudio::SdlAudio(std::uint32_t device, int sampleRate) : device_(device), mixer_(sampleRate) {}

SdlAudio::~SdlAudio() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Submit(const MixState& mix) {
    frame_.clear();
    mixer_.Mix(mix, frame_);
    if (frame_.empty()) return;
    const auto bytes = static_cast<std::uint32_t>(frame_.size() * sizeof(std::int16_t));
    // A quarter second in bytes: 44100 samples a second in two channels would give 44100 * 2 * 2 /
    // 4 = 44100. A frame that would pass it is dropped whole.
    const std::uint32_t limit =
        static_cast<std::uint32_t>(mixer_.sampleRate()) * Mixer::kChannels * sizeof(std::int16_t) / 4u;
    if (SDL_GetQueuedAudioSize(device_) + bytes > limit) return;
    SDL_QueueAudio(device_, frame_.data(), bytes);
}

std::uint32_t SdlAudio::queuedBytes() const { return SDL_GetQueuedAudioSize(device_); }

}  // namespace engine::gl
