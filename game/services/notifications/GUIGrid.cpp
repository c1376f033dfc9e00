/*
 * Places immediate-mode controls by grid cell: CellRect turns cell coordinates into pixels, and
 * the buttons and boxes hand that rectangle to the engine's GUI. The cell size is shared by all of
 * them and measured once, so a changed screen size shows only after the static reset. Styled
 * buttons wrap the plain ones in a change of font settings.
 */
#include "game/services/notifications/GUIGrid.h"

#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Gui.h"
#include "engine/core/StaticReset.h"

namespace QEL::Notifications {

namespace {

struct Cell {
    int width;
    int height;
};

std::optional<Cell>& Measured() {
    static std::optional<Cell> cell;
    return cell;
}
// Exists for its initializer, which registers the reset; clearing the cell makes the next use
// measure the screen again.
[[maybe_unused]] const bool kReset = engine::RegisterStaticReset([] { Measured().reset(); });

const Cell& TheCell() {
    auto& cell = Measured();
    if (!cell)
        cell = Cell{engine::Screen::width() / GUIGrid::Columns, engine::Screen::height() / GUIGrid::Rows};
    return *cell;
}

// The font settings are shared GUI state, so the old ones are read before the change and put back
// after drawing. The result is held meanwhile, which means `draw` has to return a value.
template <class F>
auto Styled(const GUIGrid::Style& style, F&& draw) {
    const int size = engine::GUI::fontSize();
    const bool bold = engine::GUI::bold();
    engine::GUI::SetFontSize(style.fontSize);
    engine::GUI::SetBold(style.bold);
    auto result = draw();
    engine::GUI::SetFontSize(size);
    engine::GUI::SetBold(bold);
    return result;
}

}  // namespace

int GUIGrid::cellWidth() { return TheCell().width; }
int GUIGrid::cellHeight() { return TheCell().height; }

engine::Rect GUIGrid::CellRect(int column, int row, int width, int height) {
    const Cell& c = TheCell();
    return {static_cast<float>(column * c.width), static_cast<float>(row * c.height),
            static_cast<float>(width * c.width), static_cast<float>(height * c.height)};
}

bool GUIGrid::Button(int column, int row, std::string_view text) { return Button(column, row, 1, 1, text); }

bool GUIGrid::Button(int column, int row, int width, int height, std::string_view text) {
    return engine::GUI::Button(CellRect(column, row, width, height), text);
}

bool GUIGrid::Button(int column, int row, std::string_view text, const Style& style) {
    return Button(column, row, 1, 1, text, style);
}

bool GUIGrid::Button(int column, int row, int width, int height, std::string_view text, const Style& style) {
    // The call inside has no style argument, so it picks the plain overload and does not come back
    // here.
    return Styled(style, [&] { return Button(column, row, width, height, text); });
}

bool GUIGrid::RepeatButton(int column, int row, int width, int height, std::string_view text) {
    return Button(column, row, width, height, text);
}

void GUIGrid::Box(int column, int row, std::string_view text) { Box(column, row, 1, 1, text); }

void GUIGrid::Box(int column, int row, int width, int height, std::string_view text) {
    engine::GUI::Box(CellRect(column, row, width, height), text);
}

std::string GUIGrid::TextField(int column, int row, int width, int height, const std::string& text) {
    engine::GUI::Box(CellRect(column, row, width, height), text);
    return text;
}

}  // namespace QEL::Notifications
