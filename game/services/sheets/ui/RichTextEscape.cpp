/*
 * Copies text byte by byte, breaking up tag openings and blanking control characters.
 */
#include "game/services/sheets/ui/RichTextEscape.h"

namespace QEL::GoogleDriveAccess::UI {

std::string EscapeRichText(std::string_view text) {
    static constexpr std::string_view kZeroWidthSpace = "\xE2\x80\x8B";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative, pass the < 0x20 test
        // and turn into blanks.
        const auto u = static_cast<unsigned char>(c);
        if (c == '<') {
            out += c;
            out += kZeroWidthSpace;
        } else if ((u < 0x20 && c != '\n' && c != '\t') || u == 0x7F) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace QEL::GoogleDriveAccess::UI
