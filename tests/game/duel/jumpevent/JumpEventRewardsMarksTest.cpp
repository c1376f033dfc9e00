/*
 * Builds a road, a lip and a rewards-marks component in a bare scene, then checks the coloured
 * bands, the marks, their crates and the landing line. A test usually stores the received crates
 * in the global profile, calls RespawnMarks and reads the outcome from the road material and from
 * the spawned marks. Band values and the list of marks are there as soon as RespawnMarks returns.
 * Ground searches, crate delays and animation triggers need frames, so those tests call Step
 * before they look.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "game/core/data/Prefs.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/duel/jumpevent/EventLongestJumpController.h"
#include "game/duel/jumpevent/JumpEventRewardsMarks.h"
#include "tests/game/duel/jumpevent/JumpEventMenuTestSupport.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::Firebase::Prefs;

using jump_menu_test::kGroundLayer;
using jump_menu_test::kLipHeight;
// A marker written to the road before a rebuild, to see what the rebuild leaves alone.
constexpr float kUntouched = 123.0f;

using jump_menu_test::Difficulty;

// The crate carries models for two box names only. The easy difficulty's third box, mystery_crate,
// therefore matches none of them, which gives the tests a crate without a model.
engine::Prefab CrateTemplate() {
    return {"Crate", [](engine::GameObject& root) {
                auto* crate = root.AddComponent<JumpEventMarkCrate>();
                crate->animator = engine::Handle<engine::Animator>(root.AddComponent<engine::Animator>());
                for (const char* name : {"silver_crate", "gold_crate"}) {
                    engine::GameObject& model = engine::GameObject::Create(name);
                    model.transform().SetParent(&root.transform(), false);
                    crate->crates.push_back({name, engine::Handle<engine::GameObject>(&model)});
                }
            }};
}

// Line target and crate target are the same child, 2 units above the mark's origin. The builder
// runs on a fresh root, so the child and its handles belong to that one mark.
engine::Prefab MarkTemplate() {
    return {"Mark", [](engine::GameObject& root) {
                auto* mark = root.AddComponent<JumpEventMark>();
                auto* renderer = root.AddComponent<engine::MeshRenderer>();
                renderer->SetSharedMaterial(engine::Material::Create("Standard", "MarkMat"));
                mark->meshRenderer = engine::Handle<engine::MeshRenderer>(renderer);
                engine::GameObject& target = engine::GameObject::Create("LineTarget");
                target.transform().SetParent(&root.transform(), false);
                target.transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
                mark->lineTarget = engine::Handle<engine::Transform>(&target.transform());
                mark->crateTarget = engine::Handle<engine::Transform>(&target.transform());
                mark->crateTemplate = CrateTemplate();
            }};
}

// Holds the scene the tests share: easy has three crates and medium two, which makes medium's
// first crate number 3 in the flat list of received crates.
class RewardsMarks : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the lines below already create game objects.
        EngineTest::SetUp();
        auto so = std::make_shared<JumpEventSO>();
        // One colour for each of the bands A to D. The first has alpha 0.5 where the others have
        // 1, and 0.5 is also the _LandingAlpha the band cases expect.
        so->rewardsMarksColors = {engine::Color(1, 0, 0, 0.5f), engine::Color(0, 1, 0, 1),
                                  engine::Color(0, 0, 1, 1), engine::Color(1, 1, 0, 1)};
        so->crateShowDelay = 0.3f;

        road = engine::Material::Create("Standard", "JumpEventRoadMat");
        road->SetFloat("_LandingOffset", kUntouched);
        engine::GameObject& roadObject = engine::GameObject::Create("Road");
        auto* renderer = roadObject.AddComponent<engine::MeshRenderer>();
        // The renderer gets the very material the fixture keeps, so whatever the component writes
        // to the road can be read back through road.
        renderer->SetSharedMaterial(road);

        engine::GameObject& lipObject = engine::GameObject::Create("StartJumpPlace");
        lipObject.transform().SetPosition({0.0f, kLipHeight, 0.0f});
        lip = &lipObject.transform();
        engine::GameObject& parent = engine::GameObject::Create("Marks");

        engine::GameObject& host = engine::GameObject::Create("RewardsMarks");
        marks = host.AddComponent<JumpEventRewardsMarks>();
        marks->jumpEventSO = so;
        marks->roadRenderer = engine::Handle<engine::Renderer>(renderer);
        marks->mark = MarkTemplate();
        marks->startJumpPlace = engine::Handle<engine::Transform>(lip);
        marks->marksParent = engine::Handle<engine::Transform>(&parent.transform());
        // Has to be the layer LayGround uses, otherwise the searches would find no ground.
        marks->groundLayer = engine::LayerMask::Of({kGroundLayer});

        FbRemoteConfig::longestJumpDifficultiesConfig.difficulties = {
            Difficulty("easy", {30, 40, 50}, {"silver_crate", "gold_crate", "mystery_crate"}),
            Difficulty("medium", {60, 80}, {"gold_crate", "silver_crate"})};
    }

    // Level ground under the whole course, on the ground layer.
    void LayGround() {
        // The box is 1 high and centred at -0.5, so its top lies at y = 0. It is 200 long around z
        // = 50 and so reaches from -50 to 150, past medium's 80 m threshold.
        engine::GameObject& ground = engine::GameObject::Create("Ground");
        ground.SetLayer(kGroundLayer);
        ground.transform().SetPosition({0.0f, -0.5f, 50.0f});
        ground.AddComponent<engine::BoxCollider>()->SetSize({40.0f, 1.0f, 200.0f});
    }

    // Replaces the whole profile. The list is flat over the difficulties in their order, 1
    // standing for a received crate, and an empty list counts as nothing received. Call it before
    // RespawnMarks; marks already built don't change until the next rebuild.
    void Received(std::vector<std::int32_t> received) {
        auto profile = std::make_shared<PrefsData>();
        profile->jumpEventBoxesReceived = std::move(received);
        Prefs::Init(profile);
    }

    // Gives each mark's crate index within its difficulty. A handle whose mark is gone yields -1,
    // so a destroyed mark fails the comparison instead of being dereferenced.
    std::vector<int> MarkIndices() const {
        std::vector<int> indices;
        for (const auto& m : marks->marks) indices.push_back(m ? m->index() : -1);
        return indices;
    }

    std::shared_ptr<engine::Material> road;
    engine::Transform* lip = nullptr;
    JumpEventRewardsMarks* marks = nullptr;
};

// Sizes are stored by crate index, not by order of appearance: a received crate keeps its slot
// with size 0. The marks list holds only the indices of the crates still open.
struct BandCase {
    const char* name;
    int difficultyId;
    std::vector<std::int32_t> received;
    // Band lengths A..D.
    std::vector<float> sizes;
    float offset;
    std::vector<int> marks;
};

class Bands : public RewardsMarks, public testing::WithParamInterface<BandCase> {};

// No ground search has to finish here: the material and the list of marks are checked straight
// after RespawnMarks, without a Step.
TEST_P(Bands, RunFromEachOpenCrateToTheNextOpenOne) {
    const BandCase& c = GetParam();
    LayGround();
    Received(c.received);
    EventLongestJumpController::currentDifficultyId = c.difficultyId;
    marks->RespawnMarks();
    for (int band = 0; band < JumpEventRewardsMarks::kMaxBands; ++band)
        EXPECT_FLOAT_EQ(road->GetFloat("_LandPoint" + JumpEventRewardsMarks::BandName(band) + "Size"),
                        c.sizes[static_cast<std::size_t>(band)])
            << "band " << band;
    EXPECT_FLOAT_EQ(road->GetFloat("_LandingOffset"), c.offset);
    EXPECT_FLOAT_EQ(road->GetFloat("_LandingAlpha"), 0.5f);
    EXPECT_FLOAT_EQ(road->GetFloat("_LandingLineSize"), 0.0f);
    EXPECT_EQ(MarkIndices(), c.marks);
    // Colours are compared for open crates only, and the crate index picks both the colour and the
    // band's letter.
    for (int index : c.marks) {
        const engine::Color expected = marks->jumpEventSO->GetMarkColor(index);
        EXPECT_EQ(road->GetColor("_Color" + JumpEventRewardsMarks::BandName(index)), expected);
    }
}

// A band runs from its crate's threshold to that of the next open crate, the last one to 5 m past
// the difficulty's final threshold. With easy's 30, 40, 50 and the middle crate received, band A
// is 50 - 30 = 20 and band C is 55 - 50 = 5; with the last received, band B is 55 - 40 = 15. The
// offset is the first open threshold less 36: 30 gives -6, 40 gives 4, and medium's 80 gives 44.
INSTANTIATE_TEST_SUITE_P(
    Received, Bands,
    testing::Values(
        BandCase{"NoneReceived", 0, {}, {10, 10, 5, 0}, -6, {0, 1, 2}},
        BandCase{"MiddleReceived", 0, {0, 1, 0}, {20, 0, 5, 0}, -6, {0, 2}},
        BandCase{"LastReceivedEndsFiveMetresPastTheLastThreshold", 0, {0, 0, 1}, {10, 15, 0, 0}, -6, {0, 1}},
        BandCase{"FirstReceivedStartsTheBandsLater", 0, {1, 0, 0}, {0, 10, 5, 0}, 4, {1, 2}},
        BandCase{"AllReceivedWritesNothing", 0, {1, 1, 1}, {0, 0, 0, 0}, kUntouched, {}},
        // Medium's crates follow easy's three in the list of received crates.
        BandCase{"LaterDifficultyCountsTheCratesBeforeIt", 1, {1, 1, 1, 1, 0}, {0, 5, 0, 0}, 44, {1}}),
    [](const testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

// With the middle crate received, marks[0] is crate 0 at 30 m and marks[1] is crate 2 at 50 m, so
// positions in the list and crate indices differ from here on.
TEST_F(RewardsMarks, MarksStandOnTheGroundAtTheirThresholdAndShowTheirCratesOneAfterAnother) {
    LayGround();
    Received({0, 1, 0});
    EventLongestJumpController::currentDifficultyId = 0;
    marks->RespawnMarks();
    ASSERT_EQ(marks->marks.size(), 2u);
    // One probe a frame: the searches take some frames, and the marks stay hidden meanwhile.
    EXPECT_FALSE(marks->marks[0]->gameObject().activeSelf());
    Step(120);
    const float thresholds[] = {30.0f, 50.0f};
    const float bands[] = {20.0f, 5.0f};
    for (std::size_t m = 0; m < 2; ++m) {
        JumpEventMark& mark = *marks->marks[m];
        EXPECT_TRUE(mark.gameObject().activeSelf());
        const engine::Vector3 at = mark.transform().position();
        EXPECT_NEAR(at.y, 0.0f, 1e-4f);
        // The threshold is the straight-line distance from the raised lip down to the mark, not
        // the distance along the road. The search may stop up to 0.2 m short but not beyond it.
        const float fromLip = engine::Vector3::Distance(lip->position(), at);
        EXPECT_LE(fromLip, thresholds[m]);
        EXPECT_GT(fromLip, thresholds[m] - 0.2f);
        // The depth scale is half the band's length: 20 gives 10 and 5 gives 2.5.
        EXPECT_FLOAT_EQ(mark.transform().localScale().z, bands[m] * 0.5f);
        // It faces back towards the lip, from the band's end.
        EXPECT_LT(mark.transform().forward().z, -0.99f);
    }
    // Crates show 0.3 s a mark apart; both have shown by now.
    ASSERT_TRUE(marks->marks[0]->crate);
    ASSERT_TRUE(marks->marks[1]->crate);
    EXPECT_TRUE(engine::GameObject::Find("silver_crate")->activeInHierarchy());
    // The third crate's box has no model: its crate stands empty.
    JumpEventMarkCrate& empty = *marks->marks[1]->crate;
    EXPECT_TRUE(empty.gameObject().activeSelf());
    for (const NamedCrate& model : empty.crates)
        EXPECT_FALSE(model.crateObject->activeSelf()) << model.crateName;
    // GetMarkTransform takes the crate index: 2 finds the second mark in the list, while 1 belongs
    // to the received crate and yields null.
    EXPECT_EQ(marks->GetMarkTransform(2), marks->marks[1]->GetLineTarget());
    EXPECT_EQ(marks->GetMarkTransform(1), nullptr);
}

TEST_F(RewardsMarks, CratesShowAfterTheirDelayInOrder) {
    LayGround();
    Received({});
    // Frame numbers start at -1 for "not seen". The comparisons below also catch a crate that
    // never shows, as -1 can't be greater than an earlier crate's positive frame.
    marks->RespawnMarks();
    // Find the frame at which each crate first shows.
    std::vector<int> shownAt(3, -1);
    for (int frame = 0; frame < 240; ++frame) {
        Step();
        for (std::size_t m = 0; m < 3; ++m)
            if (shownAt[m] < 0 && marks->marks[m]->crate) shownAt[m] = frame;
    }
    ASSERT_GT(shownAt[0], 0);
    EXPECT_LT(shownAt[0], shownAt[1]);
    EXPECT_LT(shownAt[1], shownAt[2]);
}

// Counts on the easy difficulty being current, as it expects three marks at 30, 40 and 50 m.
TEST_F(RewardsMarks, WithoutGroundTheSearchEndsAndTheMarkStaysAtTheLipsProjection) {
    // Capturing starts before the rebuild so that a warning from the searches is caught.
    engine::LogCapture log;
    Received({});
    marks->RespawnMarks();
    // Two frames are enough here because a search without ground doesn't walk along the road. Its
    // mark is shown all the same, at lip height and the threshold's distance ahead.
    Step(2);
    ASSERT_EQ(marks->marks.size(), 3u);
    for (std::size_t m = 0; m < 3; ++m) {
        JumpEventMark& mark = *marks->marks[m];
        EXPECT_TRUE(mark.gameObject().activeSelf()) << m;
        const float threshold = static_cast<float>(30 + 10 * static_cast<int>(m));
        EXPECT_EQ(mark.transform().position(), engine::Vector3(0.0f, kLipHeight, threshold));
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no ground below the mark of crate 0"));
}

TEST_F(RewardsMarks, ARebuildReplacesTheMarksAndStopsTheirSearches) {
    LayGround();
    Received({});
    marks->RespawnMarks();
    Step(3);
    // Taken while the first searches are still running, three frames in. The handle turns false
    // once its mark is destroyed, which is checked one frame after the rebuild.
    engine::Handle<JumpEventMark> first = marks->marks[0];
    Received({0, 1, 1});
    marks->RespawnMarks();
    Step(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(MarkIndices(), std::vector<int>{0});
    // Runs long enough for the first build's searches to have ended, so one that survived the
    // rebuild would have had time to disturb the new list.
    Step(120);
    EXPECT_EQ(MarkIndices(), std::vector<int>{0});
}

struct LineCase {
    const char* name;
    bool personalBest;
    float distance;
    float position;
    float size;
};

class LandLine : public RewardsMarks, public testing::WithParamInterface<LineCase> {};

// The position is preset to a marker value, which lets the not-a-number case show that no position
// was written. The other cases expect the distance less 36: 100 gives 64 and 41.5 gives 5.5. Line
// size tells a landing, 0.66, from a personal best, 0.8.
TEST_P(LandLine, IsWrittenFromTheLipLessTheRoadsOffset) {
    const LineCase& c = GetParam();
    road->SetFloat("_LandingLinePosition", kUntouched);
    if (c.personalBest)
        marks->ShowLandLineUi(c.distance);
    else
        marks->ShowLandLine(c.distance);
    EXPECT_FLOAT_EQ(road->GetFloat("_LandingLinePosition"), c.position);
    EXPECT_FLOAT_EQ(road->GetFloat("_LandingLineSize"), c.size);
    marks->HideLandLine();
    EXPECT_FLOAT_EQ(road->GetFloat("_LandingLineSize"), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Lines, LandLine,
                         testing::Values(LineCase{"Landing", false, 100.0f, 64.0f, 0.66f},
                                         LineCase{"PersonalBest", true, 41.5f, 5.5f, 0.8f},
                                         LineCase{"NotANumberHidesIt", false, NAN, kUntouched, 0.0f}),
                         [](const testing::TestParamInfo<LineCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(RewardsMarks, TheCollectedAnimationWaitsItsDelayInRealTime) {
    LayGround();
    Received({});
    marks->RespawnMarks();
    // The crate has to be there before its animator can be reached, so the searches and show
    // delays run out first.
    Step(120);
    marks->TriggerMarkCrateAnimation(1, 0.5f);
    engine::Animator& animator = *marks->marks[1]->crate->animator;
    // The 0.5 s delay must still be running after 20 frames and be over after 40, which holds for
    // frames from 12.5 ms to just under 25 ms.
    Step(20);
    EXPECT_FALSE(animator.GetTrigger("collected"));
    Step(20);
    EXPECT_TRUE(animator.GetTrigger("collected"));
    EXPECT_FALSE(marks->marks[0]->crate->animator->GetTrigger("collected"));
}

}  // namespace
