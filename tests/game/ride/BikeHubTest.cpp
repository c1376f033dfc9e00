/*
 * Checks the bike's hub: its averaged pitch, the speed lost in turns, booster bonuses, the events
 * it listens to, the equipped parts and the dirt test. Most of it is driven by tables whose cases
 * set up one bike and call the hub's methods directly. Much of the state is shared and static,
 * such as the booster config, the player's profile, the online flag and the event lists, so a test
 * puts it in place before the bike that reads it wakes up. Boosters reach a hub through raised
 * events, and currentBooster shows whether it heard them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/config/RideTuningAssets.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkIdentity.h"
#include "tests/game/ride/RideTestSupport.h"

using engine::Quaternion;
using engine::Vector3;
using namespace ride_test;

namespace {

// ---- pitch samples ------------------------------------------------------------------------

struct PitchCase {
    const char* name;
    float eulerX;
    float sample;
    // Whether a body can be turned to read back this pitch (Euler x reads back in 0..90
    // and 270..360).
    bool throughBody = true;
};

void PrintTo(const PitchCase& c, std::ostream* os) { *os << c.name; }

class PitchSamples : public RideTest, public ::testing::WithParamInterface<PitchCase> {};

// Checks the conversion twice: as a bare function of the angle, then through a real body and the
// hub's average.
TEST_P(PitchSamples, OneSampleOfTheBodysPitch) {
    const auto& c = GetParam();
    EXPECT_NEAR(PitchSample(c.eulerX), c.sample, 1e-4f);
    if (!c.throughBody) return;
    FlatRoad();
    PlayerController& hub = Bike();
    Body(hub).SetRotation(Quaternion::Euler(c.eulerX, 0, 0));
    // Drops samples taken since the bike was made, so that the average is this one sample.
    hub.angles.clear();
    hub.CalculateAngle();
    // The tolerance is wider than for the bare function because the angle goes into a quaternion
    // and is read back from it.
    EXPECT_NEAR(hub.averageAngle, c.sample, 2e-3f);
    EXPECT_NEAR(hub.GetAngleClamped(), c.sample, 2e-3f);
}

// Angles above 180 count as negative, then 1.423 is added: 350 is -10 and gives -8.577. 357 gives
// -1.577, which falls in the level band and reads 0, while 353 gives -5.577 and is kept. 89 would
// give 90.423 and is capped at 90; 200 would give -158.577 and is capped at -90.
INSTANTIATE_TEST_SUITE_P(Table, PitchSamples,
                         ::testing::Values(PitchCase{"3 degrees nose up reads level", 357, 0},
                                           PitchCase{"10 degrees nose up", 350, -8.577f},
                                           PitchCase{"89 degrees nose down caps at 90", 89, 90},
                                           PitchCase{"level reads the offset", 0, 1.423f},
                                           PitchCase{"steeply nose up", 275, -83.577f},
                                           PitchCase{"beyond -90 caps at -90", 200, -90, false},
                                           PitchCase{"just past the level band", 353, -5.577f}),
                         CaseName<PitchCase>);

TEST_F(RideTest, TheHundredAndFirstSampleDropsTheFirst) {
    FlatRoad();
    PlayerController& hub = Bike();
    // The sample counts below are written for a window of 100, so another tuning value should stop
    // the test here.
    ASSERT_EQ(PlayerParameters::GetGlobalConfig()->angleCalculationsCount, 100);
    hub.angles.clear();
    Body(hub).SetRotation(Quaternion::Euler(20, 0, 0));
    hub.CalculateAngle();
    Body(hub).SetRotation(Quaternion::Euler(10, 0, 0));
    for (int i = 0; i < 99; ++i) hub.CalculateAngle();
    ASSERT_EQ(hub.angles.size(), 100u);
    // The front of the list is the oldest sample: 20 + 1.423, from the single call before the
    // loop.
    EXPECT_NEAR(hub.angles.front(), 21.423f, 2e-3f);
    Body(hub).SetRotation(Quaternion::Euler(350, 0, 0));
    hub.CalculateAngle();
    ASSERT_EQ(hub.angles.size(), 100u);
    EXPECT_NEAR(hub.angles.front(), 11.423f, 2e-3f);
    // The window is now 99 samples of 11.423 and one of -8.577, an average of 11.223. Had the
    // first sample still counted, the result would be higher.
    EXPECT_NEAR(hub.averageAngle, (99 * 11.423f - 8.577f) / 100, 2e-3f);
}

// ---- steering speed loss ------------------------------------------------------------------

struct LossCase {
    const char* name;
    float horizontal;
    bool reverse;
    float expected;
};

void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }

class SpeedLoss : public RideTest, public ::testing::WithParamInterface<LossCase> {};

// At maximum speed the loss is the statistic times the size of the steer, whichever side it is on:
// 0.3 * 0.5 = 0.15 for half steer left.
TEST_P(SpeedLoss, AtTheRidersMaximumSpeed) {
    const auto& c = GetParam();
    FlatRoad();
    PlayerController& hub = Bike();
    auto stats = PlayerParameters::GetConfig(true);
    stats->speedLossOnTurn = 0.3f;
    // The frame's pitch sample first, so that the maximum speed read here is the one the
    // frame reads.
    hub.angles.clear();
    hub.CalculateAngle();
    hub.PlayerSpeed = stats->GetMaxSpeed(hub);
    // Unlike any value that the formula gives in this table, so it shows whether Update wrote the
    // field. Reverse must leave it as it is.
    hub.speedLossOnTurn = 0.7f;
    hub.input->Horizontal = c.horizontal;
    hub.input->reverse = c.reverse;
    hub.Update();
    EXPECT_NEAR(hub.speedLossOnTurn, c.expected, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Table, SpeedLoss,
                         ::testing::Values(LossCase{"full steer gives the statistic", 1, false, 0.3f},
                                           LossCase{"half steer left gives half", -0.5f, false, 0.15f},
                                           LossCase{"no steer gives none", 0, false, 0},
                                           LossCase{"reverse keeps what it was", 1, true, 0.7f},
                                           LossCase{"a steer that is not a number reads as none", NAN, false,
                                                    0}),
                         CaseName<LossCase>);

// ---- boosters -----------------------------------------------------------------------------

BoosterEffectData Effect(const char* effect, std::vector<float> bonuses) {
    BoosterEffectData d;
    d.effect = effect;
    d.bonuses = std::move(bonuses);
    return d;
}

// Keeps the levels in the order given, which matters because the bonus lookup tries them in turn.
Booster WithLevels(std::vector<std::pair<int, const char*>> levels) {
    Booster b;
    b.name = "test";
    for (auto [level, effect] : levels) {
        BoosterEffectLevel l;
        l.level = level;
        l.effect = effect;
        b.effects.push_back(l);
    }
    return b;
}

struct BonusCase {
    const char* name;
    std::vector<BoosterEffectData> remote;
    Booster booster;
    // hub is what the hub's own lookup should give, firstMatchRule what the shared GetBonus gives
    // for the same data. They differ where the first match has no entry for the level.
    float hub;
    float firstMatchRule;
};

void PrintTo(const BonusCase& c, std::ostream* os) { *os << c.name; }

class BoosterBonus : public RideTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(BoosterBonus, KeepsLookingUntilALevelFitsALine) {
    const auto& c = GetParam();
    auto config = std::make_shared<BoostersData>();
    config->boosterEffects = c.remote;
    // The config is static and is put in place before the bike is made, so the hub finds it
    // whenever it looks.
    FbRemoteConfig::boostersConfig = config;
    FlatRoad();
    PlayerController& hub = Bike();
    EXPECT_EQ(hub.GetBoosterBonus(BoosterEffectType::Acceleration), 0.0f);  // none in use yet
    FbClientActions::OnUseBooster.Raise(&c.booster);
    EXPECT_FLOAT_EQ(hub.GetBoosterBonus(BoosterEffectType::Acceleration), c.hub);
    // The shared rule stops at the first matching line; the hub's differs exactly there.
    EXPECT_FLOAT_EQ(config->GetBonus(c.booster, BoosterEffectType::Acceleration), c.firstMatchRule);
}

// The level is a zero-based index into the bonuses: level 1 of {0.1, 0.2, 0.3} gives 0.2, and
// level 2 of a two entry line is past the end and gives 0. With two lines, level 2 misses in {0.1}
// and the hub goes on to find 0.3 in the second. With two levels, 5 misses and 1 then gives 0.2.
// The shared rule returns 0 in both of these cases.
INSTANTIATE_TEST_SUITE_P(Table, BoosterBonus,
                         ::testing::Values(BonusCase{"one line",
                                                     {Effect("Acceleration", {0.1f, 0.2f, 0.3f})},
                                                     WithLevels({{1, "Acceleration"}}),
                                                     0.2f,
                                                     0.2f},
                                           BonusCase{"level 2 of a two entry line gives nothing",
                                                     {Effect("Acceleration", {0.1f, 0.2f})},
                                                     WithLevels({{2, "Acceleration"}}),
                                                     0.0f,
                                                     0.0f},
                                           BonusCase{"two lines of one effect: the second fits",
                                                     {Effect("Acceleration", {0.1f}),
                                                      Effect("Acceleration", {0.1f, 0.2f, 0.3f})},
                                                     WithLevels({{2, "Acceleration"}}),
                                                     0.3f,
                                                     0.0f},
                                           BonusCase{"two levels of one effect: the second fits",
                                                     {Effect("Acceleration", {0.1f, 0.2f})},
                                                     WithLevels({{5, "Acceleration"}, {1, "Acceleration"}}),
                                                     0.2f,
                                                     0.0f},
                                           BonusCase{"other effects give nothing",
                                                     {Effect("MaxSpeed", {0.1f, 0.2f})},
                                                     WithLevels({{1, "MaxSpeed"}}),
                                                     0.0f,
                                                     0.0f}),
                         CaseName<BonusCase>);

TEST_F(RideTest, BoosterEventsCanSayNoneAndEachBikeHearsItsOwn) {
    FlatRoad();
    PlayerController& own = Bike();
    Booster nitro = WithLevels({{0, "Acceleration"}});
    // The bot's event must pass this bike by, as outside a duel it is the player's own.
    FbClientActions::OnBotUseBooster.Raise(&nitro);
    EXPECT_FALSE(own.currentBooster);
    FbClientActions::OnUseBooster.Raise(&nitro);
    ASSERT_TRUE(own.currentBooster);
    EXPECT_EQ(own.currentBooster->name, "test");
    // Null is the event's way of saying that no booster is in use, so the hub has to clear its
    // booster instead of reading through the pointer.
    FbClientActions::OnUseBooster.Raise(nullptr);
    EXPECT_FALSE(own.currentBooster);
}

// ---- the controlled bike and the replayed one ------------------------------------------------

// A bike of a duel, tagged before its hooks run.
PlayerController& DuelBike(Vector3 at, bool controlling) {
    engine::Prefab held = content::BikePrefab();
    held.active = false;
    engine::GameObject& bike = engine::Instantiate(held);
    bike.transform().SetPosition(at);
    auto* identity = bike.GetComponent<NetworkIdentity>();
    identity->isControlling = controlling;
    identity->id = controlling ? "me" : "bot";
    auto* hub = bike.GetComponent<PlayerController>();
    hub->networkIdentity = identity;
    // Comes last, since waking the hub makes it pick its booster event and the static instance by
    // the identity set above.
    bike.SetActive(true);
    return *hub;
}

TEST_F(RideTest, OnlyTheControlledBikeIsTheStaticsAndHearsThePlayersBooster) {
    // Has to be on before the bikes wake: off a duel each bike counts as controlled, and the bot
    // would take the player's event too.
    NetworkClient::IsOnlineGame = true;
    FlatRoad();
    PlayerController& own = DuelBike({0, 1, 0}, true);
    PlayerController& bot = DuelBike({3, 1, 0}, false);
    Step(2);
    EXPECT_TRUE(own.IsControlling());
    EXPECT_FALSE(bot.IsControlling());
    EXPECT_EQ(PlayerController::Instance.Get(), &own);
    EXPECT_EQ(PlayerInput::instance.Get(), own.input.Get());
    EXPECT_EQ(PlayerControllerInterface::Controlled(), &own);

    Booster nitro = WithLevels({{0, "Acceleration"}});
    FbClientActions::OnBotUseBooster.Raise(&nitro);
    EXPECT_FALSE(own.currentBooster);
    // The same event that the player's bike ignored reaches the bot, so each hub listens to one of
    // the two.
    EXPECT_TRUE(bot.currentBooster);
    FbClientActions::OnBotUseBooster.Raise(nullptr);
    EXPECT_FALSE(bot.currentBooster);

    // Off a duel every bike is its own rider's.
    NetworkClient::IsOnlineGame = false;
    // The answer changes without a step or a new bike, so IsControlling looks at the flag on each
    // call and keeps no copy.
    EXPECT_TRUE(bot.IsControlling());
}

TEST_F(RideTest, ADestroyedHubLeavesNoListenersAndTheControlledOneEmptiesTheTrickEvents) {
    FlatRoad();
    PlayerController& hub = Bike();
    Step(1);
    // The handle stays in scope to the end of the test, so when the event is found empty it is the
    // hub's destruction that emptied it.
    auto trick = PlayerController::StuntBackflip.Subscribe([] {});
    // Shows that the hub was listening; otherwise the zero after its destruction would prove
    // nothing.
    ASSERT_EQ(FbClientActions::OnUseBooster.SubscriberCount(), 1u);
    // hub dangles from here on, so the checks below go through statics alone.
    engine::DestroyImmediate(&hub.gameObject());
    EXPECT_EQ(FbClientActions::OnUseBooster.SubscriberCount(), 0u);
    EXPECT_FALSE(PlayerController::StuntBackflip.HasSubscribers());
    EXPECT_EQ(PlayerController::Instance.Get(), nullptr);
    EXPECT_EQ(PlayerControllerInterface::Controlled(), nullptr);
    Booster nitro = WithLevels({{0, "Acceleration"}});
    FbClientActions::OnUseBooster.Raise(&nitro);  // nobody left to hear it
}

TEST_F(RideTest, TheEquippedPartsGoByPartTypeAndAMissingTypeRidesTheStockPart) {
    auto profile = std::make_shared<PrefsData>();
    // Listed out of type order, the fork missing.
    for (int type : {7, 6, 5, 4, 3, 1, 0}) {
        BikeParts entry;
        entry.partType = static_cast<PartType>(type);
        // Gives neighbouring types different parts: 7 gets 3, 6 gets 2, 5 gets 1 and 4 gets 0.
        entry.currentEquipped = type % 4;
        entry.partLevels = {1, 1, 1, 1};
        profile->bikeParts.push_back(entry);
    }
    // The profile must be in place before the bike is made, because the hub takes its equipped
    // parts from it.
    QEL::Firebase::Prefs::data = profile;
    FlatRoad();
    PlayerController& hub = Bike();
    // The index is the part type, not the position in the profile, which was filled backwards.
    // Index 2 has no entry and falls back to part 0.
    EXPECT_EQ(hub.equippedPartIds, (std::vector<int>{0, 1, 0, 3, 0, 1, 2, 3}));
}

// ---- the dirt test ------------------------------------------------------------------------

struct DirtCase {
    const char* name;
    // Surfaces under the bike, top first: layer and tag.
    std::vector<std::pair<int, const char*>> surfaces;
    bool dirt;
};

void PrintTo(const DirtCase& c, std::ostream* os) { *os << c.name; }

class DirtTest : public RideTest, public ::testing::WithParamInterface<DirtCase> {};

TEST_P(DirtTest, ARayStraightDownOnTheRoadLayers) {
    const auto& c = GetParam();
    float y = 0.0f;
    for (auto [layer, tag] : c.surfaces) {
        engine::GameObject& g = engine::GameObject::Create("Surface");
        g.SetLayer(layer);
        g.SetTag(tag);
        g.AddComponent<engine::MeshCollider>()->SetSharedMesh(
            content::ProfileStrip(-20, 20, {{-20, y}, {20, y}}, 10.0f));
        // Each further surface lies 3 units lower, so the ray meets them in the order listed.
        y -= 3.0f;
    }
    // No step is run, so the bike still hangs at height 1 above the first surface when the ray is
    // cast.
    PlayerController& hub = Bike({0, 1, 0});
    EXPECT_EQ(hub.IsAboveDirtRoad(), c.dirt);
    // The answer is also kept in a field, which must agree with the returned value.
    EXPECT_EQ(hub.isAboveDirtRoad, c.dirt);
    std::size_t onRoad = 0;
    for (auto [layer, tag] : c.surfaces) onRoad += layer == content::layers::Road ? 1 : 0;
    // Every surface on the Road layer counts as a hit, including those under another one, and
    // surfaces on other layers do not.
    EXPECT_EQ(hub.groundHits.size(), onRoad);
}

// Dirt under a plain road still counts, because all the hits are looked at and not just the
// topmost. Dirt on the Ground layer does not, as the ray passes over that layer.
INSTANTIATE_TEST_SUITE_P(
    Table, DirtTest,
    ::testing::Values(DirtCase{"plain road", {{content::layers::Road, "Untagged"}}, false},
                      DirtCase{"dirt road", {{content::layers::Road, "Dirt"}}, true},
                      DirtCase{"dirt under a road",
                               {{content::layers::Road, "Untagged"}, {content::layers::Road, "Dirt"}},
                               true},
                      DirtCase{"dirt off the road layers", {{content::layers::Ground, "Dirt"}}, false},
                      DirtCase{"nothing below", {}, false}),
    CaseName<DirtCase>);

}  // namespace
