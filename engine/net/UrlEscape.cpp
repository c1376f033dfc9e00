/*
 * Percent-encodes text byte by byte, with one shared loop behind both public functions.
 */
#include "engine/net/UrlEscape.h"

namespace engine {

namespace {

// Spelled-out ranges keep the answer independent of the locale.
bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string Escape(std::string_view text, bool blankAsPlus) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, so that bytes above 127 index kHex correctly: 0xE9 gives "%E9". A literal '+' is
    // escaped to "%2B", so it stays distinct from a blank.
    for (unsigned char c : text) {
        if (Unreserved(c)) {
            out += static_cast<char>(c);
        } else if (blankAsPlus && c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

}  // namespace

std::string EscapeUrl(std::string_view text) { return Escape(text, false); }
std::string EscapeFormValue(std::string_view text) { return Escape(text, true); }

}  // namespace engine
