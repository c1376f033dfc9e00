/*
 * Builds WAV files byte by byte and checks how ParseWav and AudioClip::Load read them. The Wav
 * function makes well-formed files, and the bad cases are derived from it by odd arguments or by
 * cutting bytes off the end. The parser tests work on memory alone and compare the reason given
 * for a refusal. The resource tests write the bytes into a mounted temporary folder and load them
 * by a path without its extension.
 */
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/audio/Wav.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::AudioClip;

// A WAV file in memory: a RIFF header, a format chunk and a data chunk of `frames` frames.
std::vector<std::uint8_t> Wav(int channels, int frequency, int frames, int format = 1, int bits = 16) {
    std::vector<std::uint8_t> b;
    // WAV numbers are little-endian, so the low byte goes first.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    // Copies four characters and leaves out the terminating zero, as chunk names have none.
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    // 441 stereo frames of 16 bits make 441 * 2 * 2 = 1764 bytes.
    const auto dataBytes = static_cast<std::uint32_t>(frames * channels * bits / 8);
    tag("RIFF");
    // The size counts what follows this field: 4 bytes of WAVE, 24 of format chunk and 8 of data
    // header make 36, and the LIST chunk adds 8 + 1 + 1 = 10.
    u32(36 + 10 + dataBytes);
    tag("WAVE");
    tag("LIST");  // a chunk the reader skips, of odd length with its pad byte
    u32(1);
    b.push_back('x');
    // The pad byte is not part of the chunk's size of 1; a reader that ignored it would look for
    // the next chunk one byte too early.
    b.push_back(0);
    tag("fmt ");
    u32(16);
    u16(static_cast<std::uint16_t>(format));
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(frequency));
    // Bytes per second, followed by bytes per frame.
    u32(static_cast<std::uint32_t>(frequency * channels * bits / 8));
    u16(static_cast<std::uint16_t>(channels * bits / 8));
    u16(static_cast<std::uint16_t>(bits));
    tag("data");
    u32(dataBytes);
    // A ramp in steps of 7 lets a test recognise a sample by its index: sample 3 is 21.
    for (std::uint32_t i = 0; i < dataBytes / 2; ++i) u16(static_cast<std::uint16_t>(i * 7));
    return b;
}

TEST(WavTest, ReadsSixteenBitPcmAndSkipsOtherChunks) {
    engine::WavData wav;
    std::string error;
    ASSERT_TRUE(engine::ParseWav(Wav(2, 22050, 441), wav, error)) << error;
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.frequency, 22050);
    // 441 frames of two channels give 882 samples, kept interleaved.
    ASSERT_EQ(wav.samples.size(), 882u);
    EXPECT_EQ(wav.samples[3], 21);
}

struct BadCase {
    std::string name;
    std::vector<std::uint8_t> bytes;
    // A part of the expected error text, not the whole message.
    std::string reason;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

std::vector<BadCase> BadCases() {
    auto truncated = Wav(1, 44100, 100);
    // The header still announces 200 bytes of data, but only 189 remain.
    truncated.resize(truncated.size() - 11);
    auto noData = Wav(1, 44100, 0);
    // With no frames, the last 8 bytes are the data chunk's name and size, so removing them leaves
    // a file that ends after its format chunk.
    noData.resize(noData.size() - 8);
    return {
        {"truncated data", truncated, "truncated"},
        {"float samples", Wav(1, 44100, 10, 3, 32), "not 16-bit PCM"},
        {"eight bit", Wav(1, 44100, 10, 1, 8), "not 16-bit PCM"},
        {"compressed", Wav(1, 44100, 10, 2, 16), "not 16-bit PCM"},
        {"no riff", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a RIFF"},
        {"empty", {}, "not a RIFF"},
        {"no data chunk", noData, "no data chunk"},
        {"no channels", Wav(0, 44100, 0), "implausible"},
    };
}

class WavBadInputTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(WavBadInputTest, IsRefusedWithItsReason) {
    engine::WavData wav;
    std::string error;
    EXPECT_FALSE(engine::ParseWav(GetParam().bytes, wav, error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Wav, WavBadInputTest, ::testing::ValuesIn(BadCases()), testing_support::CaseName{});

class WavResourceTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Resources::Mount(mount_.path());
    }
    // The stream is a temporary that closes at the end of its statement, so the bytes are on disk
    // before a test loads them.
    void Put(const std::string& rel, const std::vector<std::uint8_t>& bytes) {
        auto p = mount_.path() / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    testing_support::TempDir mount_;
};

TEST_F(WavResourceTest, AClipKeepsItsSamplesAndItsLengthComesFromThem) {
    Put("Audio/menu_click.wav", Wav(2, 44100, 11025));
    auto clip = AudioClip::Load("Audio/menu_click");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "menu_click");
    // Length is frames over frequency, 11025 / 44100, and does not depend on the two channels.
    EXPECT_FLOAT_EQ(clip->length(), 0.25f);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->sampleData().size(), 22050u);
}

TEST_F(WavResourceTest, AMissingOrBrokenFileIsAnEmptySilentClipAndAnError) {
    auto truncated = Wav(1, 44100, 100);
    // 40 bytes end inside the format chunk: 12 of RIFF header, 10 of LIST chunk and 18 of the
    // format chunk's 24.
    truncated.resize(40);
    Put("Audio/broken.wav", truncated);
    engine::LogCapture log;
    for (const char* path : {"Audio/broken", "Audio/absent"}) {
        auto clip = AudioClip::Load(path);
        // Even a failed load returns a clip, so callers get an object with length 0 rather than
        // null.
        ASSERT_TRUE(clip) << path;
        EXPECT_EQ(clip->length(), 0.0f);
        EXPECT_TRUE(clip->sampleData().empty());
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"Audio/broken\" is not a usable sound"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Audio/absent"));
}

}  // namespace
