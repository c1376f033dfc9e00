/*
 * Draws UI into a hidden window and judges it by the pixels read back. A case builds a camera and
 * a canvas, adds images or texts, calls Frame() to step and draw, then looks at single pixels with
 * At or counts strays with CountDiffering. Both read the last frame, so a property change shows
 * only after another Frame(). Coordinates run from the bottom left of a 320 x 240 window. The
 * parameterized fixtures keep each input beside its expected outcome in one row.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "tests/render/WindowTest.h"
#include "tests/support/CaseNames.h"

namespace {

using namespace engine;
using testing_support::AddMainCamera;

// CountDiffering allows a difference of 8 per channel, so a pixel this close to black still counts
// as background and not as ink.
const Color kBackground(0.0f, 0.0f, 0.0f);

// One placement of an image. Pivot and scale default to a centred pivot and an unscaled canvas, so
// a row names them only to change them.
struct RectCase {
    const char* name;
    Vector2 anchoredPosition;
    Vector2 size;
    Vector2 pivot{0.5f, 0.5f};
    float scale = 1.0f;
};
// gtest finds this overload by argument-dependent lookup and prints the name in failures instead
// of the struct's raw bytes.
void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

class ImageRect : public testing_support::WindowTest, public ::testing::WithParamInterface<RectCase> {};

// What is drawn is exactly what the pointer hits: the rectangle's screen pose, to the pixel.
TEST_P(ImageRect, CoversExactlyItsScreenRectangle) {
    const RectCase& c = GetParam();
    AddMainCamera(kBackground);
    Canvas& canvas = ui::CreateCanvas("Canvas");
    canvas.SetScaleFactor(c.scale);
    Image& image = ui::CreateImage("Box", canvas.transform(), c.size);
    image.rectTransform()->SetPivot(c.pivot);
    image.rectTransform()->SetAnchoredPosition(c.anchoredPosition);
    image.SetColor(Color::green());
    Frame();
    // The expected area comes from the engine's own layout, so this checks that drawing agrees
    // with the layout, not that the layout is right.
    const Rect r = image.rectTransform()->screenRect();
    // Edges round to the nearest pixel, and x1 and y1 are the first column and row outside. The
    // centred 100 x 60 box gives x 110..209 and y 90..149.
    const int x0 = static_cast<int>(std::lround(r.xMin())), x1 = static_cast<int>(std::lround(r.xMax()));
    const int y0 = static_cast<int>(std::lround(r.yMin())), y1 = static_cast<int>(std::lround(r.yMax()));
    // Without this an empty rectangle would pass, as the loop below would have no pixel to miss.
    ASSERT_GT(x1 - x0, 2);
    ASSERT_GT(y1 - y0, 2);
    EXPECT_EQ(CountDiffering(kBackground, x0, y0, x1, y1, false), 0) << "painted outside";
    // Every pixel inside, edges included, is the image's.
    int missing = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!At(x, y).Near(Color::green(), 2)) ++missing;
    EXPECT_EQ(missing, 0);
}

// The rows separate what can move or stretch a rectangle: none of it, an offset, a pivot away from
// the centre, and a canvas scale other than 1.
INSTANTIATE_TEST_SUITE_P(Cases, ImageRect,
                         ::testing::Values(RectCase{"centred", {0, 0}, {100, 60}},
                                           RectCase{"moved left and up", {-80, 50}, {40, 30}},
                                           RectCase{"pivot at a corner", {10, -20}, {64, 48}, {0, 0}},
                                           RectCase{"scaled canvas", {20, 10}, {50, 40}, {0.5f, 0.5f}, 2.0f}),
                         testing_support::CaseName{});

class UiDraw : public testing_support::WindowTest {};

TEST_F(UiDraw, TextPaintsGlyphsInsideItsRectangleAndShowsNoTags) {
    AddMainCamera(kBackground);
    Canvas& canvas = ui::CreateCanvas("Canvas");
    Text& text = ui::CreateText("Label", canvas.transform(), "Guest Play", {200, 40});
    text.SetFontSize(24);
    text.SetAlignment(TextAnchor::MiddleCenter);
    text.SetColor(Color::white());
    Frame();
    const Rect r = text.rectTransform()->screenRect();
    // The 200 x 40 box centred in the window is x 60..259 and y 100..139, so truncating loses
    // nothing.
    const int x0 = static_cast<int>(r.xMin()), x1 = static_cast<int>(r.xMax());
    const int y0 = static_cast<int>(r.yMin()), y1 = static_cast<int>(r.yMax());
    // Glyph shapes depend on the font, so only a lower bound on the ink is asked for.
    EXPECT_GT(CountDiffering(kBackground, x0, y0, x1, y1, true), 100);
    EXPECT_EQ(CountDiffering(kBackground, x0, y0, x1, y1, false), 0);
    // This has to be a copy, because the next Frame() overwrites the buffer that frame() refers
    // to.
    const std::vector<std::uint8_t> plain = frame();

    // The picture must match byte for byte, so the tags are expected to be dropped and not
    // applied: the glyphs stay white and keep their weight.
    text.SetText("<color=#FF0000>Guest</color> <b>Play</b>");
    Frame();
    EXPECT_EQ(frame(), plain) << "the tags were drawn or changed the text";
}

TEST_F(UiDraw, TextIsTheRightWayUp) {
    AddMainCamera(kBackground);
    Canvas& canvas = ui::CreateCanvas("Canvas");
    // A T has its bar at the top: more ink in its upper half.
    Text& text = ui::CreateText("Label", canvas.transform(), "T", {60, 60});
    text.SetFontSize(48);
    text.SetAlignment(TextAnchor::MiddleCenter);
    text.SetColor(Color::white());
    Frame();
    const Vector2 c = text.rectTransform()->screenCenter();
    const int cx = static_cast<int>(c.x), cy = static_cast<int>(c.y);
    // y grows upwards, so the upper band has the larger values. Both bands are 60 x 22 pixels, and
    // the 16 rows around the centre are left out, so a small vertical shift matters less.
    const int upper = CountDiffering(kBackground, cx - 30, cy + 8, cx + 30, cy + 30, true);
    const int lower = CountDiffering(kBackground, cx - 30, cy - 30, cx + 30, cy - 8, true);
    // A flipped T would reverse the two counts. With no ink at all this fails too, since 0 > 0 is
    // false.
    EXPECT_GT(upper, 2 * lower);
}

TEST_F(UiDraw, LongTextWrapsInsideItsWidth) {
    AddMainCamera(kBackground);
    Canvas& canvas = ui::CreateCanvas("Canvas");
    // At size 16 the seven words are wider than 90, so they fit only when broken into lines.
    Text& text = ui::CreateText("Label", canvas.transform(), "one two three four five six seven", {90, 200});
    text.SetFontSize(16);
    Frame();
    const Rect r = text.rectTransform()->screenRect();
    const int x0 = static_cast<int>(r.xMin()), x1 = static_cast<int>(r.xMax());
    // The centred box puts y1 at 220, so the band checked last, 60 to 120 pixels below the top
    // edge, is rows 100..159. A single line of size 16 at the top would not reach it.
    const int y0 = static_cast<int>(r.yMin()), y1 = static_cast<int>(r.yMax());
    EXPECT_EQ(CountDiffering(kBackground, x0, y0, x1, y1, false), 0);
    // Several lines: ink in the rectangle's lower half as well as the top line.
    EXPECT_GT(CountDiffering(kBackground, x0, y1 - 120, x1, y1 - 60, true), 20);
}

TEST_F(UiDraw, CanvasGroupAtAlphaZeroPaintsNothingAndAtHalfBlends) {
    AddMainCamera(kBackground);
    Canvas& canvas = ui::CreateCanvas("Canvas");
    RectTransform& panel = ui::CreateStretched("Panel", canvas.transform());
    auto* group = panel.gameObject().AddComponent<CanvasGroup>();
    ui::CreateImage("Box", panel, {100, 100}).SetColor(Color::white());
    ui::CreateText("Label", panel, "Hidden", {100, 30}).SetColor(Color::red());
    group->SetAlpha(0.0f);
    Frame();
    // The rectangle is the whole window, so neither the image nor the text may leave a trace
    // anywhere.
    EXPECT_EQ(CountDiffering(kBackground, 0, 0, kWidth, kHeight, true), 0);
    group->SetAlpha(0.5f);
    Frame();
    // This point is inside the 100 x 100 box but clear of the label, which reaches only 15 pixels
    // up and down from the centre. White at half alpha over black gives 255 * 0.5, about 128.
    const testing_support::Pixel p = At(kWidth / 2 - 40, kHeight / 2 - 40);
    EXPECT_NEAR(p.r, 128, 3);
    EXPECT_NEAR(p.g, 128, 3);
}

TEST_F(UiDraw, HigherSortingOrderIsDrawnOnTop) {
    AddMainCamera(kBackground);
    // The canvas with the higher order is created first, so drawing in creation order would leave
    // blue on top and fail.
    Canvas& top = ui::CreateCanvas("Top", 5);
    Canvas& bottom = ui::CreateCanvas("Bottom", 0);
    ui::CreateImage("Red", top.transform(), {60, 60}).SetColor(Color::red());
    ui::CreateImage("Blue", bottom.transform(), {120, 120}).SetColor(Color::blue());
    Frame();
    EXPECT_TRUE(At(kWidth / 2, kHeight / 2).Near(Color::red(), 2));
    // 50 to the right is past the red box's half-width of 30 but within the blue one's 60, so the
    // lower canvas must still show there.
    EXPECT_TRUE(At(kWidth / 2 + 50, kHeight / 2).Near(Color::blue(), 2));
}

// One fill setting, with a point that must be painted and one that must stay background. The
// origin is read by method: 0 is the left for horizontal and the bottom for vertical, while the
// radial rows use 2 for the top and 3 for the left.
struct FillCase {
    const char* name;
    Image::FillMethod method;
    int origin;
    float amount;
    // Offsets from the centre (in quarters of the side) that must be filled, and that must not.
    Vector2 filled;
    Vector2 empty;
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class ImageFill : public testing_support::WindowTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFill, ShowsOnlyTheFilledPart) {
    const FillCase& c = GetParam();
    AddMainCamera(kBackground);
    Canvas& canvas = ui::CreateCanvas("Canvas");
    Image& image = ui::CreateImage("Bar", canvas.transform(), {160, 160});
    image.SetColor(Color::white());
    image.SetType(Image::Type::Filled);
    image.SetFillMethod(c.method);
    image.SetFillOrigin(c.origin);
    image.SetFillAmount(c.amount);
    Frame();
    const Vector2 centre = image.rectTransform()->screenCenter();
    // A quarter of the 160 side is 40 pixels. For the vertical case {0, -1.5} is 60 below the
    // centre, at row 60, within rows 40..79 that a quarter fill paints.
    auto at = [&](Vector2 quarters) {
        return At(static_cast<int>(centre.x + quarters.x * 40.0f),
                  static_cast<int>(centre.y + quarters.y * 40.0f));
    };
    EXPECT_TRUE(at(c.filled).Near(Color::white(), 2));
    EXPECT_TRUE(at(c.empty).Near(kBackground, 2));
}

// The radial rows fix the direction as clockwise: from the top, a quarter covers {1, 1} but not
// {-1, 1}, and three quarters has passed {-1, -1} but still not reached {-1, 1}. From the left,
// half a turn covers the upper half.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFill,
    ::testing::Values(
        FillCase{"horizontal from the left", Image::FillMethod::Horizontal, 0, 0.5f, {-1, 0}, {1, 0}},
        FillCase{"horizontal from the right", Image::FillMethod::Horizontal, 1, 0.5f, {1, 0}, {-1, 0}},
        FillCase{"vertical from the bottom", Image::FillMethod::Vertical, 0, 0.25f, {0, -1.5f}, {0, 0}},
        FillCase{"radial quarter from the top", Image::FillMethod::Radial360, 2, 0.25f, {1, 1}, {-1, 1}},
        FillCase{"radial three quarters", Image::FillMethod::Radial360, 2, 0.75f, {-1, -1}, {-1, 1}},
        FillCase{"radial half from the left", Image::FillMethod::Radial360, 3, 0.5f, {0, 1}, {0, -1}}),
    testing_support::CaseName{});

TEST_F(UiDraw, RawImageShowsItsTexturePixelsTheRightWayUp) {
    AddMainCamera(kBackground);
    Canvas& canvas = ui::CreateCanvas("Canvas");
    RectTransform& rect = ui::CreateRect("Picture", canvas.transform(), {100, 100});
    auto* raw = rect.gameObject().AddComponent<RawImage>();
    // The pixels set below are four bytes each, RGBA, so 2 x 2 takes 16 values.
    auto texture = Texture2D::Create(2, 2, "quadrants");
    // Rows from the bottom: red, green below; blue, white above.
    ASSERT_TRUE(texture->SetPixels({255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}));
    raw->SetTexture(texture);
    Frame();
    const Vector2 c = rect.screenCenter();
    // Each texel covers 50 x 50 pixels with its centre 25 out from the middle. The samples lie 40
    // out, beyond that centre, away from the seams where filtering could mix neighbours.
    EXPECT_TRUE(At(static_cast<int>(c.x) - 40, static_cast<int>(c.y) - 40).Near(Color::red(), 4));
    EXPECT_TRUE(At(static_cast<int>(c.x) + 40, static_cast<int>(c.y) - 40).Near(Color::green(), 4));
    EXPECT_TRUE(At(static_cast<int>(c.x) - 40, static_cast<int>(c.y) + 40).Near(Color::blue(), 4));
    EXPECT_TRUE(At(static_cast<int>(c.x) + 40, static_cast<int>(c.y) + 40).Near(Color::white(), 4));
}

// With an empty file LoadImage is not called, and the texture keeps the given size with no pixels
// set. Otherwise the bytes go to the decoder.
struct BadTextureCase {
    const char* name;
    std::vector<std::uint8_t> file;
    int width, height;
};
void PrintTo(const BadTextureCase& c, std::ostream* os) { *os << c.name; }

class BadTexture : public testing_support::WindowTest,
                   public ::testing::WithParamInterface<BadTextureCase> {};

// A picture that cannot be shown is drawn in its image's plain colour, never a crash.
TEST_P(BadTexture, IsDrawnAsPlainColour) {
    const BadTextureCase& c = GetParam();
    AddMainCamera(kBackground);
    Canvas& canvas = ui::CreateCanvas("Canvas");
    Image& image = ui::CreateImage("Picture", canvas.transform(), {80, 80});
    image.SetColor(Color::yellow());
    auto texture = Texture2D::Create(c.width, c.height, c.name);
    if (!c.file.empty()) texture->LoadImage(c.file);
    // The sprite's rectangle takes its size from the row, so the empty size case asks for 0 x 0 of
    // its texture.
    image.SetSprite(Sprite::Create(
        texture, Rect(0, 0, static_cast<float>(c.width), static_cast<float>(c.height)), {0.5f, 0.5f}));
    Frame(2);
    const Vector2 centre = image.rectTransform()->screenCenter();
    EXPECT_TRUE(At(static_cast<int>(centre.x), static_cast<int>(centre.y)).Near(Color::yellow(), 3));
}

// A PNG header that claims a picture of 16000 x 16000 pixels and then ends.
std::vector<std::uint8_t> HugePngHeader() {
    // At four bytes a pixel the claimed size would need 1,024,000,000 bytes, so allocating from
    // the header alone would cost about a gigabyte before the missing data is noticed.
    return {0x89, 'P',  'N',  'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,
            0,    0x3e, 0x80, 0,   0,    0x3e, 0x80, 8,    6, 0, 0, 0,  0,   0,   0,   0};
}
// A PNG signature and header whose data is cut off.
std::vector<std::uint8_t> TruncatedPng() {
    return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,   'I',  'H',  'D',  'R', 0, 0,
            0,    4,   0,   0,   0,    4,    8,    6,    0, 0, 0, 0x12, 0x34, 0x56, 0x78, 0,   0};
}

INSTANTIATE_TEST_SUITE_P(Cases, BadTexture,
                         ::testing::Values(BadTextureCase{"no pixels", {}, 4, 4},
                                           BadTextureCase{"empty size", {}, 0, 0},
                                           BadTextureCase{"absurd size", HugePngHeader(), 1, 1},
                                           BadTextureCase{"truncated file", TruncatedPng(), 1, 1}),
                         testing_support::CaseName{});

class NoFont : public testing_support::WindowTest {
protected:
    // SetUp calls this before opening the window, so Open itself meets the missing font and still
    // has to succeed for the test to run.
    void ConfigureWindow(gl::WindowOptions& options) override { options.fontFile = "/nonexistent/font.ttf"; }
};

TEST_F(NoFont, TextsAreSkippedAndTheRestIsDrawn) {
    AddMainCamera(kBackground);
    Canvas& canvas = ui::CreateCanvas("Canvas");
    ui::CreateImage("Box", canvas.transform(), {50, 50}).SetColor(Color::green());
    ui::CreateText("Label", canvas.transform(), "Text", {300, 200}).SetColor(Color::red());
    Frame();
    EXPECT_TRUE(At(kWidth / 2, kHeight / 2).Near(Color::green(), 2));
    // The label's 300 x 200 rectangle reaches far beyond the 50 x 50 box, so anything painted in
    // place of its text would be counted here.
    EXPECT_EQ(CountDiffering(kBackground, kWidth / 2 - 25, kHeight / 2 - 25, kWidth / 2 + 25,
                             kHeight / 2 + 25, false),
              0);
}

}  // namespace
