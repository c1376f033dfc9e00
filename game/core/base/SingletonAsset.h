#pragma once

#include <memory>

#include "engine/core/StaticReset.h"

namespace QEL {

// A designer data asset of which the game uses one: the held asset, or a new empty one.
// T is a plain data record. Whoever loads the asset hands it in with SetInstance.
template <class T>
class SingletonAsset {
public:
    SingletonAsset() = delete;

    static std::shared_ptr<T> Instance() {
        auto& held = Held();
        if (!held) held = std::make_shared<T>();
        return held;
    }
    static void SetInstance(std::shared_ptr<T> asset) { Held() = std::move(asset); }

private:
    static std::shared_ptr<T>& Held() {
        static std::shared_ptr<T> held;
        [[maybe_unused]] static const bool registered = engine::RegisterStaticReset([] { held.reset(); });
        return held;
    }
};

}  // namespace QEL
