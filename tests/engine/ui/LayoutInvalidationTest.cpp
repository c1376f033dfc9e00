#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

std::uint64_t RectsSynced() { return Engine::Current().GetSystem<UiSystem>().layout().rectsSynced(); }

// Whatever the pass skipped is already where a fresh sync would put it.
void ExpectInPlace(const std::vector<RectTransform*>& rects) {
    for (RectTransform* r : rects) {
        const Vector3 position = r->localPosition(), scale = r->localScale();
        r->SyncPose();
        EXPECT_EQ(r->localPosition().x, position.x) << r->gameObject().name();
        EXPECT_EQ(r->localPosition().y, position.y) << r->gameObject().name();
        EXPECT_EQ(r->localScale().x, scale.x) << r->gameObject().name();
    }
}

// A screen canvas with a stretched panel (a stretched fill and a corner badge in it), a
// box of fixed size (a dot on its edge) and a list placed by a vertical group.
struct Hud {
    Hud()
        : canvas(ui::CreateCanvas("Hud")),
          root(static_cast<RectTransform&>(canvas.transform())),
          panel(ui::CreateStretched("Panel", root)),
          fill(ui::CreateStretched("Fill", panel)),
          corner(ui::CreateRect("Corner", panel, {50, 50})),
          box(ui::CreateRect("Box", root, {200, 100})),
          dot(ui::CreateRect("Dot", box, {10, 10})),
          list(ui::CreateRect("List", root, {300, 400})),
          first(ui::CreateRect("First", list, {300, 40})),
          second(ui::CreateRect("Second", list, {300, 60})) {
        panel.SetSizeDelta({-40, -40});
        corner.SetAnchors({1, 1}, {1, 1});
        corner.SetAnchoredPosition({-10, -10});
        dot.SetAnchors({1, 0}, {1, 0});
        list.gameObject().AddComponent<VerticalLayoutGroup>()->spacing = 4;
    }
    std::vector<RectTransform*> all() {
        return {&root, &panel, &fill, &corner, &box, &dot, &list, &first, &second};
    }

    Canvas& canvas;
    RectTransform& root;
    RectTransform& panel;
    RectTransform& fill;
    RectTransform& corner;
    RectTransform& box;
    RectTransform& dot;
    RectTransform& list;
    RectTransform& first;
    RectTransform& second;
};

struct ChangeCase {
    const char* name;
    // How many rectangles the next pass re-syncs.
    std::uint64_t resynced;
    std::function<void(Hud&)> change;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class LayoutInvalidationTable : public testing_support::EngineTest,
                                public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(LayoutInvalidationTable, OnlyWhatTheChangeReachesIsLaidOutAgain) {
    Hud hud;
    Step(2);
    const std::uint64_t before = RectsSynced();
    GetParam().change(hud);
    Step();
    EXPECT_EQ(RectsSynced() - before, GetParam().resynced);
    ExpectInPlace(hud.all());
    // And the frame after recomputes nothing.
    const std::uint64_t settled = RectsSynced();
    Step();
    EXPECT_EQ(RectsSynced(), settled);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Layout, LayoutInvalidationTable,
    ::testing::Values(
        ChangeCase{"nothing changed", 0, [](Hud&) {}},
        // The children's places are relative to the panel's rectangle, which did not change.
        ChangeCase{"panel moved", 0, [](Hud& h) { h.panel.SetAnchoredPosition({5, 5}); }},
        ChangeCase{"panel resized", 3, [](Hud& h) { h.panel.SetSizeDelta({-100, -60}); }},
        ChangeCase{"panel pivot moved", 3, [](Hud& h) { h.panel.SetPivot({0, 0}); }},
        ChangeCase{"box anchors stretched", 2, [](Hud& h) { h.box.SetAnchors({0, 0}, {1, 0}); }},
        ChangeCase{"corner pose written directly", 1, [](Hud& h) { h.corner.SetLocalPosition({3, 4, 0}); }},
        // The canvas and what stretches with it; the fixed-size box and list keep their
        // rectangles, so what is inside them stays.
        ChangeCase{"screen resized", 6, [](Hud&) { Screen::SetResolution(720, 1280); }},
        ChangeCase{"scaler added", 6,
                   [](Hud& h) { h.canvas.gameObject().AddComponent<CanvasScaler>()->scaleFactor = 2.0f; }},
        ChangeCase{"canvas scale factor set", 6, [](Hud& h) { h.canvas.SetScaleFactor(3.0f); }},
        ChangeCase{"fill moved under the box", 1, [](Hud& h) { h.fill.SetParent(&h.box, false); }},
        // The group places its children itself; nothing is left for the pass.
        ChangeCase{"list child hidden", 0, [](Hud& h) { h.first.gameObject().SetActive(false); }},
        ChangeCase{"list spacing changed", 0,
                   [](Hud& h) { h.list.GetComponent<VerticalLayoutGroup>()->spacing = 10; }}),
    testing_support::CaseName());
// clang-format on

class LayoutInvalidationTest : public testing_support::EngineTest {};

TEST_F(LayoutInvalidationTest, AMovedParentCarriesItsChildrenWithoutReLayingThem) {
    Hud hud;
    Step();
    const Vector3 corner = hud.corner.position();
    const std::uint64_t before = RectsSynced();
    hud.panel.SetAnchoredPosition({30, -20});
    Step();
    EXPECT_EQ(hud.corner.position(), corner + Vector3(30, -20, 0));
    EXPECT_EQ(RectsSynced(), before);
}

TEST_F(LayoutInvalidationTest, AResizedScreenReLaysTheRectanglesThatDependOnIt) {
    Hud hud;
    Step();
    Screen::SetResolution(720, 1280);
    Step();
    EXPECT_EQ(hud.root.position(), Vector3(360, 640, 0));
    EXPECT_EQ(hud.fill.screenRect(), Rect(20, 20, 680, 1240));
    EXPECT_EQ(hud.corner.screenCenter(), Vector2(700 - 10, 1260 - 10));
    EXPECT_EQ(hud.box.screenRect(), Rect(260, 590, 200, 100));
}

TEST_F(LayoutInvalidationTest, APoseWrittenDirectlyIsAdoptedBeforeTheParentChanges) {
    Hud hud;
    Step();
    // Taken over as an anchored position at the end of this frame...
    hud.corner.SetLocalPosition({100, 200, 0});
    Step();
    const Vector2 adopted = hud.corner.anchoredPosition();
    // ...which the corner keeps when the panel grows under it.
    hud.panel.SetSizeDelta({0, 0});
    Step();
    EXPECT_EQ(hud.corner.anchoredPosition(), adopted);
    EXPECT_EQ(hud.corner.localPosition2D(), Vector2(540, 960) + adopted);
}

TEST_F(LayoutInvalidationTest, ARootCanvasMovedFromOutsideReturnsToTheScreenCentre) {
    Hud hud;
    Step();
    hud.root.SetLocalPosition({0, 0, 0});
    hud.root.SetLocalScale({2, 2, 2});
    Step();
    EXPECT_EQ(hud.root.localPosition(), Vector3(540, 960, 0));
    EXPECT_EQ(hud.root.localScale(), Vector3(1, 1, 1));
}

TEST_F(LayoutInvalidationTest, ACanvasAddedOrRemovedAboveANestedCanvasChangesWhatItFills) {
    // A plain rectangle at the root holding a canvas: the inner canvas is a root canvas,
    // the screen its rectangle.
    auto frameRect = std::make_unique<RectTransform>();
    RectTransform& frame = *frameRect;
    GameObject::Create("Frame", std::move(frameRect));
    auto innerRect = std::make_unique<RectTransform>();
    RectTransform& inner = *innerRect;
    GameObject& innerObject = GameObject::Create("Inner", std::move(innerRect));
    inner.SetParent(&frame, false);
    innerObject.AddComponent<Canvas>();
    RectTransform& fill = ui::CreateStretched("Fill", inner);
    Step();
    EXPECT_EQ(fill.rect().size(), Vector2(1080, 1920));

    // A canvas above: the inner one is laid out in its parent now, by its own 100 x 100.
    Canvas* outer = frame.gameObject().AddComponent<Canvas>();
    Step();
    EXPECT_EQ(fill.rect().size(), Vector2(100, 100));
    ExpectInPlace({&frame, &inner, &fill});

    DestroyImmediate(outer);
    Step();
    EXPECT_EQ(fill.rect().size(), Vector2(1080, 1920));
    ExpectInPlace({&frame, &inner, &fill});
}

// Many edits of every kind over many frames: after each frame every rectangle sits where
// laying out all of them again would put it.
TEST_F(LayoutInvalidationTest, RandomEditsLeaveEveryRectangleWhereAFullLayoutWould) {
    Hud hud;
    std::vector<RectTransform*> rects = hud.all();
    std::mt19937 random(5);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    auto value = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    for (int frame = 0; frame < 300; ++frame) {
        for (int edit = 0; edit < 3; ++edit) {
            RectTransform& r = *rects[1 + pick(rects.size() - 1)];
            switch (pick(8)) {
                case 0:
                    r.SetSizeDelta({value(-50, 200), value(-50, 200)});
                    break;
                case 1:
                    r.SetAnchors({value(0, 0.5f), value(0, 0.5f)}, {value(0.5f, 1), value(0.5f, 1)});
                    break;
                case 2:
                    r.SetPivot({value(0, 1), value(0, 1)});
                    break;
                case 3:
                    r.SetAnchoredPosition({value(-100, 100), value(-100, 100)});
                    break;
                case 4:
                    r.SetLocalPosition({value(-300, 300), value(-300, 300), 0});
                    break;
                case 5: {
                    RectTransform& to = *rects[pick(rects.size())];
                    if (&to != &r && !to.IsChildOf(r)) r.SetParent(&to, pick(2) == 0);
                    break;
                }
                case 6:
                    Screen::SetResolution(600 + static_cast<int>(pick(600)),
                                          800 + static_cast<int>(pick(1200)));
                    break;
                default:
                    r.gameObject().SetActive(!r.gameObject().activeSelf());
                    break;
            }
        }
        Step();
        ExpectInPlace(rects);
        if (HasFailure()) FAIL() << "after frame " << frame;
    }
}

}  // namespace
