/*
 * Helpers that tie localization to the engine: they turn the device's language into a language id,
 * collect the labels of the active scene and describe where an object sits. Nothing is cached, so
 * each call reads the engine's present state, and both label getters share one tree walk that
 * differs only in the interface it looks for.
 */
#include "game/services/localization/LocalizationUtils.h"

#include <array>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/services/localization/LabelInterfaces.h"

namespace QEL::Localization {

namespace {

using engine::SystemLanguage;

// Unknown has an entry of its own, so it yields "xx"; GetSystemLanguageId falls back to its
// default only for a language absent from this table.
constexpr std::array<std::pair<SystemLanguage, const char*>, 20> kLangToIdMap{{
    {SystemLanguage::English, "en"},    {SystemLanguage::Polish, "pl"},
    {SystemLanguage::German, "de"},     {SystemLanguage::Danish, "dk"},
    {SystemLanguage::Spanish, "es"},    {SystemLanguage::French, "fr"},
    {SystemLanguage::Hungarian, "hu"},  {SystemLanguage::Indonesian, "id"},
    {SystemLanguage::Italian, "it"},    {SystemLanguage::Japanese, "jp"},
    {SystemLanguage::Korean, "ko"},     {SystemLanguage::Dutch, "nl"},
    {SystemLanguage::Portuguese, "pt"}, {SystemLanguage::Russian, "ru"},
    {SystemLanguage::Thai, "th"},       {SystemLanguage::Turkish, "tr"},
    {SystemLanguage::Chinese, "zh"},    {SystemLanguage::Vietnamese, "vi"},
    {SystemLanguage::Arabic, "ar"},     {SystemLanguage::Unknown, "xx"},
}};

// The label interfaces are separate from the component type, so a dynamic_cast on each component
// finds those that implement T. Components no longer alive are skipped. The pointers are not owned
// and must not outlive their components.
template <class T>
std::vector<T*> SceneComponents() {
    std::vector<T*> out;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        root->VisitTree(true, [&](const engine::GameObject& object) {
            for (const auto& component : object.components())
                if (auto* label = dynamic_cast<T*>(component.get()); label && component->alive())
                    out.push_back(label);
            return true;
        });
    }
    return out;
}

}  // namespace

std::string LocalizationUtils::LanguageIdOf(engine::SystemLanguage language) {
    for (const auto& [lang, id] : kLangToIdMap)
        if (lang == language) return id;
    return {};
}

std::string LocalizationUtils::GetSystemLanguageId(const std::string& defaultLanguageId) {
    std::string id = LanguageIdOf(engine::Application::systemLanguage());
    return id.empty() ? defaultLanguageId : id;
}

std::vector<IFontLabel*> LocalizationUtils::GetAllSceneFontLabels() { return SceneComponents<IFontLabel>(); }

std::vector<ILocalizedLabel*> LocalizationUtils::GetAllSceneLocalizedLabels() {
    return SceneComponents<ILocalizedLabel>();
}

std::string LocalizationUtils::GetPath(const engine::Transform* transform) {
    if (!transform) return "null";
    std::string path;
    // Walks from the object up to its root and puts each name in front, so the root ends up first:
    // Label under Panel under Canvas in scene Main gives "[Main]/Canvas/Panel/Label".
    for (const engine::Transform* t = transform; t; t = t->parent())
        path = "/" + t->gameObject().name() + path;
    return "[" + transform->gameObject().scene().name() + "]" + path;
}

}  // namespace QEL::Localization
