#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Material;

// A font for UI texts and text meshes. Texts refer to fonts by name (Text::SetFont); a
// font carries the material its glyphs are drawn with, whose main texture is the glyph
// atlas.
class Font {
public:
    // The font every text falls back to when it is given none.
    static constexpr std::string_view kBuiltinDefault = "Arial.ttf";

    explicit Font(std::string name, int size = 0);
    const std::string& name() const { return name_; }
    int size() const { return size_; }
    const std::shared_ptr<Material>& material() const { return material_; }

    // The names of the fonts installed on the device (EngineConfig::installedFontNames).
    static std::vector<std::string> GetOSInstalledFontNames();
    // A font made from the first of `names` that is installed, at `size`; null when none is.
    static std::shared_ptr<Font> CreateDynamicFontFromOSFont(const std::vector<std::string>& names, int size);
    static std::shared_ptr<Font> CreateDynamicFontFromOSFont(std::string_view name, int size);

private:
    std::string name_;
    int size_;
    std::shared_ptr<Material> material_;
};

// A font asset of the text kit: shipped as a resource, named by the last part of its
// resource path ("Fonts/Kordavin SDF" is "Kordavin SDF").
class FontAsset {
public:
    explicit FontAsset(std::string name);
    const std::string& name() const { return name_; }
    const std::shared_ptr<Material>& material() const { return material_; }

    // The asset at `resourcePath`; null (logged) when there is no such resource.
    static std::shared_ptr<FontAsset> Load(std::string_view resourcePath);

private:
    std::string name_;
    std::shared_ptr<Material> material_;
};

}  // namespace engine
