#pragma once

#include <string>
#include <string_view>

// The tags of rich-text labels ("<color=#F77903>", "<size=40>", "<sprite=3>"), as the text
// kit reads them: a '<' that a letter, '/' or '#' follows, up to the next '>'. Between
// "<noparse>" and "</noparse>" nothing is a tag.
namespace engine::ui {

// The text a reader sees: every tag dropped, the contents of no-parse spans kept as written.
std::string StripRichText(std::string_view text);

// Text from outside the game (another player's name) made safe for a rich-text label: it
// shows exactly as given and can start no tag. Every label that shows such a text goes
// through this, so that a crafted name cannot restyle, resize or spoof someone else's screen.
std::string EscapeRichText(std::string_view text);

}  // namespace engine::ui
