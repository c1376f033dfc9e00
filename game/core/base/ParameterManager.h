#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/json/JsonFields.h"

namespace QEL::ProjectPluginParameters {

// The build's parameters for one platform: {"parameters": {key: text}}.
struct ParameterConfig {
    std::map<std::string, std::string> parameters;

    // None when the text is not such an object (every value must be a text).
    static std::optional<ParameterConfig> FromJson(std::string_view text);
};
ENGINE_JSON_FIELDS(ParameterConfig, parameters)

// Asking for a parameter the build does not configure: a set-up error of the build.
class MissingParameterError : public std::out_of_range {
public:
    explicit MissingParameterError(const std::string& key)
        : std::out_of_range("No key configured: " + key), key_(key) {}
    const std::string& key() const { return key_; }

private:
    std::string key_;
};

// Build-time settings per platform (ad unit ids, configuration addresses, the content
// rating, the rating prompt), from two text resources: "project-plugin-params-current"
// names the platform, and "project-plugin-params-config-" + that name holds the values.
// Loaded once, on first use; every engine start and stop forgets them.
class ParameterManager {
public:
    static constexpr std::string_view kCurrentPlatformPath = "project-plugin-params-current";
    static constexpr std::string_view kConfigPathPrefix = "project-plugin-params-config-";

    static ParameterManager& Instance();

    // Whether the key is configured (false when there is no configuration at all).
    bool Has(std::string_view key) const;
    // The key's value. A key that is not configured is logged as an error and then thrown
    // as MissingParameterError: callers test optional keys with Has first.
    const std::string& Get(std::string_view key) const;
    // A new map of the entries whose key the predicate accepts; empty without a predicate.
    std::map<std::string, std::string> GetAll(const std::function<bool(const std::string&)>& predicate) const;

    // The loading steps: the platform's name (the resource's whole text, untrimmed; empty,
    // logged, when it is missing) and its configuration (none, logged, when missing).
    static std::string GetCurrentPlatformString();
    static std::optional<ParameterConfig> LoadConfig();

    const std::optional<ParameterConfig>& currentConfig() const { return currentConfig_; }

    // A value set at run time that stands above the build's for every reader (a program
    // pointing a configuration address at its own host). Forgotten with every engine.
    static void SetOverride(const std::string& key, const std::string& value);

private:
    ParameterManager() = default;
    static void EnsureInstance();

    std::optional<ParameterConfig> currentConfig_;
};

}  // namespace QEL::ProjectPluginParameters
