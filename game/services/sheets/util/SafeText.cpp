/*
 * Shortens UTF-8 text by characters and masks given secrets in it.
 */
#include "game/services/sheets/util/SafeText.h"

namespace QEL::GoogleDriveAccess {

std::string CapCharacters(std::string_view text, std::size_t maxCharacters) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a sequence
        // Cuts where the next character would start: "aéb" capped at 2 stops at byte 3, keeping
        // both bytes of "é".
        if (characters == maxCharacters) return std::string(text.substr(0, i));
        ++characters;
    }
    return std::string(text);
}

std::string HideSecrets(std::string text, std::initializer_list<std::string_view> secrets) {
    static constexpr std::string_view kHidden = "[hidden]";
    for (std::string_view secret : secrets) {
        if (secret.size() < 8) continue;
        // Searching resumes after the placeholder, so a secret equal to "[hidden]" cannot loop
        // forever.
        for (std::size_t at = text.find(secret); at != std::string::npos;
             at = text.find(secret, at + kHidden.size()))
            text.replace(at, secret.size(), kHidden);
    }
    return text;
}

}  // namespace QEL::GoogleDriveAccess
