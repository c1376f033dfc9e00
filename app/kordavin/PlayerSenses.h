#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/SystemLanguage.h"

namespace kordavin {

// What the runner shows of the game's language and sound, and how it picks the device's
// language: `--language ID` (a language id of the game's device map such as "de", "jp",
// "xx", or a locale such as "ja" or "pt_BR"), else the locale of the environment (LC_ALL,
// LC_MESSAGES, LANG).
class PlayerSenses {
public:
    using Say = std::function<void(const std::string&)>;

    // The device language an option names; none for a text that names no language.
    static std::optional<engine::SystemLanguage> LanguageOption(std::string_view id);
    // The device language of the environment's locale.
    static engine::SystemLanguage EnvironmentLanguage();

    explicit PlayerSenses(Say say) : say_(std::move(say)) {}
    // Call once the engine exists, before its first frame: notes the saved language.
    void Start();
    // Call after each frame: the language once the game has chosen it, and every sound and
    // music track started since the last call.
    void AfterFrame();
    // Sends the run's sound into a WAV file (16-bit stereo, 44.1 kHz) instead of nowhere;
    // false, with the reason, when the file cannot be made.
    static bool SendSoundTo(const std::string& file, std::string& error);
    // ` ("caption")` for the caption of the button at `path`, empty when it shows none.
    static std::string CaptionOf(std::string_view path);

private:
    Say say_;
    std::optional<std::string> savedLanguage_;
    bool languageShown_ = false;
    std::size_t soundsShown_ = 0;
};

}  // namespace kordavin
