#include "engine/net/UrlEscape.h"

#include <cstdint>
#include <vector>

#include "engine/format/Utf8.h"

namespace engine {

namespace {

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string UrlEscape(std::string_view text, bool blankAsPlus) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (Unreserved(c)) {
            out += static_cast<char>(c);
        } else if (c == ' ' && blankAsPlus) {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string UrlUnescape(std::string_view text) {
    // The decoded bytes, and for each whether it came from a "%XX" escape at that place.
    std::string bytes;
    std::vector<std::size_t> escapedAt;
    bytes.reserve(text.size());
    escapedAt.reserve(text.size());
    constexpr std::size_t kNotEscaped = static_cast<std::size_t>(-1);
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                bytes.push_back(static_cast<char>(high * 16 + low));
                escapedAt.push_back(i);
                i += 3;
                continue;
            }
        }
        bytes.push_back(text[i] == '+' ? ' ' : text[i]);
        escapedAt.push_back(kNotEscaped);
        ++i;
    }
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        if (const std::size_t length = Utf8SequenceLength(bytes, i); length > 0) {
            out.append(bytes, i, length);
            i += length;
        } else {
            // Not UTF-8: the byte stays as it was written.
            if (escapedAt[i] != kNotEscaped)
                out.append(text.substr(escapedAt[i], 3));
            else
                out.push_back(bytes[i]);
            ++i;
        }
    }
    return out;
}

}  // namespace engine
