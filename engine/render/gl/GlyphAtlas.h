#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine::gl {

// One glyph placed on the screen: its quad in screen pixels (from the bottom left) and
// its part of the atlas, in texels.
struct PlacedGlyph {
    Rect screen;
    Rect atlas;
};

// Glyphs of one font file rasterised on demand into a single-channel atlas (shelf packed;
// when it fills up it starts again empty), and text laid out with them: line wrap at the
// rectangle's width, the nine alignments, shrinking to fit for autosized texts, and
// truncated or overflowing lines.
class GlyphAtlas {
public:
    static constexpr int kSize = 1024;

    // Null, with the reason in `error`, when the font file cannot be read or is no font.
    static std::unique_ptr<GlyphAtlas> Load(const std::filesystem::path& fontFile, std::string& error);
    ~GlyphAtlas();

    struct Style {
        float pixelSize = 14.0f;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool autoSize = false;
        float minPixelSize = 10.0f;
        float maxPixelSize = 72.0f;
        // Lines that fall below the rectangle are dropped (the first line always shows).
        bool truncate = true;
    };
    // Lays `text` (plain UTF-8, '\n' breaks lines) out in `rect`.
    std::vector<PlacedGlyph> Layout(std::string_view text, const Rect& rect, const Style& style);

    // The atlas texels, kSize x kSize, rows from the top; `revision` moves when glyphs are added.
    const std::vector<std::uint8_t>& texels() const { return texels_; }
    std::uint64_t revision() const { return revision_; }

private:
    struct Glyph {
        Rect atlas;
        // Offsets of the bitmap from the pen, pixels (y down from the baseline).
        float x0 = 0.0f, y0 = 0.0f;
        float advance = 0.0f;
    };
    struct Line {
        std::vector<Glyph> glyphs;
        float width = 0.0f;
    };
    GlyphAtlas() = default;
    const Glyph* Find(char32_t codepoint, int pixelSize);
    std::vector<Line> Wrap(const std::vector<char32_t>& text, int pixelSize, float maxWidth);
    float LineHeight(int pixelSize) const;

    struct Font;
    std::unique_ptr<Font> font_;
    std::vector<std::uint8_t> texels_;
    std::map<std::pair<char32_t, int>, Glyph> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    std::uint64_t revision_ = 0;
};

// The font file texts are drawn with when none is given: DejaVu Sans as Debian installs it.
std::filesystem::path DefaultFontFile();

}  // namespace engine::gl
