/*
 * Streams mixed sound into a WAV file. Create opens the file and writes a header for zero samples;
 * each Submit then mixes one frame, appends its bytes and rewrites the header with the new size.
 * Between calls the file position rests at the end of the data, which the appending relies on. The
 * first failure, or reaching the size cap, sets `failed_`, and from then on nothing more is
 * written, not even by the destructor.
 */
#include "engine/audio/WavFileAudio.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Low enough that the header's 32-bit sizes hold it, and that the offset passed to fseek fits a
// 32-bit long.
constexpr std::uint64_t kMaxDataBytes = 2'000'000'000ull;
constexpr std::size_t kHeaderBytes = 44;

void Put32(std::array<std::uint8_t, kHeaderBytes>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Put16(std::array<std::uint8_t, kHeaderBytes>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void PutTag(std::array<std::uint8_t, kHeaderBytes>& b, std::size_t at, const char* tag) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(tag[i]);
}

}  // namespace

std::unique_ptr<WavFileAudio> WavFileAudio::Create(const std::filesystem::path& file, std::string& error,
                                                   int sampleRate) {
    std::unique_ptr<std::FILE, FileCloser> handle(std::fopen(file.c_str(), "wb"));
    if (!handle) {
        error = "cannot create " + file.string();
        return nullptr;
    }
    // The constructor is private, so make_unique could not call it.
    std::unique_ptr<WavFileAudio> sink(new WavFileAudio(std::move(handle), sampleRate));
    if (!sink->WriteHeader()) {
        error = "cannot write " + file.string();
        return nullptr;
    }
    return sink;
}

WavFileAudio::WavFileAudio(std::unique_ptr<std::FILE, FileCloser> file, int sampleRate)
    : file_(std::move(file)), mixer_(sampleRate) {}

WavFileAudio::~WavFileAudio() {
    // The file is still open here: `file_` closes it only when the members are destroyed, after
    // this body.
    if (file_ && !failed_) WriteHeader();
}

bool WavFileAudio::WriteHeader() {
    std::array<std::uint8_t, kHeaderBytes> b{};
    const auto rate = static_cast<std::uint32_t>(mixer_.sampleRate());
    const std::uint16_t channels = Mixer::kChannels;
    PutTag(b, 0, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes, so of the 44 header bytes 36
    // count.
    Put32(b, 4, static_cast<std::uint32_t>(36 + dataBytes_));
    PutTag(b, 8, "WAVE");
    PutTag(b, 12, "fmt ");
    Put32(b, 16, 16);
    Put16(b, 20, 1);  // PCM
    Put16(b, 22, channels);
    Put32(b, 24, rate);
    // Bytes per second: 44100 Hz in stereo gives 44100 * 2 * 2 = 176400.
    Put32(b, 28, rate * channels * 2);
    Put16(b, 32, static_cast<std::uint16_t>(channels * 2));
    Put16(b, 34, 16);
    PutTag(b, 36, "data");
    Put32(b, 40, static_cast<std::uint32_t>(dataBytes_));
    std::FILE* f = file_.get();
    const long end = static_cast<long>(kHeaderBytes + dataBytes_);
    // Returns to the end after the header, since the next Submit writes wherever the position
    // stands; the flush hands the bytes to the system each time.
    const bool ok = std::fseek(f, 0, SEEK_SET) == 0 && std::fwrite(b.data(), 1, b.size(), f) == b.size() &&
                    std::fseek(f, end, SEEK_SET) == 0 && std::fflush(f) == 0;
    return ok;
}

void WavFileAudio::Submit(const MixState& mix) {
    if (failed_) return;
    // Mix appends, so the last frame's samples must go first.
    frame_.clear();
    mixer_.Mix(mix, frame_);
    if (frame_.empty()) return;
    const std::uint64_t bytes = frame_.size() * sizeof(std::int16_t);
    // A frame that would cross the cap is left out whole, so the header written after the previous
    // frame still matches the data.
    if (dataBytes_ + bytes > kMaxDataBytes) {
        Debug::LogWarning("Audio: the sound file is full; the rest of the run is not written");
        failed_ = true;
        return;
    }
    // Little-endian samples, whatever the machine.
    std::vector<std::uint8_t> raw(frame_.size() * 2);
    for (std::size_t i = 0; i < frame_.size(); ++i) {
        const auto v = static_cast<std::uint16_t>(frame_[i]);
        raw[2 * i] = static_cast<std::uint8_t>(v);
        raw[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    if (std::fwrite(raw.data(), 1, raw.size(), file_.get()) != raw.size()) {
        Debug::LogError("Audio: the sound file could not be written; the rest of the run is not written");
        failed_ = true;
        return;
    }
    // Counted only after the samples are written, so the header never promises data that failed to
    // go out.
    dataBytes_ += bytes;
    if (!WriteHeader()) {
        Debug::LogError("Audio: the sound file could not be written; the rest of the run is not written");
        failed_ = true;
    }
}

double WavFileAudio::seconds() const {
    return static_cast<double>(mixer_.framesWritten()) / static_cast<double>(mixer_.sampleRate());
}

}  // namespace engine
