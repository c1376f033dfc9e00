#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A set of layers 0..31 as bits. Converts to and from its int value.
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (static_cast<unsigned>(value) >> layer & 1u) != 0;
    }
    static constexpr LayerMask Of(std::initializer_list<int> layers) {
        unsigned bits = 0;
        for (int l : layers)
            if (l >= 0 && l < 32) bits |= 1u << l;
        return LayerMask(static_cast<int>(bits));
    }

    // Layer names: "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5 are
    // built in; the others are named by the project. -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static void SetLayerName(int layer, std::string name);
    // The mask of the named layers; unknown names are skipped.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
