/*
 * Turns UTF-8 text into textured quads: Layout decodes the bytes, has Wrap split them into lines,
 * then walks each line with a pen to place its glyphs. Wrap measures through Find, which
 * rasterises a glyph into the atlas the first time it is asked for at a given size, so even sizes
 * that autosizing tries and rejects fill the atlas. The glyph map, the texels and the shelf
 * position describe one packing and have to be reset together. Load is the way to get an atlas
 * with a usable font.
 */
#include "engine/render/gl/GlyphAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "engine/storage/FileIo.h"

namespace engine::gl {

// stb_truetype keeps a pointer into the file's bytes, so `file` must stay alive and unresized for
// as long as `info` is used. The three metrics are in font units and need a scale before they mean
// pixels.
struct GlyphAtlas::Font {
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

namespace {

// Decodes UTF-8; a malformed byte reads as U+FFFD.
std::vector<char32_t> Codepoints(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the first byte give the sequence length; a stray continuation byte
        // matches none and gets 0. For C3 A9 the length is 2, cp starts as 3, and the loop makes
        // it (3 << 6) | 0x29 = 0xE9.
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        char32_t cp = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = length > 0 && i + static_cast<std::size_t>(length) <= s.size();
        for (int k = 1; ok && k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            ok = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // One byte is skipped, not the whole expected sequence, so a valid character right
            // after a broken one is still decoded. A text ending in E2 82 gives two replacement
            // signs.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// Empty texels kept between neighbouring glyphs: one of width w at x = 1 is followed by the next
// at x = w + 2.
constexpr int kPadding = 1;
constexpr std::size_t kMaxFontBytes = 64u << 20;

}  // namespace

std::filesystem::path DefaultFontFile() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

// Defined here because destroying `font_` needs the complete Font type.
GlyphAtlas::~GlyphAtlas() = default;

std::unique_ptr<GlyphAtlas> GlyphAtlas::Load(const std::filesystem::path& fontFile, std::string& error) {
    auto font = std::make_unique<Font>();
    std::string why;
    const std::optional<std::string> bytes = ReadFileBounded(fontFile, kMaxFontBytes, &why);
    if (!bytes || bytes->empty()) {
        error = "cannot read the font file '" + fontFile.string() + "'" + (why.empty() ? "" : ": " + why);
        return nullptr;
    }
    font->file.assign(bytes->begin(), bytes->end());
    // Index 0 picks the first face when the file is a collection; a negative offset means there is
    // no such face.
    const int offset = stbtt_GetFontOffsetForIndex(font->file.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->info, font->file.data(), offset)) {
        error = "'" + fontFile.string() + "' is not a font stb_truetype can read";
        return nullptr;
    }
    stbtt_GetFontVMetrics(&font->info, &font->ascent, &font->descent, &font->lineGap);
    std::unique_ptr<GlyphAtlas> atlas(new GlyphAtlas());
    atlas->font_ = std::move(font);
    atlas->texels_.assign(static_cast<std::size_t>(kSize) * kSize, 0);
    return atlas;
}

// The descent is negative for fonts that reach below the baseline, so subtracting it adds to the
// height. With ascent 1900, descent -500, no gap and 2048 units to the em, 16 pixels give 2400 *
// 16 / 2048 = 18.75.
float GlyphAtlas::LineHeight(int pixelSize) const {
    const float scale = stbtt_ScaleForMappingEmToPixels(&font_->info, static_cast<float>(pixelSize));
    return static_cast<float>(font_->ascent - font_->descent + font_->lineGap) * scale;
}

// The pointer leads into `glyphs_` and holds until a later call finds the atlas full and clears
// the map, so callers copy what they keep. Null means there is nothing to draw or advance by.
const GlyphAtlas::Glyph* GlyphAtlas::Find(char32_t codepoint, int pixelSize) {
    const auto key = std::make_pair(codepoint, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    const int index = stbtt_FindGlyphIndex(&font_->info, static_cast<int>(codepoint));
    if (index == 0 && codepoint != U' ') {
        // Not in the font: the replacement sign if it has one, else nothing.
        if (codepoint == 0xFFFD) return nullptr;
        // Recurses once at most, since a missing U+FFFD returns null above. The result is cached
        // under U+FFFD, not under the character asked for.
        return Find(0xFFFD, pixelSize);
    }
    const float scale = stbtt_ScaleForMappingEmToPixels(&font_->info, static_cast<float>(pixelSize));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&font_->info, index, &advance, &bearing);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&font_->info, index, scale, scale, &x0, &y0, &x1, &y1);
    // Limits a bitmap to 1022 texels a side, so that it fits an empty atlas with its padding; a
    // larger glyph is cropped.
    const int w = std::clamp(x1 - x0, 0, kSize - 2 * kPadding),
              h = std::clamp(y1 - y0, 0, kSize - 2 * kPadding);
    // With w = 20, a shelf at 1003 still has room (1003 + 20 + 1 = 1024), while one at 1004 starts
    // a new shelf below the tallest glyph so far.
    if (shelfX_ + w + kPadding > kSize) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_ + kPadding;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + kPadding > kSize) {
        // Full: start again. Texts already laid out this frame keep their copies.
        glyphs_.clear();
        std::fill(texels_.begin(), texels_.end(), 0);
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    const int ax = shelfX_ + kPadding, ay = shelfY_ + kPadding;
    // A glyph without ink, such as a space, has no bitmap but is still cached for its advance.
    if (w > 0 && h > 0)
        stbtt_MakeGlyphBitmap(&font_->info,
                              &texels_[static_cast<std::size_t>(ay) * kSize + static_cast<std::size_t>(ax)],
                              w, h, kSize, scale, scale, index);
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h);
    ++revision_;
    Glyph g;
    g.atlas =
        Rect(static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(w), static_cast<float>(h));
    g.x0 = static_cast<float>(x0);
    g.y0 = static_cast<float>(y0);
    g.advance = static_cast<float>(advance) * scale;
    return &glyphs_.emplace(key, g).first->second;
}

// Breaks greedily in one pass. There is at least one line, and a final '\n' leaves an empty one at
// the end, which counts towards the height.
std::vector<GlyphAtlas::Line> GlyphAtlas::Wrap(const std::vector<char32_t>& text, int pixelSize,
                                               float maxWidth) {
    std::vector<Line> lines(1);
    // Where the current line's last space is, to break there.
    std::size_t lastSpace = 0;
    float widthAtSpace = 0.0f;
    bool hasSpace = false;
    for (char32_t c : text) {
        Line* line = &lines.back();
        if (c == U'\n') {
            lines.emplace_back();
            hasSpace = false;
            continue;
        }
        if (c == U'\r') continue;
        if (c == U'\t') c = U' ';
        const Glyph* g = Find(c, pixelSize);
        if (!g) continue;
        // Spaces may run past the edge instead of forcing a break, and a glyph wider than the
        // limit still gets a line to itself. With advances of 10 and a limit of 45, "ab cdef"
        // breaks at 'd': "ab" stays with width 20, 'c' moves down, and "def" joins it for 40.
        // Without a space the word is split where it stands.
        if (c != U' ' && line->width + g->advance > maxWidth && !line->glyphs.empty()) {
            Line next;
            if (hasSpace) {
                // Carry the word after the last space down; the space itself goes.
                next.glyphs.assign(line->glyphs.begin() + static_cast<std::ptrdiff_t>(lastSpace) + 1,
                                   line->glyphs.end());
                line->glyphs.resize(lastSpace);
                for (const Glyph& carried : next.glyphs) next.width += carried.advance;
                line->width = widthAtSpace;
            }
            lines.push_back(std::move(next));
            // The push may have moved the lines in memory, so the old pointer can't be used any
            // more.
            line = &lines.back();
            hasSpace = false;
        }
        if (c == U' ') {
            lastSpace = line->glyphs.size();
            widthAtSpace = line->width;
            hasSpace = true;
        }
        Glyph copy = *g;
        // Blanks the picture but keeps the advance: a font with no space glyph would otherwise
        // show its missing-glyph shape here.
        if (c == U' ') copy.atlas = Rect();
        line->glyphs.push_back(copy);
        line->width += g->advance;
    }
    return lines;
}

std::vector<PlacedGlyph> GlyphAtlas::Layout(std::string_view text, const Rect& rect, const Style& style) {
    std::vector<PlacedGlyph> out;
    // Written as negated comparisons so that a NaN size is refused too.
    if (!(rect.width > 0.0f) || !(rect.height > 0.0f) || text.empty()) return out;
    const std::vector<char32_t> codepoints = Codepoints(text);
    auto clampSize = [](float s) {
        // A size that is not finite falls back to 14 before rounding, because lround has no
        // defined result for it.
        return std::clamp(static_cast<int>(std::lround(std::isfinite(s) ? s : 14.0f)), 1, 512);
    };
    int size = clampSize(style.autoSize ? style.maxPixelSize : style.pixelSize);
    // Equal to `size` for fixed-size texts, so the shrinking loop below is skipped for them.
    const int smallest = style.autoSize ? clampSize(style.minPixelSize) : size;
    std::vector<Line> lines = Wrap(codepoints, size, rect.width);
    while (size > smallest) {
        float widest = 0.0f;
        for (const Line& l : lines) widest = std::max(widest, l.width);
        if (LineHeight(size) * static_cast<float>(lines.size()) <= rect.height && widest <= rect.width) break;
        // Steps down by a tenth, at least one pixel: 72, 65, 59, 54 and so on. Each step wraps
        // again because narrower glyphs break elsewhere; the smallest size is kept even if the
        // text still doesn't fit.
        size = std::max(smallest, size - std::max(1, size / 10));
        lines = Wrap(codepoints, size, rect.width);
    }
    const float scale = stbtt_ScaleForMappingEmToPixels(&font_->info, static_cast<float>(size));
    const float lineHeight = LineHeight(size);
    const float ascent = static_cast<float>(font_->ascent) * scale;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // Relies on TextAnchor counting along rows of three from the upper left: 5 gives column 2 and
    // row 1, the middle right.
    const int a = static_cast<int>(style.alignment);
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float top = rect.yMax();
    // Y grows upwards, and `top` is the block's upper edge. A block of 40 in a rectangle of 100 at
    // y = 0 starts at 70, with 30 left above and below.
    if (row == 1) top = rect.y + (rect.height + blockHeight) * 0.5f;
    if (row == 2) top = rect.y + blockHeight;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const float baseline = top - ascent - lineHeight * static_cast<float>(i);
        // Compares the line's lower edge with the rectangle, allowing half a pixel for rounding.
        // With top 50, line height 20 and y = 0 the edges are 30, 10 and -10, so the third line
        // ends the loop.
        if (style.truncate && baseline - (lineHeight - ascent) < rect.y - 0.5f && i > 0) break;
        float pen = rect.x;
        if (column == 1) pen = rect.x + (rect.width - line.width) * 0.5f;
        if (column == 2) pen = rect.xMax() - line.width;
        for (const Glyph& g : line.glyphs) {
            if (g.atlas.width > 0.0f && g.atlas.height > 0.0f) {
                // Rounds each quad to whole pixels while the pen keeps its fraction, so rounding
                // errors don't add up along the line. `y0` counts downwards: a baseline of 30 and
                // y0 = -11 put the top at 41.
                const float x = std::round(pen + g.x0), yTop = std::round(baseline - g.y0);
                out.push_back({Rect(x, yTop - g.atlas.height, g.atlas.width, g.atlas.height), g.atlas});
            }
            pen += g.advance;
        }
    }
    return out;
}

}  // namespace engine::gl
