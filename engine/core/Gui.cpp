/*
 * Records the controls of each GUI pass and matches a simulated press against its buttons.
 * BeginPass takes the waiting press, the control calls append to the list being drawn, and EndPass
 * publishes that list as the last pass. All of it shares one state object, which a registered
 * static reset puts back to its defaults.
 */
#include "engine/core/Gui.h"

#include <optional>

#include "engine/core/StaticReset.h"

namespace engine {

namespace {

struct GuiState {
    bool inPass = false;
    std::vector<GUI::Control> drawing;
    std::vector<GUI::Control> last;
    std::optional<Vector2> press;
    std::optional<Vector2> pressThisPass;
    int fontSize = 14;
    bool bold = false;
};

GuiState& State() {
    static GuiState state;
    [[maybe_unused]] static const bool registered = RegisterStaticReset([] { state = GuiState{}; });
    return state;
}

bool Holds(const Rect& r, Vector2 p) {
    // The right and bottom edges are outside: with x 0 and width 10, 0 hits and 10 misses, so a
    // point on the border of two adjoining buttons belongs to one of them.
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

void Record(GUI::Kind kind, Rect rect, std::string_view text) {
    GuiState& s = State();
    if (s.inPass) s.drawing.push_back({kind, rect, std::string(text), s.fontSize, s.bold});
}

}  // namespace

void GUI::Box(Rect rect, std::string_view text) { Record(Kind::Box, rect, text); }
void GUI::Label(Rect rect, std::string_view text) { Record(Kind::Label, rect, text); }

bool GUI::Button(Rect rect, std::string_view text) {
    Record(Kind::Button, rect, text);
    GuiState& s = State();
    if (!s.inPass || !s.pressThisPass || !Holds(rect, *s.pressThisPass)) return false;
    // Spends the press, so a later button overlapping this one answers false.
    s.pressThisPass.reset();
    return true;
}

int GUI::fontSize() { return State().fontSize; }
void GUI::SetFontSize(int size) { State().fontSize = size; }
bool GUI::bold() { return State().bold; }
void GUI::SetBold(bool bold) { State().bold = bold; }

const std::vector<GUI::Control>& GUI::LastPass() { return State().last; }

void GUI::PressAt(Vector2 point) { State().press = point; }

bool GUI::PressButton(std::string_view text) {
    for (const Control& c : State().last) {
        if (c.kind == Kind::Button && c.text == text) {
            // Uses the rectangle of the last pass; a button that has moved away by the next pass
            // can miss the press.
            PressAt(c.rect.center());
            return true;
        }
    }
    return false;
}

void GUI::BeginPass() {
    GuiState& s = State();
    s.inPass = true;
    s.drawing.clear();
    // Moved out of `press` so that a PressAt made during this pass waits for the next one.
    s.pressThisPass = s.press;
    s.press.reset();
}

void GUI::EndPass() {
    GuiState& s = State();
    s.inPass = false;
    // Swapping reuses both buffers. The older controls now in `drawing` are cleared by the next
    // BeginPass.
    s.last.swap(s.drawing);
    // A press that landed on nothing is spent.
    s.pressThisPass.reset();
}

}  // namespace engine
