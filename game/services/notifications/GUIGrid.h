#pragma once

#include <string>
#include <string_view>

#include "engine/math/Rect.h"

namespace QEL::Notifications {

// Lays a developer panel's immediate-mode controls out on a grid of 9 columns by 10 rows
// over the screen. A cell is the screen width / 9 by the screen height / 10 in whole pixels,
// measured at the first use in a run; a control at (column, row) covers one cell or
// width x height cells from there. Call from OnGUI.
class GUIGrid {
public:
    static constexpr int Columns = 9;
    static constexpr int Rows = 10;

    // The style of one control: it is drawn with these and the pass's style comes back after.
    struct Style {
        int fontSize = 14;
        bool bold = false;
    };

    GUIGrid() = delete;

    static bool Button(int column, int row, std::string_view text);
    static bool Button(int column, int row, int width, int height, std::string_view text);
    static bool Button(int column, int row, std::string_view text, const Style& style);
    static bool Button(int column, int row, int width, int height, std::string_view text, const Style& style);
    // True in each pass the control is pressed in; presses here last one pass, so it answers
    // as a button does.
    static bool RepeatButton(int column, int row, int width, int height, std::string_view text);
    static void Box(int column, int row, std::string_view text);
    static void Box(int column, int row, int width, int height, std::string_view text);
    // Shows the text in its field and answers it; there is no keyboard to edit it with here.
    static std::string TextField(int column, int row, int width, int height, const std::string& text);

    // The rectangle of width x height cells at (column, row).
    static engine::Rect CellRect(int column, int row, int width = 1, int height = 1);
    static int cellWidth();
    static int cellHeight();
};

}  // namespace QEL::Notifications
