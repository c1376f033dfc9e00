#pragma once

#include <string>
#include <string_view>

namespace engine {

// Percent-encoding of text for a URL: every byte but the unreserved ones (letters,
// digits, "-", ".", "_", "~") becomes "%XX"; a blank becomes "+" when `blankAsPlus` (form
// fields), else "%20" (a path segment or a query value).
std::string UrlEscape(std::string_view text, bool blankAsPlus = false);

// Undoes URL escapes: "%XX" becomes its byte and "+" a blank. What cannot be undone stays
// as written: a "%" without two hexadecimal digits after it ("%zz", a lone "%"), and
// escapes whose bytes do not form UTF-8 (the result is always as valid as the input).
std::string UrlUnescape(std::string_view text);

}  // namespace engine
