#include "engine/ui/RichText.h"

namespace engine::ui {

namespace {

constexpr std::string_view kNoParseOpen = "<noparse>";
constexpr std::string_view kNoParseClose = "</noparse>";

bool StartsTag(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '/' || c == '#'; }

}  // namespace

std::string StripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            if (text.substr(i, kNoParseOpen.size()) == kNoParseOpen) {
                const std::size_t start = i + kNoParseOpen.size();
                const std::size_t end = text.find(kNoParseClose, start);
                out.append(
                    text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
                if (end == std::string_view::npos) break;
                i = end + kNoParseClose.size() - 1;
                continue;
            }
            const std::size_t close = text.find('>', i);
            if (close != std::string_view::npos && close > i + 1 && StartsTag(text[i + 1])) {
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string EscapeRichText(std::string_view text) {
    // Each '<' alone in its own no-parse span: no tag can start, and a "</noparse>" in the
    // text cannot end a span early, because no span holds more than that one character.
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<') {
            out.append(kNoParseOpen).append("<").append(kNoParseClose);
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace engine::ui
