/*
 * Feeds hand-built mix states to the Mixer and checks the 16-bit stereo samples it appends, then
 * plays a source through the whole engine into a WAV file. Flat, Voice and Frame build the input:
 * a constant clip, a voice on it and one frame's state. Constant clips make the expected output a
 * plain sum, independent of resampling. Mix adds to the end of the output vector, so a test clears
 * it whenever it wants one frame alone.
 */
#include <fstream>

#include "engine/audio/Mixer.h"
#include "engine/audio/Wav.h"
#include "engine/audio/WavFileAudio.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::AudioClip;
using engine::AudioVoice;
using engine::MixState;

// A mono clip at 100 Hz whose every sample is `value`.
std::shared_ptr<AudioClip> Flat(std::int16_t value, int samples = 100) {
    // The default 100 samples at 100 Hz last one second.
    return std::make_shared<AudioClip>("flat", 100, 1,
                                       std::vector<std::int16_t>(static_cast<std::size_t>(samples), value));
}

// The default of 0.01 s gives 10 stereo frames on a mixer running at 1000 Hz.
MixState Frame(std::vector<AudioVoice> voices, float dt = 0.01f) {
    MixState mix;
    mix.voices = std::move(voices);
    mix.deltaTime = dt;
    return mix;
}

// The time is where the voice stands at the end of the frame and advanced is how far it moved to
// get there, so the frame covers time - advanced up to time.
AudioVoice Voice(std::shared_ptr<AudioClip> clip, float time, float advanced, float volume = 1.0f,
                 bool loop = false) {
    AudioVoice v;
    v.clip = clip->name();
    v.time = time;
    v.advanced = advanced;
    v.volume = volume;
    v.loop = loop;
    // Moving the pointer comes last because the name is read through it above.
    v.source = std::move(clip);
    return v;
}

TEST(MixerTest, VoicesAreScaledSummedAndSaturated) {
    engine::Mixer mixer(1000);
    std::vector<std::int16_t> out;
    mixer.Mix(Frame({Voice(Flat(1000), 0.5f, 0.01f, 0.5f), Voice(Flat(300), 0.5f, 0.01f)}), out);
    ASSERT_EQ(out.size(), 20u);  // 10 stereo samples for 0.01 s at 1000 Hz
    // 1000 at half volume plus 300 at full volume is 800, on both channels.
    for (auto s : out) EXPECT_EQ(s, 800);
    out.clear();
    mixer.Mix(Frame({Voice(Flat(30000), 0.5f, 0.01f), Voice(Flat(30000), 0.5f, 0.01f)}), out);
    // The sum of 60000 does not fit in 16 bits and is held at the largest value instead of
    // wrapping to a negative one.
    for (auto s : out) EXPECT_EQ(s, 32767);
    // The count runs over the mixer's life in stereo frames, 10 for each call, and clearing the
    // vector does not reset it.
    EXPECT_EQ(mixer.framesWritten(), 20);
}

TEST(MixerTest, ASoundStartedThisFrameOrPastItsEndIsSilentAndALoopWraps) {
    engine::Mixer mixer(1000);
    std::vector<std::int16_t> out;
    auto clip = Flat(500);  // one second long
    // The first voice has advanced by 0, so it has nothing to play yet; the second stands at 1.2 s
    // of a one-second clip.
    mixer.Mix(Frame({Voice(clip, 0.0f, 0.0f), Voice(clip, 1.2f, 0.01f)}), out);
    for (auto s : out) EXPECT_EQ(s, 0);
    out.clear();
    // A loop that wrapped this frame: it stood at 0.995 and now stands at 0.005.
    mixer.Mix(Frame({Voice(clip, 0.005f, 0.01f, 1.0f, true)}), out);
    for (auto s : out) EXPECT_EQ(s, 500);
}

TEST(MixerTest, SampleCountsFollowTheFramesRealTimeExactly) {
    engine::Mixer mixer(44100);
    std::vector<std::int16_t> out;
    // Each frame is worth 735 samples per channel, and the vector is left to grow over all 60
    // calls.
    for (int i = 0; i < 60; ++i) mixer.Mix(Frame({}, 1.0f / 60.0f), out);
    EXPECT_NEAR(static_cast<double>(mixer.framesWritten()), 44100.0, 1.0);
    EXPECT_EQ(out.size(), static_cast<std::size_t>(mixer.framesWritten()) * 2);
    MixState paused = Frame({Voice(Flat(1000), 0.5f, 0.01f)});
    // The voice would be audible in this state; the paused flag alone silences it.
    paused.paused = true;
    out.clear();
    mixer.Mix(paused, out);
    for (auto s : out) EXPECT_EQ(s, 0);
}

class WavFileAudioTest : public testing_support::EngineTest {};

TEST_F(WavFileAudioTest, ARunPlaysIntoAWholeWavFile) {
    const auto file = dataPath() / "run.wav";
    std::string error;
    auto sink = engine::WavFileAudio::Create(file, error, 22050);
    ASSERT_TRUE(sink) << error;
    engine().GetSystem<engine::AudioSystem>().SetBackend(std::move(sink));
    auto* source = engine::GameObject::Create("Speaker").AddComponent<engine::AudioSource>();
    // With this off, the explicit Play below is what starts the sound.
    source->SetPlayOnAwake(false);
    source->SetClip(std::make_shared<AudioClip>("tone", 22050, 1, std::vector<std::int16_t>(22050, 4000)));
    // The tone lasts exactly one second, so looping keeps it sounding up to the last sample
    // checked.
    source->SetLoop(true);
    source->Play();
    Step(60);
    auto bytes = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    };
    engine::WavData wav;
    // The audio system still holds the sink here, so the sizes in the file's header must already
    // match the data written so far.
    ASSERT_TRUE(engine::ParseWav(bytes(), wav, error)) << error;  // whole while the run goes on
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.frequency, 22050);
    // Samples are interleaved in pairs, so half their number is the frame count, one second's
    // worth at 22050 Hz.
    EXPECT_NEAR(static_cast<double>(wav.samples.size()) / 2.0, 22050.0, 2.0);
    EXPECT_EQ(wav.samples.back(), 4000);
    // The parent folder does not exist, so Create returns nothing and fills in the error.
    EXPECT_FALSE(engine::WavFileAudio::Create(dataPath() / "no" / "such" / "folder.wav", error));
    EXPECT_NE(error.find("cannot create"), std::string::npos);
}

}  // namespace
