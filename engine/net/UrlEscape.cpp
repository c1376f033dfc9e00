#include "engine/net/UrlEscape.h"

#include <cstdint>
#include <vector>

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

// One byte of the decoded text and where it came from in the original.
struct Decoded {
    unsigned char byte;
    std::size_t from;
    std::size_t length;
};

// The length of the well-formed UTF-8 sequence starting at `i`, or 0.
std::size_t SequenceLength(const std::vector<Decoded>& bytes, std::size_t i) {
    const unsigned char b0 = bytes[i].byte;
    if (b0 < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) low = 0xA0;   // no overlong forms
        if (b0 == 0xED) high = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (i + length > bytes.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char b = bytes[i + k].byte;
        const unsigned char lo = k == 1 ? low : 0x80;
        const unsigned char hi = k == 1 ? high : 0xBF;
        if (b < lo || b > hi) return 0;
    }
    return length;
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
    std::vector<Decoded> bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                bytes.push_back({static_cast<unsigned char>(high * 16 + low), i, 3});
                i += 3;
                continue;
            }
        }
        const unsigned char c = text[i] == '+' ? ' ' : static_cast<unsigned char>(text[i]);
        bytes.push_back({c, i, 1});
        ++i;
    }
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < bytes.size();) {
        if (const std::size_t length = SequenceLength(bytes, i); length > 0) {
            for (std::size_t k = 0; k < length; ++k) out += static_cast<char>(bytes[i + k].byte);
            i += length;
        } else {
            // Not UTF-8: the byte stays as it was written.
            out += bytes[i].length == 3 ? std::string(text.substr(bytes[i].from, 3))
                                        : std::string(1, static_cast<char>(bytes[i].byte));
            ++i;
        }
    }
    return out;
}

}  // namespace engine
