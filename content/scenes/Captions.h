#pragma once

#include <string_view>

namespace engine {
class Button;
}

namespace content {

// A button's caption: a kit text showing a text id in the player's language, and the
// button's click sound (unless it has one).
void Caption(engine::Button& button, std::string_view id);

}  // namespace content
