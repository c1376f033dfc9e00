#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace engine {

// The shipped resources: files below content/resources/, named by their path without the
// extension ("Data/GlobalVariables" is content/resources/Data/GlobalVariables.json).
// Names are case-sensitive and used as given (a trailing line break names another
// resource). A resource that is missing, or a path that would leave the folder, is an
// empty result with a logged error, never a crash.
//
//     auto text = engine::Resources::LoadText("RemoteDefaults/tutorial_config");   // optional text
//     auto table = engine::Resources::LoadJson<GlobalVariables>("Data/GlobalVariables");  // shared_ptr
//
// Tests mount a folder of their own (Mount), which lasts until the engine stops.
class Resources {
public:
    static std::optional<std::string> LoadText(std::string_view path);
    static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path);
    // A designer asset in JSON, read by the object mapper; null (logged) when missing or
    // when it does not parse.
    template <class T>
    static std::shared_ptr<T> LoadJson(std::string_view path) {
        auto text = LoadText(path);
        if (!text) return nullptr;
        auto parsed = JsonMapper::Deserialize<T>(*text);
        if (!parsed) {
            Debug::LogError("Resources: \"" + std::string(path) + "\" is not a valid asset: " + parsed.error());
            return nullptr;
        }
        return std::make_shared<T>(parsed.take());
    }
    // Whether a resource exists, without logging.
    static bool Exists(std::string_view path);

    // Replaces the folder resources come from (for tests); the default returns when the engine stops.
    static void Mount(std::filesystem::path root);
    // The running engine's EngineConfig::resourcesRoot when it names one, else content/resources
    // found from the working folder or from the program's folder upwards.
    static std::filesystem::path DefaultRoot();
    static std::filesystem::path root();

    // The file behind `path` (the first match in extension order .txt, .json, .bytes,
    // then any other, then no extension), or none.
    static std::optional<std::filesystem::path> Find(std::string_view path);
};

}  // namespace engine
