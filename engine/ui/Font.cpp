/*
 * Creates fonts and font assets, each with a new material whose main texture is its own glyph
 * atlas. Device fonts are looked up among the names in the engine configuration, font assets among
 * the resources, and both lookups return null on failure.
 */
#include "engine/ui/Font.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// Glyphs are drawn from an atlas that the font fills as texts need them.
std::shared_ptr<Material> AtlasMaterial(const std::string& fontName) {
    auto material = Material::Create("UI/Font", fontName + " Material");
    material->SetMainTexture(Texture2D::Create(1024, 1024, fontName + " Atlas"));
    return material;
}

}  // namespace

// The material is built from the member name_, not from the parameter, which has been moved from
// by then; this needs name_ to stay declared before material_.
Font::Font(std::string name, int size)
    : name_(std::move(name)), size_(size), material_(AtlasMaterial(name_)) {}

std::vector<std::string> Font::GetOSInstalledFontNames() {
    return Engine::Current().config().installedFontNames;
}

std::shared_ptr<Font> Font::CreateDynamicFontFromOSFont(const std::vector<std::string>& names, int size) {
    const auto installed = GetOSInstalledFontNames();
    // The order of `names` is the order of preference, whatever the order of the installed list.
    for (const auto& name : names)
        if (std::find(installed.begin(), installed.end(), name) != installed.end())
            return std::make_shared<Font>(name, size);
    return nullptr;
}

std::shared_ptr<Font> Font::CreateDynamicFontFromOSFont(std::string_view name, int size) {
    return CreateDynamicFontFromOSFont(std::vector<std::string>{std::string(name)}, size);
}

FontAsset::FontAsset(std::string name) : name_(std::move(name)), material_(AtlasMaterial(name_)) {}

std::shared_ptr<FontAsset> FontAsset::Load(std::string_view resourcePath) {
    if (!Resources::Exists(resourcePath)) {
        Debug::LogError("Resources: no font asset \"" + std::string(resourcePath) + "\"");
        return nullptr;
    }
    std::string_view name = resourcePath;
    // "UI/Titles/Bold" becomes "Bold"; a path without a slash is kept whole. Nothing is cached
    // here, so loading a path twice gives two assets with separate materials.
    if (auto slash = name.rfind('/'); slash != std::string_view::npos) name = name.substr(slash + 1);
    return std::make_shared<FontAsset>(std::string(name));
}

}  // namespace engine
