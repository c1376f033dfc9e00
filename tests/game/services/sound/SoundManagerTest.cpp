/*
 * Runs SoundManager frame by frame and checks music cross-fades and stop fades, registered effect
 * loops and their periodic sweep, stored volumes and the listener's position. Fades and the sweep
 * advance with scaled game time, so durations are counted in frames at 60 a second, with a frame
 * of tolerance where one is needed. Music tests first let a track settle through PlayAndSettle,
 * because a new fade begun during an old one would disturb the measurement.
 */
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/config/PlayerControllerInterface.h"
#include "game/core/data/Prefs.h"
#include "game/services/sound/MusicPlayer.h"
#include "game/services/sound/SoundManager.h"
#include "tests/game/core/config/FakeBike.h"
#include "tests/game/services/sound/SoundFixture.h"

namespace {

class SoundManagerTest : public testing_support::SoundTest {
protected:
    engine::AudioSource& Music() { return *SoundManager::Instance()->musicSource.Get(); }
    // Starts `clip` and waits until its cross-fade has ended (a stop fade started while
    // it runs would fight it, as the two always have).
    void PlayAndSettle(const Clip& clip, float volume = 1.0f,
                       MusicVolumeSetting s = MusicVolumeSetting::None) {
        SoundManager::PlayMusic(clip, volume, s);
        // The volume a settled track must reach exactly, since the wait below compares floats for
        // equality.
        const float target = clip.maxVolume * volume;
        FramesUntil([&] { return Music().clip() == clip.clip && Music().volume() == target; });
        // One more frame lets the fade itself finish after the volume has arrived.
        Step();
    }
};

TEST_F(SoundManagerTest, ACrossFadeFromPointSixTakesASecondDownThenRisesAtOnePerSecond) {
    PlayAndSettle(MakeClip("menu_theme", 0.6f));
    ASSERT_FLOAT_EQ(Music().volume(), 0.6f);
    SoundManager::PlayMusic(MakeClip("ride_theme", 0.8f), 1.0f);
    // The clip is swapped only when the old one has faded out, so the frame in which the name
    // changes marks the end of the way down.
    const int down = FramesUntil([&] { return Music().clip()->name() == "ride_theme"; });
    EXPECT_NEAR(down, 60, 1);  // one second at 60 frames a second
    EXPECT_TRUE(Music().isPlaying());
    Step(30);  // half a second up: 0.5 of the way at 1 per second
    EXPECT_NEAR(Music().volume(), 0.5f, 0.02f);
    // At 1 per second these frames would carry the volume to 1.5 if the target of 0.8 did not hold
    // it.
    Step(60);
    EXPECT_FLOAT_EQ(Music().volume(), 0.8f);  // stops at its target
    EXPECT_EQ(SoundManager::GetCurrentClip().clipName, "ride_theme");
}

TEST_F(SoundManagerTest, StopMusicFromPointSevenTakesSevenSeconds) {
    PlayAndSettle(MakeClip("menu_theme", 0.7f));
    SoundManager::StopMusic();
    const int frames = FramesUntil([&] { return Music().volume() <= 0.0f; });
    // Seven seconds at 60 frames a second.
    EXPECT_NEAR(frames, 420, 1);
    // The source is stopped after the volume has reached zero, so it gets a frame more.
    Step();
    EXPECT_FALSE(Music().isPlaying());
}

TEST_F(SoundManagerTest, FadesAndTheSweepStandStillAtTimeScaleZero) {
    PlayAndSettle(MakeClip("menu_theme", 0.6f));
    auto& loop = Source("Wind");
    SoundManager::PlayLooped(&loop, MakeClip("wind", 0.5f), 1.0f);
    // A stopped loop stays registered until a sweep, which makes it a probe for whether the
    // sweep's clock runs.
    SoundManager::StopLoop(&loop);
    engine::Time::SetTimeScale(0.0f);
    Step();  // the frame's time is scaled from the next frame on
    SoundManager::StopMusic();
    // Ten seconds of frames, more than the seven-second fade and the five-second sweep need, and
    // neither may move.
    Step(600);
    EXPECT_FLOAT_EQ(Music().volume(), 0.6f);
    EXPECT_EQ(SoundManager::Instance()->fxAudioSources.size(), 1u);
    engine::Time::SetTimeScale(1.0f);
    Step(60 * 6);
    EXPECT_TRUE(SoundManager::Instance()->fxAudioSources.empty());  // swept once past 5 s
}

TEST_F(SoundManagerTest, TheSweepWaitsFiveSecondsAndKeepsPlayingLoops) {
    // Called for its effect alone: the manager is in place before any loop is registered.
    SoundManager::Instance();
    auto& playing = Source("Chain");
    auto& stopped = Source("Brake");
    SoundManager::PlayLooped(&playing, MakeClip("chain", 1.0f), 1.0f);
    SoundManager::PlayLooped(&stopped, MakeClip("brake", 1.0f), 1.0f);
    SoundManager::PlayLooped(&playing, MakeClip("chain", 1.0f), 1.0f);  // once per source
    ASSERT_EQ(SoundManager::Instance()->fxAudioSources.size(), 2u);
    SoundManager::StopLoop(&stopped);
    // 298 frames, just short of the 300 that make five seconds; the four frames after that cross
    // the mark.
    Step(60 * 5 - 2);
    EXPECT_EQ(SoundManager::Instance()->fxAudioSources.size(), 2u);
    Step(4);
    ASSERT_EQ(SoundManager::Instance()->fxAudioSources.size(), 1u);
    // The stopped loop was the one dropped; the playing one keeps its entry.
    EXPECT_EQ(SoundManager::Instance()->fxAudioSources[0].audioSource.Get(), &playing);
}

TEST_F(SoundManagerTest, WithEffectsOffNoLoopStartsAndARunningOneGoesOnSilently) {
    auto& running = Source("Wind");
    SoundManager::Instance();
    SoundManager::PlayLooped(&running, MakeClip("wind", 0.5f), 1.0f);
    ASSERT_TRUE(running.isPlaying());
    SoundManager::SetFxVolume(0.0f);
    EXPECT_TRUE(running.isPlaying());
    EXPECT_FLOAT_EQ(running.volume(), 0.0f);
    auto& other = Source("Surface");
    SoundManager::PlayLooped(&other, MakeClip("gravel", 0.5f), 1.0f);
    EXPECT_FALSE(other.isPlaying());
    // The refused loop was not registered either.
    EXPECT_EQ(SoundManager::Instance()->fxAudioSources.size(), 1u);
    std::vector<std::shared_ptr<engine::AudioClip>> clips{MakeClip("hit", 1.0f).clip};
    // False even though a clip is on offer: with effects off, no one-shot is started.
    EXPECT_FALSE(SoundManager::PlayFx(nullptr, 1.0f, &clips));
    SoundManager::SetFxVolume(0.5f);
    // 0.5 x 0.5. Scaling the current volume instead would leave the loop at 0 for good once
    // effects had been switched off.
    EXPECT_FLOAT_EQ(running.volume(), 0.25f);  // the clip's full volume times the effects volume
}

TEST_F(SoundManagerTest, ARandomPickFromNothingPlaysNothing) {
    std::vector<std::shared_ptr<engine::AudioClip>> none;
    // An empty list and a null one both report false, with no pick attempted.
    EXPECT_FALSE(SoundManager::PlayFx(nullptr, 1.0f, &none));
    EXPECT_FALSE(SoundManager::PlayFx(nullptr, 1.0f, nullptr));
    std::vector<std::shared_ptr<engine::AudioClip>> one{MakeClip("hit", 1.0f).clip};
    SoundManager::SetFxVolume(0.5f);
    EXPECT_TRUE(SoundManager::PlayFx(nullptr, 0.0f, &one));  // a scale of 0 reads 1
    ASSERT_EQ(Played(), (std::vector<std::string>{"hit"}));
    // Bare audio clips carry no maximum volume, so only the scale, read as 1, and the effects
    // volume of 0.5 count.
    EXPECT_FLOAT_EQ(Audio().played().back().volume, 0.5f);
    EXPECT_EQ(SoundKeeper().GetRandomClipFromList().clip, nullptr);
}

TEST_F(SoundManagerTest, TheListenerFollowsTheBikeOrWaitsFarAway) {
    SoundManager::Instance();
    Step();
    EXPECT_EQ(SoundManager::Instance()->transform().position(), SoundManager::posIfNoPlayer);
    FakeBike bike;
    bike.position = {3.0f, 1.0f, -20.0f};
    // The lookup holds a reference to the local bike, so it must be cleared before the bike goes
    // out of scope; the reset below does that and also brings the listener back to its waiting
    // place.
    PlayerControllerInterface::SetControlledLookup(
        [&bike]() -> const PlayerControllerInterface* { return &bike; });
    Step();
    EXPECT_EQ(SoundManager::Instance()->transform().position(), bike.position);
    PlayerControllerInterface::SetControlledLookup(nullptr);
    Step();
    EXPECT_EQ(SoundManager::Instance()->transform().position(), SoundManager::posIfNoPlayer);
}

TEST_F(SoundManagerTest, AVolumeChangeReachesThePlayingTrackOnlyWhenItStartedWithThatVolume) {
    SoundManager::SetMusicVolume(0.5f);
    SoundManager::SetInGamemusicVolume(0.8f);
    // Starts at 0.6 x 0.5 = 0.3 and is marked as following the menu volume.
    PlayAndSettle(MakeClip("menu_theme", 0.6f), SoundManager::musicVolume(), MusicVolumeSetting::Menu);
    ASSERT_FLOAT_EQ(Music().volume(), 0.3f);
    // The track follows the menu volume, so the in-game setting passes it by.
    SoundManager::SetInGamemusicVolume(0.2f);
    EXPECT_FLOAT_EQ(Music().volume(), 0.3f);
    SoundManager::SetMusicVolume(1.0f);
    // Recomputed from the clip's maximum, 0.6 x 1.0, and applied without a fade or a step.
    EXPECT_FLOAT_EQ(Music().volume(), 0.6f);
    // Now the roles are reversed: 1.0 x 0.2 follows the in-game volume, and the menu change to 0.1
    // is ignored.
    PlayAndSettle(MakeClip("ride_theme", 1.0f), SoundManager::inGamemusicVolume(),
                  MusicVolumeSetting::InGame);
    SoundManager::SetMusicVolume(0.1f);
    EXPECT_FLOAT_EQ(Music().volume(), 0.2f);
    SoundManager::SetInGamemusicVolume(0.4f);
    EXPECT_FLOAT_EQ(Music().volume(), 0.4f);
}

TEST_F(SoundManagerTest, StoredVolumesAreKeptInRange) {
    SoundManager::SetMusicVolume(3.0f);
    SoundManager::SetFxVolume(-1.0f);
    // NaN fails every ordered comparison, so a plain limit to 0 and 1 may let it through; it has
    // to end up as 1.
    SoundManager::SetInGamemusicVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(SoundManager::musicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(SoundManager::fxVolume(), 0.0f);
    EXPECT_FLOAT_EQ(SoundManager::inGamemusicVolume(), 1.0f);
    // Goes around the setter, so the range must be enforced on reading as well as on writing.
    QEL::Firebase::Prefs::Set("musicVolume", 7.5f);  // written by hand, out of range
    EXPECT_FLOAT_EQ(SoundManager::musicVolume(), 1.0f);
}

TEST_F(SoundManagerTest, AMusicPlayerStartsItsTrackAndAnUnknownNameFadesToSilence) {
    auto keeper = Keeper({MakeClip("menu_theme", 0.5f)});
    SoundManager::SetMusicVolume(0.8f);
    auto& object = engine::GameObject::Create("Music");
    // Inactive during setup, because the player starts its track on activation.
    object.SetActive(false);
    auto* player = object.AddComponent<MusicPlayer>();
    player->soundKeeper = keeper;
    player->clipNameToPlay = "menu_theme";
    player->isMainMenu = true;
    player->stopMusicOndisable = true;
    object.SetActive(true);
    // Clip maximum 0.5 times music volume 0.8 gives 0.4.
    FramesUntil([&] { return Music().volume() >= 0.4f; });
    EXPECT_FLOAT_EQ(Music().volume(), 0.4f);
    Step();
    EXPECT_EQ(Played(), (std::vector<std::string>{"menu_theme"}));

    object.SetActive(false);  // fades out over 7 s
    Step(60 * 7 + 2);
    EXPECT_FALSE(Music().isPlaying());

    player->clipNameToPlay = "no_such_track";
    object.SetActive(true);
    Step(120);
    EXPECT_FALSE(Music().isPlaying());
    // Nothing new was started: the only entry is still the first track, and previousClip below
    // keeps its name too.
    EXPECT_EQ(Played().size(), 1u);
    EXPECT_EQ(player->previousClip.clipName, "menu_theme");
}

TEST_F(SoundManagerTest, AFadeInRisesOverSevenSecondsAndStopsAtItsVolume) {
    // A volume of 0 still sets the track going, which gives the fade-in something to raise.
    PlayAndSettle(MakeClip("menu_theme", 1.0f), 0.0f);  // started silent
    ASSERT_FLOAT_EQ(Music().volume(), 0.0f);
    SoundManager::VolumeUpMusic(0.7f);
    const int frames = FramesUntil([&] { return Music().volume() >= 0.7f; });
    EXPECT_NEAR(frames, 420, 1);
    // Ten further frames show that the rise does not overshoot.
    Step(10);
    EXPECT_FLOAT_EQ(Music().volume(), 0.7f);
}

TEST_F(SoundManagerTest, PauseAndResumeReachEveryRegisteredLoop) {
    SoundManager::Instance();
    auto& a = Source("Chain");
    auto& b = Source("Wind");
    SoundManager::PlayLooped(&a, MakeClip("chain", 1.0f), 1.0f);
    SoundManager::PlayLooped(&b, MakeClip("wind", 1.0f), 1.0f);
    // Leaves a registered entry whose source is gone; pausing and resuming must step over it and
    // still reach the other loop.
    engine::DestroyImmediate(&b.gameObject());
    SoundManager::PauseFX();
    EXPECT_TRUE(a.isPaused());
    SoundManager::ResumeFX();
    EXPECT_TRUE(a.isPlaying());
}

}  // namespace
