#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Engine.h"

namespace engine {

// Named assets of the running engine (sprites, clips, materials...), so that content
// and tests can refer to them by name. Each engine starts with none; a name that is not
// there is answered with null and a warning logged once per name.
class Assets final : public EngineSystem {
public:
    explicit Assets(Engine& engine) : EngineSystem(engine) {}

    template <class T>
    static void Register(const std::string& name, std::shared_ptr<T> asset) {
        Get().items_[Key{std::type_index(typeid(T)), name}] = std::move(asset);
    }
    template <class T>
    static std::shared_ptr<T> Find(std::string_view name) {
        auto& self = Get();
        auto it = self.items_.find(Key{std::type_index(typeid(T)), std::string(name)});
        if (it == self.items_.end()) return nullptr;
        return std::static_pointer_cast<T>(it->second);
    }
    // Find, with a warning (once per kind and name) when the asset is missing.
    template <class T>
    static std::shared_ptr<T> FindOrWarn(std::string_view kind, std::string_view name) {
        auto found = Find<T>(name);
        if (!found) WarnOnce(std::string(kind) + ":" + std::string(name),
                             "No " + std::string(kind) + " named '" + std::string(name) + "'; ignored");
        return found;
    }

    // Logs `message` as a warning the first time `key` is seen by this engine.
    static void WarnOnce(const std::string& key, std::string_view message);

private:
    static Assets& Get() { return Engine::Current().GetSystem<Assets>(); }
    struct Key {
        std::type_index type;
        std::string name;
        bool operator<(const Key& o) const { return type != o.type ? type < o.type : name < o.name; }
    };
    std::map<Key, std::shared_ptr<void>> items_;
    std::set<std::string> warned_;
};

}  // namespace engine
