/*
 * Checks how a spawner releases flying items in bursts, reuses them from a pool and ends each one
 * with a short growing pop at the target. The fixture builds a start point, a target and a
 * spawner, and each test calls Spawn and then steps frames of a sixtieth of a second. An item
 * passes through three states: flying, arrived but still popping, and hidden. Tests keep items in
 * flight by moving the target far away, and bring them in quickly by cutting the burst short. A
 * last test covers a separate component that rotates its own object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/menus/framework/FxItem.h"
#include "game/menus/framework/FxSpawner.h"
#include "game/menus/framework/RotateLocal.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Vector3;

class FxSpawnerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fixed seed makes the random scales and speeds the same on each run.
        engine::Random::InitState(7);
        // The spawner's fields are set after the component is added, so its start is held back
        // until the scope closes.
        engine::Engine::ConstructionScope scope(engine());
        engine::GameObject& canvas = engine::GameObject::Create("TopBar");
        from = &engine::GameObject::Create("RewardPoint").transform();
        to = &engine::GameObject::Create("CoinsCounter").transform();
        to->SetPosition({300.0f, 0.0f, 0.0f});
        spawner = canvas.AddComponent<FxSpawner>();
        spawner->fxItem = engine::Prefab{"Coin", [](engine::GameObject& root) {
                                             // A scale of 2 instead of 1 lets the tests tell a
                                             // factor applied to the item's own scale from a
                                             // factor used as the scale itself.
                                             root.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
                                             root.AddComponent<FxItem>();
                                         }};
        spawner->startPos = engine::Handle<engine::Transform>(from);
        spawner->endPos = engine::Handle<engine::Transform>(to);
        spawner->numberOfObjects = 10;
        spawner->timeOfSpawning = 1.0f;
        spawner->randomMaxScale = 1.5f;
    }
    // Bursts that home in at once: both burst speeds are gone after the first frame.
    void HomeAtOnce() {
        spawner->burstXDecrease = 60.0f;
        spawner->burstYDecrease = 60.0f;
    }
    // Copies the handles out as plain pointers in pool order; an entry is null if its item has
    // been destroyed, which is why the count below tests for it.
    std::vector<FxItem*> Pool() const {
        std::vector<FxItem*> out;
        for (const auto& h : spawner->fxItems) out.push_back(h.Get());
        return out;
    }
    // Counts items still on their way. An arrived item no longer counts, even while its object is
    // still visible for the pop.
    int Flying() const {
        auto pool = Pool();
        return static_cast<int>(
            std::count_if(pool.begin(), pool.end(), [](FxItem* i) { return i && i->isActive; }));
    }
    // Steps until every pooled item has arrived (at most `frames`).
    void StepUntilArrived(int frames = 600) {
        // The bound of 600 frames, ten seconds, stops a stuck item from hanging the run. Reaching
        // it is not reported here, so callers check arrival themselves.
        for (int i = 0; i < frames && Flying() > 0; ++i) Step();
    }

    engine::Transform* from = nullptr;
    engine::Transform* to = nullptr;
    FxSpawner* spawner = nullptr;
};

TEST_F(FxSpawnerTest, TenItemsOverOneSecondLeaveOneEveryTenthOfASecond) {
    to->SetPosition({100000.0f, 0.0f, 0.0f});  // far enough that none arrives during the burst
    // A null start keeps the configured one, and a count of 0 falls back to numberOfObjects, here
    // 10.
    spawner->Spawn(nullptr, 0);
    // The first item leaves inside the Spawn call, so its release is recorded before any frame is
    // stepped.
    std::vector<double> released{engine::Time::time()};
    // Runs to twice the burst's length, so an eleventh item would be noticed.
    while (engine::Time::time() < 2.0) {
        const std::size_t before = spawner->fxItems.size();
        Step();
        if (spawner->fxItems.size() > before) released.push_back(engine::Time::time());
    }
    ASSERT_EQ(released.size(), 10u);
    // Item 3 is due at 0.3 s. Releases happen on whole frames, so each may be off by up to one and
    // a half frames, 0.025 s.
    for (std::size_t i = 0; i < released.size(); ++i)
        EXPECT_NEAR(released[i], 0.1 * static_cast<double>(i), 1.5 / 60.0) << "item " << i;
    EXPECT_EQ(Flying(), 10);
}

TEST_F(FxSpawnerTest, ABurstReusesOnlyItemsThatHaveArrived) {
    HomeAtOnce();
    // With no spawning time the whole burst leaves within the Spawn call, which the pool count of
    // 7 below relies on.
    spawner->timeOfSpawning = 0.0f;
    spawner->Spawn(nullptr, 3);
    StepUntilArrived();
    const std::vector<FxItem*> first = Pool();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(Flying(), 0);

    // The far target keeps the next five in flight, so the burst after them finds nothing to
    // reuse.
    to->SetPosition({100000.0f, 0.0f, 0.0f});
    spawner->Spawn(nullptr, 5);
    Step(3);
    std::vector<FxItem*> second = Pool();
    ASSERT_EQ(second.size(), 5u) << "three arrived items reused, two made";
    // Reused items keep their places at the front of the pool and new ones are added behind them.
    EXPECT_TRUE(std::equal(first.begin(), first.end(), second.begin()));
    EXPECT_EQ(Flying(), 5);

    // No frame is stepped between recording and comparing, so any difference would mean that Spawn
    // had restarted a flying item.
    std::vector<Vector3> flyingAt;
    for (FxItem* item : second) flyingAt.push_back(item->transform().position());
    spawner->Spawn(nullptr, 2);
    EXPECT_EQ(Pool().size(), 7u) << "every pooled item is still flying: two more made";
    for (std::size_t i = 0; i < second.size(); ++i)
        EXPECT_TRUE(second[i]->transform().position() == flyingAt[i]) << "item " << i << " kept its flight";
}

TEST_F(FxSpawnerTest, AnArrivedItemPopsToOneAndAHalfItsScaleOnTheTarget) {
    HomeAtOnce();
    spawner->scaleSpeed = 2.0f;  // a pop of a quarter second, its limit at one second
    spawner->Spawn(nullptr, 1);
    FxItem* item = Pool().at(0);
    EXPECT_GE(item->scaleMultiplier, 1.0f);
    EXPECT_LE(item->scaleMultiplier, 1.5f);
    // At release the item's own scale of 2 is multiplied by its random factor.
    EXPECT_NEAR(item->transform().localScale().x, 2.0f * item->scaleMultiplier, 1e-4f);
    StepUntilArrived();
    // Arrival clears isActive but leaves the object on, and these two separate flags are what the
    // pop depends on.
    ASSERT_FALSE(item->isActive);
    ASSERT_TRUE(item->gameObject().activeSelf()) << "the pop shows";
    EXPECT_TRUE(item->transform().position() == to->position());
    EXPECT_NEAR(item->transform().localEulerAngles().z, 0.0f, 1e-3f) << "the spin is undone";
    const double arrived = engine::Time::time();
    float largest = 0.0f;
    // The largest scale is sampled before each step, while the item is still shown. The factor
    // grows by 2 a second from 1 to 1.5, which takes 0.25 s and brings the scale from 2 up to just
    // under 3. The two-second cap ends the loop if the item stays visible.
    while (item->gameObject().activeSelf() && engine::Time::time() < arrived + 2.0) {
        largest = std::max(largest, item->transform().localScale().x);
        Step();
    }
    EXPECT_FALSE(item->gameObject().activeSelf());
    EXPECT_NEAR(engine::Time::time() - arrived, 0.25, 2.0 / 60.0) << "the pop, not its limit, ended it";
    EXPECT_GT(largest, 2.0f * 1.45f);
    EXPECT_LT(largest, 2.0f * 1.5f) << "it grows from its own scale until the factor reaches 1.5";
}

TEST_F(FxSpawnerTest, ThePopsLimitEndsItInRealTimeWhileTheTimeScaleIsZero) {
    HomeAtOnce();
    spawner->Spawn(nullptr, 1);
    FxItem* item = Pool().at(0);
    StepUntilArrived();
    ASSERT_FALSE(item->isActive);
    // With game time stopped the pop cannot grow to its end, so only a limit counted in real time
    // can still hide the item.
    engine::Time::SetTimeScale(0.0f);
    Step(24);  // 0.4 s
    EXPECT_TRUE(item->gameObject().activeSelf());
    EXPECT_NEAR(item->transform().localScale().x, 2.0f, 1e-4f) << "the pop stands still";
    Step(12);  // 0.6 s: past scaleSpeed x 0.5
    EXPECT_FALSE(item->gameObject().activeSelf());
}

TEST_F(FxSpawnerTest, AReusedItemIsNotEndedByItsEarlierPop) {
    HomeAtOnce();
    spawner->Spawn(nullptr, 1);
    FxItem* item = Pool().at(0);
    StepUntilArrived();
    // The earlier pop is still running at this point, so the reuse below interrupts it.
    ASSERT_TRUE(item->gameObject().activeSelf());

    to->SetPosition({100000.0f, 0.0f, 0.0f});
    spawner->Spawn(nullptr, 1);
    // One entry means that the popping item itself was taken again: having arrived is enough, it
    // need not be hidden yet.
    ASSERT_EQ(Pool().size(), 1u);
    Step(90);  // beyond the earlier pop and its limit
    EXPECT_TRUE(item->isActive);
    EXPECT_TRUE(item->gameObject().activeSelf()) << "still flying";
}

TEST_F(FxSpawnerTest, TheDrawsComeFromTheEnginesSeededSourceWithinTheirRanges) {
    auto draw = [&] {
        // Reseeding before each burst must make both draws equal, although the target has moved
        // between them.
        engine::Random::InitState(42);
        spawner->Spawn(nullptr, 1);
        // The first item is still in flight at the second draw, so a new one is made and the last
        // entry is the item just released.
        FxItem* item = Pool().back();
        std::vector<float> drawn{item->scaleMultiplier, item->actualSpeed,  item->velocity,    item->rotSpeed,
                                 item->burstSpeed.x,    item->burstSpeed.y, item->burstSpeed.z};
        to->SetPosition({100000.0f, 0.0f, 0.0f});  // keeps this one flying
        return drawn;
    };
    const std::vector<float> a = draw();
    const std::vector<float> b = draw();
    EXPECT_EQ(a, b);
    // The indexes follow the list above: 1 is actualSpeed, 2 velocity, 3 rotSpeed, and 4 to 6 the
    // burst speed's x, y and z.
    EXPECT_GE(a[1], 10.0f);
    EXPECT_LE(a[1], 20.0f);
    EXPECT_GE(a[2], 40.0f);
    EXPECT_LE(a[2], 50.0f);
    EXPECT_GE(a[3], 150.0f);
    EXPECT_LE(a[3], 300.0f);
    EXPECT_GE(a[4], -100.0f);
    EXPECT_LE(a[4], 100.0f);
    EXPECT_GE(a[5], 50.0f);
    EXPECT_LE(a[5], 200.0f);
    EXPECT_EQ(a[6], 0.0f);
}

TEST_F(FxSpawnerTest, SpawnWakesTheSpawnerTakesANewStartAndSkipsAMissingTemplateLoggedOnce) {
    engine::LogCapture log;
    // Spawn has to switch the spawner's object back on by itself.
    spawner->gameObject().SetActive(false);
    engine::Transform* other = &engine::GameObject::Create("DailyReward").transform();
    other->SetPosition({0.0f, -400.0f, 0.0f});
    // A start passed in replaces the configured one and stays in place for later bursts that pass
    // null.
    spawner->Spawn(other, 1);
    EXPECT_TRUE(spawner->gameObject().activeSelf());
    EXPECT_EQ(spawner->startPos.Get(), other);
    EXPECT_TRUE(Pool().at(0)->transform().position() == other->position());

    spawner->fxItem.reset();
    spawner->Spawn(nullptr, 3);
    // Two bursts of three without a template must add nothing to the pool and log one warning in
    // all, not one for each item or burst.
    spawner->Spawn(nullptr, 3);
    EXPECT_EQ(Pool().size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

TEST_F(FxSpawnerTest, RotateLocalSpinsAboutItsForwardAxisInGameTime) {
    auto* spin = engine::GameObject::Create("Platform").AddComponent<RotateLocal>();
    spin->angle = 90.0f;
    // Sixty frames are one second, so 90 degrees a second gives a quarter turn.
    Step(60);
    // The comparison takes the shortest way round, so a reading on the other side of the 360
    // degree wrap does not fail it.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(spin->transform().localEulerAngles().z, 90.0f), 0.0f, 0.5f);
    engine::Time::SetTimeScale(0.0f);
    // Another second of frames with game time stopped must leave the angle where it was.
    Step(60);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(spin->transform().localEulerAngles().z, 90.0f), 0.0f, 0.5f);
}

}  // namespace
