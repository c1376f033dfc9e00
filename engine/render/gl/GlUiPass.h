#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextures.h"
#include "engine/render/gl/GlyphAtlas.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace engine::gl {

// The screen-space canvases over the scene, in the order UiSystem::DrawOrder gives (the
// order the pointer meets backwards): images (sprite or colour, with their fill), raw
// images and texts, each in the rectangle its RectTransform has on the screen, faded by
// its canvas groups. Texts show their plain text (rich-text tags dropped). Without a
// readable font, texts are skipped (said once) and the rest is drawn.
class GlUiPass {
public:
    GlUiPass() = default;
    ~GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    bool Init(const std::filesystem::path& fontFile, std::string& error);
    void Draw(int width, int height, GlTextures& textures);
    // The immediate-mode pass's controls of the last frame (GUI::LastPass), over everything
    // else, in the order they were recorded: boxes and buttons as panels with their text,
    // labels as text alone, at the control's font size (bold drawn thicker).
    void DrawGui(int width, int height, GlTextures& textures);

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
    };
    // Starts a batch with `texture` (the glyph atlas when `glyphs`), drawing the last one.
    void Use(GLuint texture, bool glyphs);
    void Quad(const Rect& screen, const Rect& uv, Color color);
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);
    void Flush();
    void DrawImage(const Image& image, const Rect& rect, Color color, GlTextures& textures);
    void DrawText(const Text& text, const Rect& rect, Color color);
    // Plain text laid out in `rect` (screen pixels from the bottom left).
    void DrawPlainText(std::string_view text, const Rect& rect, const GlyphAtlas::Style& style, Color color,
                       bool bold);
    // The drawing state every pass starts from, and the last batch drawn.
    void Begin(int width, int height, GlTextures& textures);
    void End();

    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0, atlasTexture_ = 0;
    std::unique_ptr<GlyphAtlas> atlas_;
    std::uint64_t atlasRevision_ = 0;
    std::string fontProblem_;
    std::vector<Vertex> batch_;
    GLuint batchTexture_ = 0;
    bool batchGlyphs_ = false;
};

}  // namespace engine::gl
