#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kordavin {

// "True" or "False", the texts booleans are stored as.
inline std::string BoolText(bool value) { return value ? "True" : "False"; }

// "true" or "false" in any letter case, surrounding white space ignored; nothing otherwise.
std::optional<bool> ParseBoolText(std::string_view text);

}  // namespace kordavin
