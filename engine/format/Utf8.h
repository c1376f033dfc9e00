#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// The length of the well-formed UTF-8 sequence that starts at text[at] (1 to 4), or 0 when
// none does: a stray continuation byte, a cut sequence, an overlong form, a surrogate or a
// code point above U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

}  // namespace engine
