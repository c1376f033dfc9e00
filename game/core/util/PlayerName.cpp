/*
 * Turns typed bytes into a name fit to send. Decode splits off one UTF-8 code point at a time,
 * IsControl drops unwanted ones, and IsBlank then finds the ends to trim. The kept pieces are
 * views into the caller's bytes and are copied only into the final string.
 */
#include "game/core/util/PlayerName.h"

#include <algorithm>
#include <vector>

namespace {

struct CodePoint {
    char32_t value;
    std::string_view bytes;
};

// The code point at the start of `text` and its length; length 0 for a malformed sequence.
std::size_t Decode(std::string_view text, char32_t& out) {
    // The caller must pass at least one byte, as the lead byte is read without a size check.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t value = 0;
    // The smallest value that needs this many bytes: C0 AF would give 0x2F, below 0x80, and is
    // refused.
    char32_t least = 0;
    if (lead < 0x80) {
        out = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are not characters.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    out = value;
    return length;
}

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F || c == 0x2028 || c == 0x2029 ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The zero-width 0x200B and 0xFEFF count as blanks, so a name made of them alone comes out empty.
bool IsBlank(char32_t c) {
    return c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F ||
           c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

}  // namespace

std::string CleanPlayerName(std::string_view typed) {
    std::vector<CodePoint> kept;
    while (!typed.empty()) {
        char32_t c = 0;
        std::size_t length = Decode(typed, c);
        if (length == 0) {
            typed.remove_prefix(1);  // a stray byte of a broken sequence
            continue;
        }
        if (!IsControl(c)) kept.push_back({c, typed.substr(0, length)});
        typed.remove_prefix(length);
    }
    std::size_t first = 0;
    while (first < kept.size() && IsBlank(kept[first].value)) ++first;
    // The limit counts code points, not bytes. The end is trimmed after the cut, so a blank that
    // lands in place 24 goes too.
    std::size_t end = std::min(kept.size(), first + kMaxPlayerNameLength);
    while (end > first && IsBlank(kept[end - 1].value)) --end;
    std::string name;
    for (std::size_t i = first; i < end; ++i) name.append(kept[i].bytes);
    return name;
}
