/*
 * Answers string lookups by key, trying run-time overrides first and then the values loaded from a
 * JSON text resource. The first Instance call builds the manager and loads its configuration in
 * two steps: one resource names the platform, and that name completes the path of the second.
 * Overrides live outside the manager, so setting one neither needs nor triggers a load. One
 * static-reset callback empties both stores, so references obtained from Instance or Get must not
 * be kept across a reset.
 */
#include "game/core/base/ParameterManager.h"

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"

namespace QEL::ProjectPluginParameters {

namespace {

std::unique_ptr<ParameterManager>& Slot() {
    static std::unique_ptr<ParameterManager> instance;
    return instance;
}

std::map<std::string, std::string>& Overrides() {
    static std::map<std::string, std::string> overrides;
    return overrides;
}

// The pointer leads into the map itself. Inserting other keys leaves it valid, but setting the
// same key again changes the text it points to.
const std::string* FindOverride(std::string_view key) {
    auto it = Overrides().find(std::string(key));
    return it == Overrides().end() ? nullptr : &it->second;
}

// Forgotten with every engine, so the next one loads the resources it is given.
const bool registered = engine::RegisterStaticReset([] {
    Slot().reset();
    Overrides().clear();
});

}  // namespace

std::optional<ParameterConfig> ParameterConfig::FromJson(std::string_view text) {
    auto parsed = engine::JsonMapper::Deserialize<ParameterConfig>(text);
    if (!parsed) return std::nullopt;
    return parsed.take();
}

void ParameterManager::EnsureInstance() {
    (void)registered;
    auto& instance = Slot();
    if (instance) return;
    // The slot is filled before loading, so a failed load leaves an instance without configuration
    // and is not retried until the next reset.
    instance.reset(new ParameterManager());
    instance->currentConfig_ = LoadConfig();
}

ParameterManager& ParameterManager::Instance() {
    EnsureInstance();
    return *Slot();
}

std::string ParameterManager::GetCurrentPlatformString() {
    auto text = engine::Resources::LoadText(kCurrentPlatformPath);
    if (!text) {
        engine::Debug::LogError("No platform config at path: " + std::string(kCurrentPlatformPath));
        return {};
    }
    return *text;
}

std::optional<ParameterConfig> ParameterManager::LoadConfig() {
    // A platform text of "abc" gives "project-plugin-params-config-abc". When the platform
    // resource is missing, the bare prefix is looked up.
    const std::string path = std::string(kConfigPathPrefix) + GetCurrentPlatformString();
    auto text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Debug::LogError("No config at path: " + path);
        return std::nullopt;
    }
    auto config = ParameterConfig::FromJson(*text);
    if (!config) engine::Debug::LogError("Invalid config at path: " + path);
    return config;
}

void ParameterManager::SetOverride(const std::string& key, const std::string& value) {
    (void)registered;
    Overrides()[key] = value;
}

bool ParameterManager::Has(std::string_view key) const {
    if (FindOverride(key)) return true;
    return currentConfig_ &&
           currentConfig_->parameters.find(std::string(key)) != currentConfig_->parameters.end();
}

const std::string& ParameterManager::Get(std::string_view key) const {
    if (const std::string* value = FindOverride(key)) return *value;
    if (currentConfig_) {
        auto it = currentConfig_->parameters.find(std::string(key));
        if (it != currentConfig_->parameters.end()) return it->second;
    }
    engine::Debug::LogError("No key configured: " + std::string(key));
    throw MissingParameterError(std::string(key));
}

std::map<std::string, std::string> ParameterManager::GetAll(
    const std::function<bool(const std::string&)>& predicate) const {
    std::map<std::string, std::string> out;
    if (!predicate) return out;
    // Overrides must go in first, because emplace does not replace an existing key. The predicate
    // sees a key twice when both maps hold it.
    for (const auto& [key, value] : Overrides())
        if (predicate(key)) out.emplace(key, value);
    if (!currentConfig_) return out;
    // emplace keeps an override where the build has the same key.
    for (const auto& [key, value] : currentConfig_->parameters)
        if (predicate(key)) out.emplace(key, value);
    return out;
}

}  // namespace QEL::ProjectPluginParameters
