#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

// The immediate-mode pass: once a frame, after the LateUpdates, every active and enabled
// behaviour's OnGUI() draws its controls by calling these, and a button answers true in the
// pass where a press lands on it. There is no drawing here: each pass's controls are
// recorded (rectangle, text, font size, bold) for tests, tools and a window to show, and
// presses are simulated. Rectangles are in screen pixels from the top left. Outside a pass
// the calls record nothing and a button is never pressed. Main thread only.
class GUI {
public:
    enum class Kind { Box, Label, Button };
    struct Control {
        Kind kind;
        Rect rect;
        std::string text;
        int fontSize;
        bool bold;
    };

    static void Box(Rect rect, std::string_view text);
    static void Label(Rect rect, std::string_view text);
    // True in the pass where a press lands in the rectangle (the first button there takes it).
    static bool Button(Rect rect, std::string_view text);

    // The style of the controls that follow, kept from pass to pass (14, not bold, at first).
    static int fontSize();
    static void SetFontSize(int size);
    static bool bold();
    static void SetBold(bool bold);

    // The controls of the last whole pass, in the order they were drawn.
    static const std::vector<Control>& LastPass();
    // A press at a point, taken by the next pass.
    static void PressAt(Vector2 point);
    // Presses the middle of the last pass's button with this text; false when it had none.
    static bool PressButton(std::string_view text);

    // Engine use: around the calls of one pass.
    static void BeginPass();
    static void EndPass();
};

}  // namespace engine
