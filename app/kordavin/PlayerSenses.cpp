/*
 * Reports the language the game settled on and the sounds it started, and offers helpers for
 * choosing a language, redirecting sound and quoting captions. Start takes a snapshot of the saved
 * language, and AfterFrame later compares it with the current one to say where the choice came
 * from. AfterFrame keeps a flag and a counter so that it does not repeat what it has said.
 */
#include "app/kordavin/PlayerSenses.h"

#include <cstdlib>

#include "engine/audio/Audio.h"
#include "engine/audio/WavFileAudio.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFind.h"
#include "game/backend/loader/Loader.h"
#include "game/services/localization/LocalizationManager.h"
#include "game/services/localization/LocalizationUtils.h"

namespace kordavin {

using QEL::Localization::LocalizationManager;
using QEL::Localization::LocalizationUtils;

std::optional<engine::SystemLanguage> PlayerSenses::LanguageOption(std::string_view id) {
    // The game's own ids are tried before locales, and the first language with the id wins. The
    // loop includes Unknown, so an id mapped to it is a valid answer, while Unknown from the
    // locale lookup below means no match.
    for (int i = 0; i <= static_cast<int>(engine::SystemLanguage::Unknown); ++i) {
        const auto language = static_cast<engine::SystemLanguage>(i);
        if (LocalizationUtils::LanguageIdOf(language) == id) return language;
    }
    const engine::SystemLanguage fromLocale = engine::SystemLanguageFromLocale(id);
    if (fromLocale == engine::SystemLanguage::Unknown) return std::nullopt;
    return fromLocale;
}

engine::SystemLanguage PlayerSenses::EnvironmentLanguage() {
    // An empty variable counts as unset. The first one with text decides, even if its locale turns
    // out to be Unknown.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value)
            return engine::SystemLanguageFromLocale(value);
    return engine::SystemLanguage::Unknown;
}

void PlayerSenses::Start() {
    if (engine::Preferences::HasKey(LocalizationManager::kPrefKey))
        savedLanguage_ = engine::Preferences::GetString(LocalizationManager::kPrefKey);
}

void PlayerSenses::AfterFrame() {
    // The loader's start is the first use of the texts.
    if (!languageShown_ && Loader::Instance()) {
        languageShown_ = true;
        const std::string& id = LocalizationManager::CurrentLangId();
        // The saved choice is tested first, so it is the reason given when the saved and the
        // system language are the same.
        const char* why = savedLanguage_ && *savedLanguage_ == id     ? "saved choice"
                          : LocalizationManager::SystemLangId() == id ? "system language"
                                                                      : "default";
        say_("language: " + id + " (" + why + "), " + LocalizationManager::CurrentTableName() + ", " +
             std::to_string(LocalizationManager::TextCount()) + " texts");
    }
    // soundsShown_ is an index into this list, which must grow at its end and not be emptied
    // during a run, or entries would be skipped.
    const auto& played = engine::Engine::Current().GetSystem<engine::AudioSystem>().played();
    for (; soundsShown_ < played.size(); ++soundsShown_) {
        const auto& sound = played[soundsShown_];
        say_((sound.source == "MusicSource" ? "music: " : "sound: ") + sound.clip);
    }
}

bool PlayerSenses::SendSoundTo(const std::string& file, std::string& error) {
    auto sink = engine::WavFileAudio::Create(file, error);
    // On failure the audio system keeps the backend it had.
    if (!sink) return false;
    engine::Engine::Current().GetSystem<engine::AudioSystem>().SetBackend(std::move(sink));
    return true;
}

std::string PlayerSenses::CaptionOf(std::string_view path) {
    engine::GameObject* object = engine::FindByPath(path);
    const engine::Text* caption = object ? object->GetComponentInChildren<engine::Text>(true) : nullptr;
    // A missing object, a missing text and an empty caption give the same empty result, so the
    // caller can append it unchecked.
    if (!caption || caption->text().empty()) return {};
    return " (\"" + caption->plainText() + "\")";
}

}  // namespace kordavin
