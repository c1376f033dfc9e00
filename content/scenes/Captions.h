#pragma once

#include <string>
#include <string_view>

#include "engine/math/Vector2.h"
#include "game/services/localization/LocalizedLabels.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

namespace content {

// A kit text showing a text id in the player's language.
QEL::Localization::TMProLocalizedLabel& LocalizedText(engine::Transform& parent, std::string name,
                                                      std::string_view id, engine::Vector2 size,
                                                      float fontSize);

// A button's caption: a localized kit text "Caption" over the button, and the button's click sound.
void Caption(engine::Button& button, std::string_view id);

}  // namespace content
