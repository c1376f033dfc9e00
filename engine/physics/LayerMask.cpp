/*
 * Maps 32 layer indices to names and builds bit masks from names. All lookups share one table,
 * created on first use and put back to its defaults by a registered static reset, which drops
 * names set at run time.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/StaticReset.h"

namespace engine {

namespace {

std::array<std::string, 32> DefaultNames() {
    std::array<std::string, 32> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = DefaultNames();
    return names;
}

const bool registered = RegisterStaticReset([] { Names() = DefaultNames(); });

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this test an empty name would match layer 3.
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < 32; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    (void)registered;
    if (layer < 0 || layer > 31) return;
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned bits = 0;
    for (std::string_view n : names) {
        int l = NameToLayer(n);
        // Unknown names add no bit. "Default" and "Water" give 1 | 16 = 17; the unsigned shift
        // keeps layer 31 valid.
        if (l >= 0) bits |= 1u << l;
    }
    return LayerMask(static_cast<int>(bits));
}

}  // namespace engine
