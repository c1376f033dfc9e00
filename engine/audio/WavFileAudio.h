#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"

namespace engine {

// A sound back end that writes what a run plays into a WAV file (16-bit stereo PCM), so
// that a headless run can be listened to. The file is whole after every frame: its header
// is brought up to date as the samples grow. Past 2 GB of sound it stops writing (logged).
class WavFileAudio final : public AudioBackend {
public:
    // Null, with the reason in `error`, when the file cannot be created.
    static std::unique_ptr<WavFileAudio> Create(const std::filesystem::path& file, std::string& error,
                                                int sampleRate = 44100);
    ~WavFileAudio() override;

    void Submit(const MixState& mix) override;
    // Seconds of sound written.
    double seconds() const;

private:
    struct FileCloser {
        void operator()(std::FILE* f) const {
            if (f) std::fclose(f);
        }
    };
    WavFileAudio(std::unique_ptr<std::FILE, FileCloser> file, int sampleRate);
    bool WriteHeader();

    std::unique_ptr<std::FILE, FileCloser> file_;
    Mixer mixer_;
    std::vector<std::int16_t> frame_;
    std::uint64_t dataBytes_ = 0;
    bool failed_ = false;
};

}  // namespace engine
