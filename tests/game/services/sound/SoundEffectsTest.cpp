/*
 * Covers the effect sounds from trigger to started clip: interface sounds and the coin series
 * asked for by name through SoundsController, button clicks, and FxPlayerList objects set off by
 * activation, by direct calls or by contacts. DetectCollision acts as a relay: it turns contacts
 * into events carrying the other object's tag, and the players filter those tags and start or stop
 * their source. Results are read from the audio system's list of started clips and from the state
 * of the AudioSource. SoundsController's static calls work on the controller in the scene, so
 * Controller() has to run first.
 */
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/services/sound/ButtonClickFx.h"
#include "game/services/sound/DetectCollision.h"
#include "game/services/sound/FxPlayerList.h"
#include "game/services/sound/SoundManager.h"
#include "game/services/sound/SoundsController.h"
#include "tests/game/services/sound/SoundFixture.h"
#include "tests/support/CaseNames.h"

namespace {

class SoundEffectsTest : public testing_support::SoundTest {
protected:
    // The boot scene's controller: the interface sounds and the coin player.
    SoundsController& Controller() {
        auto& object = engine::GameObject::Create("SoundsController");
        auto* coins = object.AddComponent<FxPlayerList>();
        // Keeps the coin player silent until the controller asks for coins.
        coins->triggerType = FxPlayerList::TriggerType::Manually;
        coins->soundKeeper = Keeper({MakeClip("coin", 1.0f, 0.05f)});
        coins->clipNameToPlay = "coin";
        auto* controller = object.AddComponent<SoundsController>();
        controller->fxList =
            Keeper({MakeClip("menu_click", 1.0f, 0.2f), MakeClip("upgrade_part", 0.8f, 0.5f)});
        controller->fxCoinsSound = engine::Handle<FxPlayerList>(coins);
        return *controller;
    }
    // The real times at which the coin sound started.
    std::vector<double> CoinTimes() {
        // Real time, not game time, because the coins must keep their spacing even at time scale
        // 0.
        std::vector<double> out;
        for (const auto& p : Audio().played())
            if (p.clip == "coin") out.push_back(p.realtime);
        return out;
    }
};

struct CoinCase {
    std::string name;
    int count;
    float delay;
    float timeScale;
    int plays;
    double interval;
};
void PrintTo(const CoinCase& c, std::ostream* os) { *os << c.name; }

class CoinSoundTest : public SoundEffectsTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(CoinSoundTest, SpreadsUpToTenCoinsOverPointEightSecondsOfRealTime) {
    const CoinCase& c = GetParam();
    // Frames of one millisecond let start times be checked to 1.5 ms; at 60 frames a second a
    // single frame would be ten times coarser.
    clock().SetFrameDelta(0.001);
    Controller();
    engine::Time::SetTimeScale(c.timeScale);
    // A changed time scale applies from the next frame on, so one frame passes before the start
    // time is taken.
    Step();
    const double start = engine::Time::realtimeSinceStartup();
    SoundsController::PlayCoinsRewardSound(c.count, c.delay);
    // Two seconds, well past the last expected coin at 0.5 + 9 x 0.08 = 1.22 s, so a surplus one
    // would be caught too.
    Step(2000);
    const auto times = CoinTimes();
    ASSERT_EQ(times.size(), static_cast<std::size_t>(c.plays));
    // front() on an empty vector is undefined, and the "none" and "negative" cases end here.
    if (times.empty()) return;
    EXPECT_NEAR(times.front() - start, c.delay, 0.0015);
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR(times[i] - times[i - 1], c.interval, 0.0015) << i;
}

INSTANTIATE_TEST_SUITE_P(Coins, CoinSoundTest,
                         ::testing::Values(CoinCase{"25 after half a second", 25, 0.5f, 1.0f, 10, 0.08},
                                           CoinCase{"4 at once", 4, 0.0f, 1.0f, 4, 0.2},
                                           CoinCase{"none", 0, 0.3f, 1.0f, 0, 0.0},
                                           CoinCase{"negative", -3, 0.3f, 1.0f, 0, 0.0},
                                           CoinCase{"25 while paused", 25, 0.5f, 0.0f, 10, 0.08},
                                           CoinCase{"4 while paused", 4, 0.0f, 0.0f, 4, 0.2}),
                         testing_support::CaseName{});

TEST_F(SoundEffectsTest, InterfaceSoundsAreFoundByTheirExactName) {
    Controller();
    SoundsController::Play("upgrade_part");
    // Wrong case here and a space for the underscore in the next call: neither may match or fall
    // back to another clip.
    SoundsController::Play("Upgrade_Part");
    SoundsController::Play("menu click");
    ASSERT_EQ(Played(), (std::vector<std::string>{"upgrade_part"}));
    EXPECT_EQ(Audio().played()[0].source, "FxSource");
    // The clip's own maximum volume, unreduced because the effects volume was not touched.
    EXPECT_FLOAT_EQ(Audio().played()[0].volume, 0.8f);
}

TEST_F(SoundEffectsTest, WithoutAControllerNothingPlaysAndOneWarningSaysSo) {
    // Must exist before the calls, as it only sees what is logged while it is alive.
    engine::LogCapture log;
    SoundsController::Play("menu_click");
    SoundsController::PlayCoinsRewardSound(3, 0.0f);
    // One second, longer than the 0.8 s over which coins are spread, so a late coin would show.
    Step(60);
    EXPECT_TRUE(Played().empty());
    // Two calls without a controller, yet a single warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no sounds controller"));
}

TEST_F(SoundEffectsTest, ASecondControllerRemovesItsObject) {
    SoundsController& first = Controller();
    Controller();
    Step();
    // The first controller stays the instance; the newcomer gives way together with its whole
    // object.
    EXPECT_EQ(SoundsController::instance(), &first);
    EXPECT_EQ(engine::GameObject::Find("SoundsController"), &first.gameObject());
}

TEST_F(SoundEffectsTest, AClickPlaysTheClickSoundAndItsAnimation) {
    Controller();
    auto& canvas = engine::ui::CreateCanvas("Canvas");
    engine::Button& button = engine::ui::CreateButton("Play", canvas.transform());
    auto* animator = button.gameObject().AddComponent<engine::Animator>();
    auto* fx = button.gameObject().AddComponent<ButtonClickFx>();
    fx->anim = engine::Handle<engine::Animator>(animator);
    Step();
    // Sound and animation trigger are both checked with no step in between: the click sets off
    // both at once.
    ASSERT_TRUE(button.Click());
    EXPECT_EQ(Played(), (std::vector<std::string>{"menu_click"}));
    EXPECT_TRUE(animator->GetTrigger("Click"));
}

// ---- the per-object player

class FxPlayerTest : public SoundEffectsTest {
protected:
    FxPlayerList& Player(FxPlayerList::TriggerType type, bool looped, DetectCollision* relay = nullptr) {
        auto& object = engine::GameObject::Create("Fx");
        // Kept inactive while it is set up: a WhenEnabled player starts on activation and would
        // otherwise find no clip, keeper or source yet.
        object.SetActive(false);
        auto* source = object.AddComponent<engine::AudioSource>();
        source->SetPlayOnAwake(false);
        auto* fx = object.AddComponent<FxPlayerList>();
        fx->triggerType = type;
        fx->playLooped = looped;
        fx->soundKeeper = Keeper({MakeClip("scrape", 0.5f, 0.3f), MakeClip("hit", 1.0f, 0.1f)});
        fx->clipNameToPlay = "scrape";
        fx->customAudioSource = engine::Handle<engine::AudioSource>(source);
        // Without a relay the player has no contact source, and tests call its handlers directly.
        if (relay) fx->colliders = {engine::Handle<DetectCollision>(relay)};
        object.SetActive(true);
        return *fx;
    }
    // A tagged sphere of radius 0.5 for a relay to find, or to hand to a contact handler.
    engine::Collider& Body(const std::string& tag, engine::Vector3 at) {
        auto& object = engine::GameObject::Create(tag + " body");
        object.SetTag(tag);
        object.transform().SetPosition(at);
        auto* sphere = object.AddComponent<engine::SphereCollider>();
        sphere->SetRadius(0.5f);
        return *sphere;
    }
};

TEST_F(FxPlayerTest, AStayLoopRunsWhileContactsLastAndEndsATenthOfASecondAfter) {
    auto& relayObject = engine::GameObject::Create("Relay");
    auto* relay = relayObject.AddComponent<DetectCollision>();
    relay->collisionRadius = 2.0f;
    FxPlayerList& fx = Player(FxPlayerList::TriggerType::DetectCollisionStay, true, relay);
    // At distance 1 this lies inside the relay's radius of 2; moving it to 50 later ends the
    // contact.
    engine::Collider& rider = Body("Player", {0.0f, 0.0f, 1.0f});
    // Half a second is longer than both the 0.3 s clip and the 0.1 s grace after a contact, so a
    // source still playing shows that the contacts keep the loop alive.
    Step(30);
    ASSERT_TRUE(fx.customAudioSource.Get()->isPlaying());
    EXPECT_EQ(Audio().PlayCount("scrape"), 1);  // one loop, kept going
    EXPECT_EQ(relay->collisions.size(), 1u);
    rider.transform().SetPosition({0.0f, 0.0f, 50.0f});
    const int frames = FramesUntil([&] { return !fx.customAudioSource.Get()->isPlaying(); }, 60);
    EXPECT_NEAR(frames, 6, 1);  // 0.1 s at 60 frames a second
    EXPECT_TRUE(fx.isPlaying);  // as it was at the frame's start
    Step();
    EXPECT_FALSE(fx.isPlaying);
}

TEST_F(FxPlayerTest, TheRelaySearchesOnlyWhileSomeoneListensForStays) {
    auto* relay = engine::GameObject::Create("Relay").AddComponent<DetectCollision>();
    relay->collisionRadius = 2.0f;
    Body("Player", {0.0f, 0.0f, 0.5f});
    Step(3);
    // The body is within reach, so the list is empty only because nobody has subscribed to OnStay
    // yet.
    EXPECT_TRUE(relay->collisions.empty());
    std::vector<std::string> tags;
    auto listening = relay->OnStay.Subscribe([&](const std::string& tag) { tags.push_back(tag); });
    Step(2);
    // One event per frame for a body that stays in reach.
    EXPECT_EQ(tags, (std::vector<std::string>{"Player", "Player"}));
}

TEST_F(FxPlayerTest, ContactsOfOtherTagsAreIgnored) {
    FxPlayerList& fx = Player(FxPlayerList::TriggerType::TriggerContact, false);
    // Both bodies are far apart and the handlers are called by hand, so physics plays no part; the
    // tag alone decides.
    engine::Collider& rock = Body("Rock", {10.0f, 0.0f, 0.0f});
    engine::Collider& rider = Body("Player", {20.0f, 0.0f, 0.0f});
    fx.OnTriggerEnter(rock);
    EXPECT_TRUE(Played().empty());
    fx.OnTriggerEnter(rider);
    fx.OnTriggerExit(rider);  // a one-shot player ignores the end of a contact
    EXPECT_EQ(Played(), (std::vector<std::string>{"scrape"}));
    fx.collisionTriggerTag = "Rock";
    // Tags compare with case: "rock" is not "Rock", and the count stays at the rider's one sound.
    fx.OnEnterHandler("rock");
    EXPECT_EQ(Played().size(), 1u);
}

TEST_F(FxPlayerTest, EnterAndExitStartAndStopALoopThroughTheRelay) {
    auto* relay = engine::GameObject::Create("Relay").AddComponent<DetectCollision>();
    FxPlayerList& fx = Player(FxPlayerList::TriggerType::DetectCollision, true, relay);
    relay->OnEnter.Raise("Player");
    EXPECT_TRUE(fx.customAudioSource.Get()->isPlaying());
    // An exit with a tag the player does not listen for must not end the loop the "Player" contact
    // started.
    relay->OnExit.Raise("Untagged");
    EXPECT_TRUE(fx.customAudioSource.Get()->isPlaying());
    relay->OnExit.Raise("Player");
    EXPECT_FALSE(fx.customAudioSource.Get()->isPlaying());
    // Only the player component goes; the relay lives on, and a subscription left behind would
    // call into a destroyed object.
    engine::DestroyImmediate(&fx);
    EXPECT_FALSE(relay->OnEnter.HasSubscribers());
}

TEST_F(FxPlayerTest, WhenEnabledPlaysAtOnceAndADisabledLoopStops) {
    FxPlayerList& fx = Player(FxPlayerList::TriggerType::WhenEnabled, true);
    // The activation at the end of Player() has already started it, with no step needed.
    EXPECT_TRUE(fx.customAudioSource.Get()->isPlaying());
    EXPECT_FLOAT_EQ(fx.customAudioSource.Get()->volume(), 0.5f);
    fx.SetVolumeMultiplier(0.5f);
    // Clip maximum 0.5 times multiplier 0.5, applied to the source while it plays.
    EXPECT_FLOAT_EQ(fx.customAudioSource.Get()->volume(), 0.25f);
    fx.SetEnabled(false);
    EXPECT_FALSE(fx.customAudioSource.Get()->isPlaying());
}

TEST_F(FxPlayerTest, NamesNoClipHasAndEmptyKeepersPlayNothing) {
    FxPlayerList& fx = Player(FxPlayerList::TriggerType::Manually, false);
    fx.PlayFx("no_such_clip");
    EXPECT_TRUE(Played().empty());
    // An unknown name yields a clip of volume 0 instead of an error.
    EXPECT_EQ(fx.GetClip("no_such_clip").maxVolume, 0.0f);
    // With no clips at all, a random pick has no valid index and "scrape" cannot be found; both
    // calls must return quietly.
    fx.soundKeeper = Keeper({});
    fx.PlayRandomFx();
    fx.PlayLooped();
    EXPECT_TRUE(Played().empty());
    // A single clip makes the random pick predictable.
    fx.soundKeeper = Keeper({MakeClip("hit", 1.0f, 0.1f)});
    fx.PlayRandomFx();
    EXPECT_EQ(Played(), (std::vector<std::string>{"hit"}));
}

TEST_F(FxPlayerTest, TheRelayPassesOnTheOtherObjectsTagOfEveryContact) {
    auto* relay = engine::GameObject::Create("Relay").AddComponent<DetectCollision>();
    std::vector<std::string> seen;
    auto enter = relay->OnEnter.Subscribe([&](const std::string& tag) { seen.push_back("enter " + tag); });
    auto exit = relay->OnExit.Subscribe([&](const std::string& tag) { seen.push_back("exit " + tag); });
    engine::Collider& rider = Body("Player", {5.0f, 0.0f, 0.0f});
    // Triggers hand over the collider and collisions a struct with the other object, but both end
    // in the same two events. The relay lets "Rock" through as well, since filtering by tag is the
    // player's task.
    relay->OnTriggerEnter(rider);
    engine::Collision hit;
    hit.gameObject = &Body("Rock", {9.0f, 0.0f, 0.0f}).gameObject();
    relay->OnCollisionEnter(hit);
    relay->OnCollisionExit(hit);
    relay->OnTriggerExit(rider);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter Player", "enter Rock", "exit Rock", "exit Player"}));
}

}  // namespace
