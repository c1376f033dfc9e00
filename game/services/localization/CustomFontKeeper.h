#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
class FontAsset;
}

namespace QEL::Localization {

// Holds the fonts of a text renderer other than the engine's own texts. One keeper of
// each kind the settings name is made at start-up, and registered under its Name().
class CustomFontKeeper {
public:
    virtual ~CustomFontKeeper() = default;
    virtual std::string Name() const = 0;
    virtual void LoadFont(const std::string& path) = 0;
    virtual void UnloadAllFonts() = 0;
};

// The text kit's keeper: one font asset, loaded from a resource.
class TMProFontKeeper final : public CustomFontKeeper {
public:
    static constexpr const char* kKind = "tmpro";

    std::shared_ptr<engine::FontAsset> Font;

    std::string Name() const override { return kKind; }
    // A path with no resource leaves the keeper without a font (logged).
    void LoadFont(const std::string& path) override;
    void UnloadAllFonts() override { Font.reset(); }
};

// The keeper kinds by the names the settings use. The text kit's keeper is there from the
// start as "tmpro"; a kind registered again replaces the earlier maker.
class FontKeeperKinds {
public:
    using Maker = std::function<std::unique_ptr<CustomFontKeeper>()>;
    static void Register(const std::string& kind, Maker maker);
    // A new keeper of `kind`, or null when no kind has that name.
    static std::unique_ptr<CustomFontKeeper> Make(const std::string& kind);
};

}  // namespace QEL::Localization
