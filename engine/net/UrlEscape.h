#pragma once

#include <string>
#include <string_view>

namespace engine {

// Percent-encodes every byte but the unreserved characters (A-Z a-z 0-9 - . _ ~), so that
// any text stands as one path segment or one query value: "a&b=c d" gives "a%26b%3Dc%20d".
std::string EscapeUrl(std::string_view text);

// The same for a field of a URL-encoded form, where a blank is written '+'.
std::string EscapeFormValue(std::string_view text);

}  // namespace engine
