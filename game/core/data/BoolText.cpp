/*
 * Turns stored text into a boolean through the engine's parser.
 */
#include "game/core/data/BoolText.h"

#include "engine/format/NumberFormat.h"

namespace kordavin {

std::optional<bool> ParseBoolText(std::string_view text) { return engine::NumberParse::Bool(text); }

}  // namespace kordavin
