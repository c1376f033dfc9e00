/*
 * Feeds made-up SDL events to the window and checks what the engine makes of them: clicks on
 * buttons, keys, tilt from held keys and a new window size. PushClick and PushKey only fill SDL's
 * queue; the next Frame() polls it, steps the engine and draws, so an effect can be checked only
 * after that. SDL counts rows from the top and the engine from the bottom, so a click point taken
 * from the layout has to be flipped.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "tests/render/WindowTest.h"
#include "tests/support/CaseNames.h"

namespace {

using namespace engine;
using testing_support::AddMainCamera;

// What the window hears from the system: a press and release of the left button at a
// window point (from the top left), or a key.
void PushClick(int x, int y) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        // Zeroed, so the fields not set here, such as the window id, are 0 and not garbage.
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        // SDL copies the event into its queue, so the local may go out of scope.
        SDL_PushEvent(&e);
    }
}
void PushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Only the keycode is set and the scancode stays 0, so these tests work only while the window
    // reads keysym.sym.
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

// Where the second canvas lies relative to the button's, and whether it lets the pointer through.
enum class Cover { None, Above, AboveClickThrough, Below };

struct ClickCase {
    const char* name;
    Cover cover;
    bool presses;
};
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class WindowClick : public testing_support::WindowTest, public ::testing::WithParamInterface<ClickCase> {};

// A click where the button is drawn presses it as a tap would; a button drawn over by
// another canvas that takes the pointer is not pressed, and what shows there is the cover.
TEST_P(WindowClick, PressesWhatIsDrawnOnTop) {
    const ClickCase& c = GetParam();
    AddMainCamera(Color::black());
    Canvas& menu = ui::CreateCanvas("Menu", 0);
    Button& play = ui::CreateButton("Play", menu.transform(), {120, 50});
    play.rectTransform()->SetAnchoredPosition({30, -20});
    int clicks = 0;
    play.onClick.AddListener([&] { ++clicks; });
    play.targetGraphic()->SetColor(Color::green());
    Color expected = Color::green();
    if (c.cover != Cover::None) {
        // The menu has order 0, so -5 goes beneath it and 10 above. The cover reaches 100 out from
        // the centre and the button at most 90 across and 45 down, so they overlap over the whole
        // button.
        Canvas& other = ui::CreateCanvas("Other", c.cover == Cover::Below ? -5 : 10);
        Image& blocker = ui::CreateImage("Blocker", other.transform(), {200, 200});
        blocker.SetColor(Color::red());
        // The cover is still painted, so red shows while the click goes through to the button.
        if (c.cover == Cover::AboveClickThrough)
            blocker.gameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
        if (c.cover != Cover::Below) expected = Color::red();
    }
    Frame();
    // The centre is (190, 100) from the bottom left, so the click goes to window row 240 - 1 - 100
    // = 139.
    const Vector2 centre = play.rectTransform()->screenCenter();
    EXPECT_TRUE(At(static_cast<int>(centre.x), static_cast<int>(centre.y)).Near(expected, 40));
    // Window points run from the top left.
    PushClick(static_cast<int>(centre.x), kHeight - 1 - static_cast<int>(centre.y));
    // Three frames leave room for the press and the release to be handled on different frames.
    Frame(3);
    EXPECT_EQ(clicks, c.presses ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowClick,
                         ::testing::Values(ClickCase{"uncovered", Cover::None, true},
                                           ClickCase{"covered by a canvas above", Cover::Above, false},
                                           ClickCase{"under a click-through cover", Cover::AboveClickThrough,
                                                     true},
                                           ClickCase{"over a canvas below", Cover::Below, true}),
                         testing_support::CaseName{});

class WindowKeys : public testing_support::WindowTest {};

TEST_F(WindowKeys, EscapeIsTheBackKey) {
    PushKey(SDLK_ESCAPE, true);
    // Exactly one frame comes before each check, since key-down and key-up report the change and
    // not the held state.
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    PushKey(SDLK_ESCAPE, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

struct TiltCase {
    const char* name;
    std::vector<SDL_Keycode> held;
    float x;
};
void PrintTo(const TiltCase& c, std::ostream* os) { *os << c.name; }

class KeyboardTilt : public testing_support::WindowTest, public ::testing::WithParamInterface<TiltCase> {};

TEST_P(KeyboardTilt, SetsTheDeviceAcceleration) {
    const TiltCase& c = GetParam();
    for (SDL_Keycode key : c.held) PushKey(key, true);
    Frame(2);
    EXPECT_FLOAT_EQ(Input::acceleration().x, c.x);
    // Tilting sideways must leave z negative; how far is not fixed here.
    EXPECT_LT(Input::acceleration().z, 0.0f);
    // Letting go of the keys must bring x back to 0, not leave the last tilt standing.
    for (SDL_Keycode key : c.held) PushKey(key, false);
    Frame(2);
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.0f);
}

// The last row holds an arrow and a letter together: -0.5 and 0.5 add up to 0, so both pairs of
// keys feed the same axis.
INSTANTIATE_TEST_SUITE_P(Cases, KeyboardTilt,
                         ::testing::Values(TiltCase{"left arrow", {SDLK_LEFT}, -0.5f},
                                           TiltCase{"right arrow", {SDLK_RIGHT}, 0.5f},
                                           TiltCase{"A", {SDLK_a}, -0.5f}, TiltCase{"D", {SDLK_d}, 0.5f},
                                           TiltCase{"both ways", {SDLK_LEFT, SDLK_d}, 0.0f}),
                         testing_support::CaseName{});

TEST_F(WindowKeys, TheScreenFollowsTheWindowSize) {
    EXPECT_EQ(Screen::width(), kWidth);
    EXPECT_EQ(Screen::height(), kHeight);
    // The fixture's window made its GL context current on this thread, which leads back to the SDL
    // window.
    SDL_Window* w = SDL_GL_GetCurrentWindow();
    ASSERT_NE(w, nullptr);
    SDL_SetWindowSize(w, 200, 150);
    // Gathers the system's resize events into SDL's queue before the frames poll it.
    SDL_PumpEvents();
    Frame(2);
    EXPECT_EQ(Screen::width(), 200);
    EXPECT_EQ(Screen::height(), 150);
}

}  // namespace
