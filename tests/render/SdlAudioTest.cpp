#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/Audio.h"
#include "engine/render/gl/SdlAudio.h"

namespace {

using engine::gl::SdlAudio;

// The driver is chosen by SDL_AUDIODRIVER when the sound subsystem starts; each case
// starts and stops it.
class SdlAudioDriver : public ::testing::Test {
protected:
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(SdlAudioDriver, NoDeviceIsOneReasonAndNoBackEnd) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    EXPECT_EQ(SdlAudio::Open(error), nullptr);
    EXPECT_NE(error.find("no sound device"), std::string::npos) << error;
}

TEST_F(SdlAudioDriver, QueuesEachFramesMixAndKeepsTheQueueShort) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto audio = SdlAudio::Open(error);
    ASSERT_NE(audio, nullptr) << error;
    // One second of a loud clip, a sixtieth at a time.
    auto clip =
        std::make_shared<engine::AudioClip>("tone", 44100, 2, std::vector<std::int16_t>(88200, 12000));
    engine::MixState mix;
    mix.deltaTime = 1.0f / 60.0f;
    engine::AudioVoice voice;
    voice.clip = "tone";
    voice.source = clip;
    voice.advanced = mix.deltaTime;
    for (int frame = 0; frame < 60; ++frame) {
        voice.time = voice.advanced * static_cast<float>(frame + 1);
        mix.voices = {voice};
        audio->Submit(mix);
    }
    // Never more than a quarter of a second waits, however fast the frames come.
    EXPECT_LE(audio->queuedBytes(), 44100u * 2u * 2u / 4u + 44100u * 2u * 2u / 60u);
}

}  // namespace
