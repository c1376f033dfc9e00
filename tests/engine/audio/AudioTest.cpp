/*
 * Plays clips through AudioSource components and checks the state, position, mix and warnings that
 * result as frames pass. Playback moves by real frame time, a sixtieth of a second per step,
 * whatever the time scale says. A source started between frames advances in the next frame, while
 * one started inside a frame's Update stays at 0 until the frame after; the second half of the
 * tests covers that with the Jingle behaviour.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Assets.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

class AudioTest : public testing_support::EngineTest {
protected:
    // Each call creates a new object; the source belongs to that object, not to the test.
    AudioSource& Source(const char* name = "FxSource") {
        auto* s = GameObject::Create(name).AddComponent<AudioSource>();
        return *s;
    }
};

TEST_F(AudioTest, PlayingStateFollowsTheClipInRealTime) {
    AudioSource& music = Source("MusicSource");
    music.SetClip(AudioClip::Create("theme", 1.0f));
    music.Play();
    EXPECT_TRUE(music.isPlaying());
    Step(59);
    EXPECT_TRUE(music.isPlaying());
    // Started between frames: each of the 59 frames plays a sixtieth of a second.
    EXPECT_NEAR(music.time(), 59.0f / 60.0f, 1e-4f);
    // 61 frames in total take the sound past the clip's one second.
    Step(2);
    EXPECT_FALSE(music.isPlaying());

    // The time scale does not hold sound back; pausing does.
    Time::SetTimeScale(0.0f);
    music.SetLoop(true);
    music.Play();
    Step(90);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_NEAR(music.time(), 0.5f, 1e-3f);  // 1.5 s of a looping 1 s clip
    music.Pause();
    Step(30);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_TRUE(music.isPaused());
    music.UnPause();
    Step();
    // The 30 paused frames add nothing: 30/60 s before the pause plus one frame after it make
    // 31/60 s.
    EXPECT_NEAR(music.time(), 31.0f / 60.0f, 1e-3f);
    music.Stop();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_FLOAT_EQ(music.time(), 0.0f);

    auto& audio = engine().GetSystem<AudioSystem>();
    // The two Play calls count; resuming with UnPause does not.
    EXPECT_EQ(audio.PlayCount("theme"), 2);
}

TEST_F(AudioTest, OneShotsPlayAlongsideAndInactiveSourcesRefuse) {
    LogCapture log;
    AudioSource& fx = Source();
    auto click = AudioClip::Create("click", 0.1f);
    fx.PlayOneShot(click, 0.5f);
    fx.PlayOneShot(click);
    EXPECT_TRUE(fx.isPlaying());
    Step();
    // Both one-shots come from the same source, yet each gets its own voice, in the order they
    // were started.
    ASSERT_EQ(engine().GetSystem<AudioSystem>().lastMix().voices.size(), 2u);
    EXPECT_FLOAT_EQ(engine().GetSystem<AudioSystem>().lastMix().voices[0].volume, 0.5f);
    // Eight frames make about 0.133 s, longer than the 0.1 s click.
    Step(7);
    EXPECT_FALSE(fx.isPlaying());

    fx.Play();  // no clip: warned once
    fx.Play();
    fx.gameObject().SetActive(false);
    fx.SetClip(click);
    fx.Play();
    EXPECT_FALSE(fx.isPlaying());
    // One warning covers both Play calls without a clip, the other the Play on an inactive object.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains("disabled audio source"));
    // The two one-shots are counted, the refused Play is not.
    EXPECT_EQ(engine().GetSystem<AudioSystem>().PlayCount("click"), 2);

    // A clip by a missing name is no clip, logged once.
    EXPECT_EQ(AudioClip::Find("win"), nullptr);
    EXPECT_EQ(AudioClip::Find("win"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
    // Registering the clip after two failed lookups still makes it available, so a miss is not
    // remembered as the answer.
    Assets::Register<AudioClip>("win", AudioClip::Create("win", 2.0f));
    EXPECT_FLOAT_EQ(AudioClip::Find("win")->length(), 2.0f);

    fx.gameObject().SetActive(true);
    fx.SetVolume(3.0f);
    EXPECT_FLOAT_EQ(fx.volume(), 1.0f);
    // The listener's pause holds the source at 0 even though Play was called.
    AudioListener::SetPause(true);
    fx.Play();
    Step(30);
    EXPECT_FLOAT_EQ(fx.time(), 0.0f);
}

}  // namespace

namespace {

using namespace engine;

// Started from a behaviour inside a frame, a sound has not played yet when that frame ends.
struct Jingle : Behaviour {
    AudioSource* source = nullptr;
    void Update() override {
        // The check for time 0 limits the start to a source that is idle at its beginning.
        if (source && !source->isPlaying() && source->time() == 0.0f) source->Play();
    }
};

class AudioFrameTest : public testing_support::EngineTest {};

TEST_F(AudioFrameTest, TheFrameASoundStartsInDoesNotCount) {
    GameObject& o = GameObject::Create("SoundManager");
    auto* s = o.AddComponent<AudioSource>();
    s->SetClip(AudioClip::Create("coin", 0.5f));
    auto* j = o.AddComponent<Jingle>();
    j->source = s;
    Step();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    // Clearing the pointer keeps Update from starting the sound again once it ends.
    j->source = nullptr;
    // 30 frames are exactly the clip's 0.5 s, counted from the frame after the start.
    Step(30);
    EXPECT_FALSE(s->isPlaying());
}

}  // namespace
