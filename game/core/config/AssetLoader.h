#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"

// Designer data assets ship as JSON resources (e.g. "Tuning/PlayerGlobalParameters"). An
// asset is read with the field-name rules: a key the file leaves out keeps the value a new
// asset holds. A missing or unreadable resource gives a new asset and a logged error, so a
// broken file never stops the game.
class AssetLoader {
public:
    AssetLoader() = delete;

    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        // The resource loader logs a missing file.
        auto text = engine::Resources::LoadText(path);
        if (!text) return std::make_shared<T>();
        return FromText<T>(*text, path);
    }

    // For assets whose absence means something (no settings, a table that cannot be read):
    // null, logged, when the resource is missing or unreadable.
    template <class T>
    static std::shared_ptr<T> TryLoad(std::string_view path) {
        auto text = engine::Resources::LoadText(path);
        if (!text) return nullptr;
        auto parsed = engine::JsonUtility::FromJson<T>(*text);
        if (!parsed) {
            engine::Debug::LogError("[AssetLoader] unreadable asset " + std::string(path) + " (" +
                                    parsed.error() + ")");
            return nullptr;
        }
        return std::make_shared<T>(parsed.take());
    }

    // The asset in `text`; `name` only names it in the log.
    template <class T>
    static std::shared_ptr<T> FromText(std::string_view text, std::string_view name) {
        auto parsed = engine::JsonUtility::FromJson<T>(text);
        if (!parsed) {
            engine::Debug::LogError("[AssetLoader] unreadable asset " + std::string(name) + " (" +
                                    parsed.error() + "); using a new one");
            return std::make_shared<T>();
        }
        return std::make_shared<T>(parsed.take());
    }
};
