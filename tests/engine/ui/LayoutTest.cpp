/*
 * Builds small canvases and checks where rectangles end up: from anchors and pivots, under a
 * canvas scaler, inside layout groups, in a scroll view, and after reparenting or a direct
 * position write. Plain rectangle geometry is read straight after a setter, while whatever a
 * layout group or size fitter decides is read only after Canvas::ForceUpdateCanvases or a Step.
 * Screen y grows upwards, and a screen rectangle starts at its lower left corner.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

// Compares with the float tolerance of a few units in the last place, so rounding in the anchor
// and scale arithmetic does not fail a test.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

class LayoutTest : public testing_support::EngineTest {};

TEST_F(LayoutTest, AnchorsPivotAndOffsetsPlaceRectanglesOnTheScreen) {
    // The screen is 1080 x 1920.
    Canvas& canvas = ui::CreateCanvas("Hud");
    // The cast relies on CreateCanvas giving its object a RectTransform as its transform.
    ExpectRect(static_cast<RectTransform&>(canvas.transform()).screenRect(), 0, 0, 1080, 1920);

    RectTransform& topLeft = ui::CreateRect("TopLeft", canvas.transform(), {100, 50});
    topLeft.SetAnchors({0, 1}, {0, 1});
    topLeft.SetPivot({0, 1});
    topLeft.SetAnchoredPosition({10, -20});
    // The anchor is the screen's top left corner, (0, 1920). The offset puts the pivot, the
    // rectangle's own top left, at (10, 1900), and the height of 50 brings the lower edge to 1850.
    ExpectRect(topLeft.screenRect(), 10, 1850, 100, 50);

    // Once the anchors span the parent's width, the size is a difference from that span: 1080 - 40
    // = 1040 wide, leaving 20 on each side of the centred pivot. The height is still a plain 200,
    // as both anchors share one y.
    RectTransform& bar = ui::CreateRect("Bar", canvas.transform(), {-40, 200});
    bar.SetAnchors({0, 0}, {1, 0});
    bar.SetPivot({0.5f, 0});
    ExpectRect(bar.screenRect(), 20, 0, 1040, 200);
    EXPECT_EQ(bar.offsetMin(), Vector2(20, 0));
    EXPECT_EQ(bar.offsetMax(), Vector2(-20, 200));

    // A child of a child, in its parent's space and in another rectangle's.
    RectTransform& icon = ui::CreateRect("Icon", bar, {40, 40});
    icon.SetAnchors({1, 1}, {1, 1});
    icon.SetAnchoredPosition({-30, -30});
    ExpectRect(icon.screenRect(), 1060 - 30 - 20, 200 - 30 - 20, 40, 40);
    // The other rectangle's space has its origin at that rectangle's pivot, (10, 1900) on the
    // screen, so the icon's corner at (1010, 150) becomes (1000, -1750).
    ExpectRect(icon.RectInSpaceOf(topLeft), 1010 - 10, 150 - 1920 + 20, 40, 40);

    Vector2 local;
    // The bar's pivot is the middle of its lower edge, (540, 0) on the screen, so the point lies
    // 100 straight above the local origin.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(bar, {540, 100}, nullptr, local));
    EXPECT_EQ(local, Vector2(0, 100));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(icon, icon.screenCenter()));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(icon, {0, 0}));

    // Setting the local position moves the anchored position, whatever the anchors.
    bar.SetLocalPosition2D({0, -900});
    // Local positions count from the parent's pivot, the canvas centre at y 960, so -900 puts the
    // bar's lower edge at 60.
    ExpectRect(bar.screenRect(), 20, 60, 1040, 200);
}

TEST_F(LayoutTest, ScalerMatchesTheReferenceResolution) {
    Canvas& canvas = ui::CreateCanvas("Scaled");
    auto* scaler = canvas.gameObject().AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {540, 960};
    scaler->matchWidthOrHeight = 0.5f;
    // Width and height both ask for the same factor, 1080 / 540 = 1920 / 960 = 2, so the match
    // weight does not affect the result here.
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2.0f);
    EXPECT_EQ(canvas.size(), Vector2(540, 960));
    RectTransform& r = ui::CreateRect("Box", canvas.transform(), {100, 100});
    // A box of 100 canvas units covers 200 pixels, so it reaches 100 pixels to each side of the
    // centre at (540, 960).
    ExpectRect(r.screenRect(), 540 - 100, 960 - 100, 200, 200);
}

TEST_F(LayoutTest, VerticalGroupWithFitterStacksChildrenFromTheTop) {
    Canvas& canvas = ui::CreateCanvas("List");
    RectTransform& content = ui::CreateRect("Content", canvas.transform(), {300, 10});
    content.SetAnchors({0.5f, 1}, {0.5f, 1});
    content.SetPivot({0.5f, 1});
    auto* group = content.gameObject().AddComponent<VerticalLayoutGroup>();
    group->padding = {10, 10, 5, 15};
    group->spacing = 4;
    group->childAlignment = TextAnchor::UpperCenter;
    auto* fitter = content.gameObject().AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    RectTransform& a = ui::CreateRect("A", content, {200, 40});
    RectTransform& hidden = ui::CreateRect("Hidden", content, {200, 1000});
    hidden.gameObject().SetActive(false);
    RectTransform& b = ui::CreateRect("B", content, {100, 60});
    RectTransform& ignored = ui::CreateRect("Ignored", content, {10, 10});
    ignored.gameObject().AddComponent<LayoutElement>()->ignoreLayout = true;

    Canvas::ForceUpdateCanvases();
    // The fitter replaces the initial height of 10 with 5 top padding, 40, 4 spacing, 60 and 15
    // bottom padding, 124 in all. The inactive child and the one with ignoreLayout add neither
    // height nor spacing.
    EXPECT_FLOAT_EQ(content.rect().height, 5 + 40 + 4 + 60 + 15);
    // The content hangs from the top of the screen; its children are centred across it.
    ExpectRect(a.screenRect(), 540 - 100, 1920 - 5 - 40, 200, 40);
    ExpectRect(b.screenRect(), 540 - 50, 1920 - 5 - 40 - 4 - 60, 100, 60);
    // The ignored child keeps its own centred anchors, so it sits in the middle of the fitted
    // height, 124 / 2 = 62 below the top.
    ExpectRect(ignored.screenRect(), 540 - 5, 1920 - 62 - 5, 10, 10);

    // Switching the group off leaves the children where they are; the next pass after a
    // change on re-enabling places them again.
    group->SetEnabled(false);
    // Makes B the first child while the group is off, so the same rectangle after a Step shows
    // that a disabled group does not react to sibling order.
    b.gameObject().transform().SetSiblingIndex(0);
    Step();
    ExpectRect(b.screenRect(), 540 - 50, 1920 - 5 - 40 - 4 - 60, 100, 60);
    group->SetEnabled(true);
    Step();
    ExpectRect(b.screenRect(), 540 - 50, 1920 - 5 - 60, 100, 60);
}

TEST_F(LayoutTest, GridFillsRowsAndHorizontalGroupCanControlSizes) {
    Canvas& canvas = ui::CreateCanvas("Grid");
    RectTransform& grid = ui::CreateRect("Cells", canvas.transform(), {330, 400});
    auto* g = grid.gameObject().AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 10};
    RectTransform* cells[4];
    for (int i = 0; i < 4; ++i) cells[i] = &ui::CreateRect("Cell" + std::to_string(i), grid, {1, 1});
    Canvas::ForceUpdateCanvases();
    Rect area = grid.screenRect();
    // Three columns need 3 * 100 + 2 * 10 = 320 of the 330 available, so the fourth cell wraps.
    // Its lower edge is 50 + 10 + 50 = 110 below the top. The cells' own 1 x 1 size is overridden
    // by cellSize.
    ExpectRect(cells[0]->screenRect(), area.x, area.yMax() - 50, 100, 50);
    ExpectRect(cells[2]->screenRect(), area.x + 220, area.yMax() - 50, 100, 50);
    ExpectRect(cells[3]->screenRect(), area.x, area.yMax() - 110, 100, 50);

    RectTransform& row = ui::CreateRect("Row", canvas.transform(), {300, 50});
    auto* h = row.gameObject().AddComponent<HorizontalLayoutGroup>();
    // The children start at 1 x 1, so the group must control their sizes for the preferred widths
    // and the expansion to show.
    h->childControlWidth = h->childControlHeight = true;
    h->childForceExpandWidth = h->childForceExpandHeight = true;
    RectTransform& label = ui::CreateRect("Label", row, {1, 1});
    label.gameObject().AddComponent<Text>()->SetText("abcd");  // 4 characters of 14: 28 wide
    RectTransform& fixed = ui::CreateRect("Fixed", row, {1, 1});
    fixed.gameObject().AddComponent<LayoutElement>()->preferredWidth = 72;
    Canvas::ForceUpdateCanvases();
    // 300 - 28 - 72 = 200 spare, 100 more for each.
    EXPECT_FLOAT_EQ(label.rect().width, 128);
    EXPECT_FLOAT_EQ(fixed.rect().width, 172);
    EXPECT_FLOAT_EQ(fixed.rect().height, 50);
    // No spacing is set, so the second child starts right where the first one's 128 ends.
    EXPECT_FLOAT_EQ(fixed.screenRect().x - row.screenRect().x, 128);
}

TEST_F(LayoutTest, ScrollRectNormalisedPositionFollowsTheContent) {
    Canvas& canvas = ui::CreateCanvas("Scroll");
    RectTransform& view = ui::CreateRect("View", canvas.transform(), {400, 300});
    view.gameObject().AddComponent<Image>();
    auto* scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    RectTransform& content = ui::CreateRect("Content", view, {400, 1300});
    content.SetAnchors({0, 1}, {1, 1});
    // With anchors stretched across the view, a leftover width of 400 would be added to the view's
    // 400. Zero makes the content exactly as wide as the view.
    content.SetSizeDelta({0, 1300});
    content.SetPivot({0.5f, 1});
    scroll->SetContent(&content);
    RectTransform& barRect = ui::CreateRect("Bar", canvas.transform(), {20, 300});
    auto* bar = barRect.gameObject().AddComponent<Scrollbar>();
    scroll->SetVerticalScrollbar(bar);

    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);  // at the top
    Vector2 seen;
    scroll->onValueChanged.AddListener([&](Vector2 p) { seen = p; });
    scroll->SetVerticalNormalizedPosition(0.25f);
    // The content can travel 1300 - 300 = 1000. Position 1 is the top and 0 the bottom, so 0.25
    // moves the content up by 0.75 * 1000 = 750.
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 750);
    EXPECT_FLOAT_EQ(seen.y, 0.25f);
    EXPECT_FLOAT_EQ(bar->value(), 0.25f);

    // The link works both ways: the bar followed the scroll view above, and now setting the bar
    // moves the content to the far end.
    bar->SetValue(0.0f);
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 1000);
    scroll->ScrollBy({0, 5000});
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 1000);  // clamped at the bottom
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
}

}  // namespace

namespace {

using namespace engine;

class RectPoseTest : public testing_support::EngineTest {};

TEST_F(RectPoseTest, LocalPositionAndAnchoredPositionMoveTogether) {
    Canvas& canvas = ui::CreateCanvas("Hud");
    RectTransform& marker = ui::CreateRect("Marker", canvas.transform(), {80, 40});
    marker.SetAnchors({0, 0}, {0, 0});
    marker.SetAnchoredPosition({100, 200});
    Canvas::ForceUpdateCanvases();
    // World positions of UI objects are screen pixels.
    EXPECT_EQ(canvas.transform().position(), Vector3(540, 960, 0));
    EXPECT_EQ(marker.transform().position(), Vector3(100, 200, 0));
    // The local origin is the canvas centre, so the marker at (100, 200) on the screen has 100 -
    // 540 = -440 and 200 - 960 = -760.
    EXPECT_EQ(marker.localPosition(), Vector3(-440, -760, 0));

    // Game code moves the marker by its local position.
    marker.SetLocalPosition({0, 0, 0});
    // The anchor stays at the canvas's lower left corner, so a marker moved to the centre has the
    // whole distance from that corner as its anchored position.
    EXPECT_EQ(marker.anchoredPosition(), Vector2(540, 960));
    EXPECT_EQ(marker.screenCenter(), Vector2(540, 960));

    // Re-parenting in place keeps it where it is on the screen.
    RectTransform& panel = ui::CreateRect("Panel", canvas.transform(), {200, 200});
    panel.SetAnchoredPosition({-300, 0});
    marker.SetParent(&panel, true);
    EXPECT_EQ(marker.screenCenter(), Vector2(540, 960));
    // The panel's centre is at (240, 960), so staying at x 540 takes a local x of 300. Its lower
    // left corner, the marker's anchor, is at (140, 860), which gives the anchored (400, 100)
    // checked below.
    EXPECT_EQ(marker.localPosition2D(), Vector2(300, 0));
    // Moved without keeping its place, it keeps its anchored layout: 400 right and 100 up
    // from its anchor, now the canvas's bottom left corner.
    EXPECT_EQ(marker.anchoredPosition(), Vector2(400, 100));
    marker.SetParent(&canvas.transform(), false);
    EXPECT_EQ(marker.screenCenter(), Vector2(400, 100));
}

}  // namespace
