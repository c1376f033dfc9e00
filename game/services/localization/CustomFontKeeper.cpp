/*
 * Maps kind names to makers of font keepers and hands out a new keeper on each request. The map
 * fills itself with the built-in kind on first use or at a static reset, whichever comes first.
 */
#include "game/services/localization/CustomFontKeeper.h"

#include <map>

#include "engine/core/StaticReset.h"
#include "engine/ui/Font.h"

namespace QEL::Localization {

namespace {

std::map<std::string, FontKeeperKinds::Maker>& Kinds() {
    static std::map<std::string, FontKeeperKinds::Maker> kinds;
    return kinds;
}

void RegisterBuiltIn() {
    // Clearing first drops the kinds added since, so a reset leaves only the built-in one.
    Kinds().clear();
    Kinds()[TMProFontKeeper::kKind] = [] { return std::make_unique<TMProFontKeeper>(); };
}

[[maybe_unused]] const bool registered = engine::RegisterStaticReset(RegisterBuiltIn);

}  // namespace

void TMProFontKeeper::LoadFont(const std::string& path) { Font = engine::FontAsset::Load(path); }

void FontKeeperKinds::Register(const std::string& kind, Maker maker) {
    // Without this, an early registration would make the map non-empty and the built-in kind would
    // not be added by the later checks.
    if (Kinds().empty()) RegisterBuiltIn();
    Kinds()[kind] = std::move(maker);
}

std::unique_ptr<CustomFontKeeper> FontKeeperKinds::Make(const std::string& kind) {
    if (Kinds().empty()) RegisterBuiltIn();
    auto it = Kinds().find(kind);
    // A kind registered with an empty maker also gives null, since calling an empty std::function
    // throws.
    if (it == Kinds().end() || !it->second) return nullptr;
    return it->second();
}

}  // namespace QEL::Localization
