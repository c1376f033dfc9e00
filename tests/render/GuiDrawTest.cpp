// The immediate-mode pass's controls as the window draws them, over the canvases, and a
// click on the window landing on a pass's button.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Gui.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFactory.h"
#include "tests/render/WindowTest.h"
#include "tests/support/CaseNames.h"

namespace {

using namespace engine;
using testing_support::AddMainCamera;

// Draws one control a pass, as set; counts the presses of its button.
class OneControl : public Behaviour {
public:
    GUI::Kind kind = GUI::Kind::Box;
    Rect rect;
    std::string text;
    int fontSize = 14;
    bool bold = false;
    int presses = 0;

    void OnGUI() override {
        GUI::SetFontSize(fontSize);
        GUI::SetBold(bold);
        switch (kind) {
            case GUI::Kind::Box:
                GUI::Box(rect, text);
                break;
            case GUI::Kind::Label:
                GUI::Label(rect, text);
                break;
            case GUI::Kind::Button:
                if (GUI::Button(rect, text)) ++presses;
                break;
        }
    }
};

const Color kBackground(0.9f, 0.9f, 0.9f);

class GuiDraw : public testing_support::WindowTest {
protected:
    OneControl& Control(GUI::Kind kind, Rect rect, std::string text) {
        auto* c = GameObject::Create("Gui").AddComponent<OneControl>();
        c->kind = kind;
        c->rect = rect;
        c->text = std::move(text);
        return *c;
    }
    // The rectangle from the top left as the pixel test reads it (from the bottom left).
    int Differing(const Rect& r, bool inside) const {
        const int x0 = static_cast<int>(r.x), x1 = static_cast<int>(r.x + r.width);
        const int y1 = kHeight - static_cast<int>(r.y), y0 = kHeight - static_cast<int>(r.y + r.height);
        return CountDiffering(kBackground, x0, y0, x1, y1, inside);
    }
};

struct KindCase {
    const char* name;
    GUI::Kind kind;
    // Where inside the rectangle the panel's colour shows: a box darkens the background
    // everywhere, a button has its rim at the edge; a label paints its glyphs only.
    bool panel;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class GuiKinds : public GuiDraw, public ::testing::WithParamInterface<KindCase> {};

TEST_P(GuiKinds, PaintInsideTheirRectangleOnly) {
    AddMainCamera(kBackground);
    const Rect rect(40, 30, 200, 80);
    Control(GetParam().kind, rect, "Success").fontSize = 30;
    Frame();
    EXPECT_EQ(Differing(rect, false), 0) << "painted outside";
    const int inside = Differing(rect, true);
    if (GetParam().panel)
        EXPECT_GT(inside, 200 * 80 * 9 / 10) << "the panel covers its rectangle";
    else
        EXPECT_GT(inside, 40) << "the glyphs";
    if (GetParam().panel) {
        // The box and the button differ in colour.
        const testing_support::Pixel corner =
            At(static_cast<int>(rect.x) + 5, kHeight - static_cast<int>(rect.y) - 5);
        EXPECT_FALSE(corner.Near(kBackground, 8));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, GuiKinds,
                         ::testing::Values(KindCase{"box", GUI::Kind::Box, true},
                                           KindCase{"button", GUI::Kind::Button, true},
                                           KindCase{"label", GUI::Kind::Label, false}),
                         testing_support::CaseName{});

TEST_F(GuiDraw, ControlsAreDrawnOverTheCanvasesAndBoldIsThicker) {
    AddMainCamera(kBackground);
    Canvas& canvas = ui::CreateCanvas("Canvas", 500);
    Image& cover = ui::CreateImage("Sheet", canvas.transform(), {2000, 2000});
    cover.SetColor(Color::green());
    const Rect rect(0, 0, kWidth, kHeight);
    OneControl& box = Control(GUI::Kind::Box, rect, "");
    Frame();
    const testing_support::Pixel middle = At(kWidth / 2, kHeight / 2);
    EXPECT_FALSE(middle.Near(Color::green(), 8)) << "the box darkens the canvas below it";
    EXPECT_GT(middle.g, middle.r + 40) << "the canvas still shows through";

    box.text = "This is a rewarded vid";
    box.fontSize = 30;
    Frame();
    const std::vector<std::uint8_t> plain = frame();
    box.bold = true;
    Frame();
    int thicker = 0;
    for (std::size_t i = 0; i + 2 < plain.size(); i += 4)
        if (frame()[i] > plain[i] + 60) ++thicker;
    EXPECT_GT(thicker, 20) << "bold paints more of each glyph";
}

TEST_F(GuiDraw, AClickOnTheWindowPressesThePassesButtonThere) {
    AddMainCamera(kBackground);
    OneControl& left = Control(GUI::Kind::Button, Rect(0, 0, kWidth / 2, kHeight / 5), "Success");
    OneControl& right = Control(GUI::Kind::Button, Rect(kWidth / 2, 0, kWidth / 2, kHeight / 5), "Failure");
    Frame();
    // Window points run from the top left, as the pass's rectangles do.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = kWidth * 3 / 4;
        e.button.y = kHeight / 10;
        SDL_PushEvent(&e);
    }
    Frame(2);
    EXPECT_EQ(left.presses, 0);
    EXPECT_EQ(right.presses, 1);
}

}  // namespace
