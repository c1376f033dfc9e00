#pragma once

#include <string>
#include <vector>

#include "engine/core/SystemLanguage.h"

namespace engine {
class Transform;
}

namespace QEL::Localization {

class IFontLabel;
class ILocalizedLabel;

class LocalizationUtils {
public:
    // The language id of the device's system language, or `defaultLanguageId` for a
    // language the game has no id for.
    static std::string GetSystemLanguageId(const std::string& defaultLanguageId);
    // The same for a given system language; empty when it has no id.
    static std::string LanguageIdOf(engine::SystemLanguage language);

    // Every font label (or localized label) in the active scene's object trees, inactive
    // ones included, in tree order.
    static std::vector<IFontLabel*> GetAllSceneFontLabels();
    static std::vector<ILocalizedLabel*> GetAllSceneLocalizedLabels();

    // Where an object sits, for messages: "null", or its scene followed by "/name" for
    // each object from the root down.
    static std::string GetPath(const engine::Transform* transform);
};

}  // namespace QEL::Localization
