/*
 * Draws 2D graphics as textured triangles gathered in one CPU-side batch. Draw walks the graphics
 * in order and turns each into quads or a fan; Use flushes the batch when the texture or the glyph
 * mode changes, so neighbours that share both cost one draw call and the painting order is kept.
 * Begin must come before any batching, since it sets the blend state, program and buffers that
 * Flush relies on, and End sends what is left. Positions are screen pixels counted from the bottom
 * left.
 */
#include "engine/render/gl/GlUiPass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/render/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlMath.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::gl {

namespace {

// The three locations and their component counts must match the attribute pointers set in Init.
const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// The glyph atlas has a single channel, so its red value is used as coverage that scales the
// alpha; pictures are multiplied by the colour in all four channels.
const char* const kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uGlyphs;
out vec4 fragment;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragment = uGlyphs == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

// Where a point of the rectangle falls in the texture's part it shows.
Vector2 UvAt(const Rect& rect, const Rect& uv, Vector2 p) {
    // A rectangle without width or height maps to the part's near edge instead of dividing by
    // zero. A point a quarter of the way across a part starting at 0.5 and 0.2 wide gets u = 0.5 +
    // 0.25 * 0.2 = 0.55.
    const float fx = rect.width > 0.0f ? (p.x - rect.x) / rect.width : 0.0f;
    const float fy = rect.height > 0.0f ? (p.y - rect.y) / rect.height : 0.0f;
    return {uv.x + fx * uv.width, uv.y + fy * uv.height};
}

// Where a ray from `c` (inside or on the edge of `r`) in direction `d` leaves the rectangle.
Vector2 Exit(const Rect& r, Vector2 c, Vector2 d) {
    // The nearest side crossed decides. From the centre (50, 50) of a 100 by 100 square along
    // (0.8, 0.6), the right side is met at t = 62.5 and the top at 83.3, so the ray leaves at
    // (100, 87.5).
    float t = 1e30f;
    // Components near zero are ignored because cos and sin of right angles are not exactly zero.
    // From the bottom left corner straight up, a tiny negative x would otherwise hit the left side
    // at t = 0 and collapse the ray onto the corner.
    if (d.x > 1e-6f) t = std::min(t, (r.xMax() - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.xMin() - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.yMax() - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.yMin() - c.y) / d.y);
    // No side was met, as with a zero direction: stay at the start.
    if (t > 1e29f) t = 0.0f;
    return {c.x + d.x * t, c.y + d.y * t};
}

// A graphic whose material works on the picture behind it (the speed blur): the window
// draws no screen effects, and drawn as a plain sheet it would hide the whole scene.
bool ScreenEffect(const Graphic& graphic) {
    const auto& material = graphic.material();
    return material && material->shader() == "UI/Blur";
}

}  // namespace

// The context must be current here. Names still zero belong to an Init that did not run or stopped
// early.
GlUiPass::~GlUiPass() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
}

// Returns false only when the shaders do not build; a missing font leaves atlas_ null and its
// reason in fontProblem_, which DrawPlainText reports later.
bool GlUiPass::Init(const std::filesystem::path& fontFile, std::string& error) {
    if (!program_.Build(kVertex, kFragment, error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array remembers these pointers together with the buffer bound now, so Begin needs
    // no attribute setup.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
    // A font that cannot be read costs the texts, not the window.
    atlas_ = GlyphAtlas::Load(fontFile, fontProblem_);
    if (atlas_) {
        glGenTextures(1, &atlasTexture_);
        glBindTexture(GL_TEXTURE_2D, atlasTexture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RED,
                     GL_UNSIGNED_BYTE, atlas_->texels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        atlasRevision_ = atlas_->revision();
    }
    return true;
}

// Call this before adding triangles: what is already batched belongs to the old texture and has to
// be drawn with it.
void GlUiPass::Use(GLuint texture, bool glyphs) {
    if (texture == batchTexture_ && glyphs == batchGlyphs_) return;
    Flush();
    batchTexture_ = texture;
    batchGlyphs_ = glyphs;
}

void GlUiPass::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    batch_.insert(batch_.end(), {a, b, c});
}

void GlUiPass::Quad(const Rect& s, const Rect& uv, Color k) {
    // The texture part's corners as given: a negative height shows it upside down.
    const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    // Corners run from the bottom left counterclockwise, split along the diagonal a to c. Begin
    // turns culling off, so mirrored rectangles show as well.
    const Vertex a{s.xMin(), s.yMin(), u0, v0, k.r, k.g, k.b, k.a};
    const Vertex b{s.xMax(), s.yMin(), u1, v0, k.r, k.g, k.b, k.a};
    const Vertex c{s.xMax(), s.yMax(), u1, v1, k.r, k.g, k.b, k.a};
    const Vertex d{s.xMin(), s.yMax(), u0, v1, k.r, k.g, k.b, k.a};
    Triangle(a, b, c);
    Triangle(a, c, d);
}

void GlUiPass::Flush() {
    if (batch_.empty()) return;
    // New glyphs may have entered the atlas since the last upload. The whole atlas is sent again,
    // once per revision seen here, before the glyphs that need it are drawn.
    if (batchGlyphs_ && atlas_ && atlas_->revision() != atlasRevision_) {
        glBindTexture(GL_TEXTURE_2D, atlasTexture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GlyphAtlas::kSize, GlyphAtlas::kSize, GL_RED,
                        GL_UNSIGNED_BYTE, atlas_->texels().data());
        atlasRevision_ = atlas_->revision();
    }
    // Bound at draw time and not in Use, because GlTextures::Get may upload in between and leave
    // another texture bound.
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    glUniform1i(program_.Uniform("uGlyphs"), batchGlyphs_ ? 1 : 0);
    // Fresh storage for each batch, so the driver need not wait for an earlier draw that still
    // reads the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex)), batch_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
    batch_.clear();
}

void GlUiPass::DrawImage(const Image& image, const Rect& rect, Color color, GlTextures& textures) {
    Rect uv(0.0f, 0.0f, 1.0f, 1.0f);
    GLuint texture = 0;
    if (const auto& sprite = image.sprite(); sprite && sprite->texture()) {
        texture = textures.Get(sprite->texture());
        // Sprite rectangles are in texture pixels. One at x = 64 and 32 wide in a 256 wide texture
        // becomes u = 0.25 with width 0.125. With no usable size the whole texture is shown.
        const float w = static_cast<float>(sprite->texture()->width()),
                    h = static_cast<float>(sprite->texture()->height());
        const Rect s = sprite->rect();
        if (texture && w > 0.0f && h > 0.0f && s.width > 0.0f && s.height > 0.0f)
            uv = Rect(s.x / w, s.y / h, s.width / w, s.height / h);
    }
    // White times the colour gives the plain colour, so an image without a picture takes the same
    // path.
    Use(texture ? texture : textures.white(), false);
    if (image.type() != Image::Type::Filled) {
        Quad(rect, uv, color);
        return;
    }
    const float fill = image.fillAmount();
    // Written as a negation so that NaN also draws nothing.
    if (!(fill > 0.0f)) return;
    const int origin = image.fillOrigin();
    switch (image.fillMethod()) {
        case Image::FillMethod::Horizontal:
        case Image::FillMethod::Vertical: {
            // Rectangle and texture part are cut by the same share, so the picture is uncovered
            // and not squeezed. With origin 1 the far end stays fixed: x = 100, width 200 and fill
            // 0.25 give a part 50 wide at x = 250, showing u from 0.75 to 1.
            const bool horizontal = image.fillMethod() == Image::FillMethod::Horizontal;
            Rect part = rect, partUv = uv;
            if (horizontal) {
                part.width = rect.width * fill;
                partUv.width = uv.width * fill;
                if (origin == 1) {
                    part.x = rect.xMax() - part.width;
                    partUv.x = uv.xMax() - partUv.width;
                }
            } else {
                part.height = rect.height * fill;
                partUv.height = uv.height * fill;
                if (origin == 1) {
                    part.y = rect.yMax() - part.height;
                    partUv.y = uv.yMax() - partUv.height;
                }
            }
            Quad(part, partUv, color);
            return;
        }
        default:
            break;
    }
    // Radial fills: a fan from the centre (or the edge's middle, or the corner) sweeping
    // from the origin's side, clockwise unless told otherwise.
    Vector2 centre = rect.center();
    float start = 0.0f, span = 360.0f;
    // Wraps any origin into 0 to 3 for the tables below, negative ones too: -1 becomes 3.
    const int o = ((origin % 4) + 4) % 4;
    if (image.fillMethod() == Image::FillMethod::Radial360) {
        static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
        start = kStart[o];
    } else if (image.fillMethod() == Image::FillMethod::Radial180) {
        span = 180.0f;
        // Edge middles in the order bottom, left, top, right. Each start angle points along its
        // edge, so a clockwise half turn sweeps across the inside: from the bottom, 180 through 90
        // to 0.
        const Vector2 mids[4] = {{rect.center().x, rect.yMin()},
                                 {rect.xMin(), rect.center().y},
                                 {rect.center().x, rect.yMax()},
                                 {rect.xMax(), rect.center().y}};
        static constexpr float kStart[4] = {180.0f, 90.0f, 0.0f, -90.0f};
        centre = mids[o];
        start = kStart[o];
    } else {
        span = 90.0f;
        // Corners in the order bottom left, top left, top right, bottom right, each with the angle
        // from which a clockwise quarter turn stays inside the rectangle.
        const Vector2 corners[4] = {{rect.xMin(), rect.yMin()},
                                    {rect.xMin(), rect.yMax()},
                                    {rect.xMax(), rect.yMax()},
                                    {rect.xMax(), rect.yMin()}};
        static constexpr float kStart[4] = {90.0f, 0.0f, -90.0f, 180.0f};
        centre = corners[o];
        start = kStart[o];
    }
    // Counterclockwise begins at the other end of the same span: the bottom left corner goes from
    // 0 up to 90 instead of from 90 down to 0.
    if (!image.fillClockwise()) start -= span;
    const float sweep = (image.fillClockwise() ? -1.0f : 1.0f) * span * std::min(fill, 1.0f);
    // At most three degrees a step. Half of a Radial180 fill sweeps 90 degrees in 30 triangles; a
    // tiny fill still gets two.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / 3.0f)));
    auto vertexAt = [&](Vector2 p) {
        const Vector2 t = UvAt(rect, uv, p);
        return Vertex{p.x, p.y, t.x, t.y, color.r, color.g, color.b, color.a};
    };
    const Vertex c = vertexAt(centre);
    Vertex previous{};
    // One more rim point than triangles: the first pass only sets `previous`.
    for (int i = 0; i <= steps; ++i) {
        const float a = (start + sweep * static_cast<float>(i) / static_cast<float>(steps)) * Mathf::Deg2Rad;
        const Vertex edge = vertexAt(Exit(rect, centre, {std::cos(a), std::sin(a)}));
        if (i > 0) Triangle(c, previous, edge);
        previous = edge;
    }
}

void GlUiPass::DrawText(const Text& text, const Rect& rect, Color color) {
    // Font sizes are in canvas units while the rectangle is in screen pixels, so all three sizes
    // take the same scale.
    const float scale = text.rectTransform() ? text.rectTransform()->scaleFactor() : 1.0f;
    GlyphAtlas::Style style;
    style.pixelSize = text.fontSize() * scale;
    style.alignment = text.alignment();
    style.autoSize = text.autoSize();
    style.minPixelSize = text.fontSizeMin() * scale;
    style.maxPixelSize = text.fontSizeMax() * scale;
    // The engine's own labels cut off lines below their rectangle; the text kit's let them run over.
    style.truncate = text.kind() == Text::Kind::UiText;
    DrawPlainText(text.plainText(), rect, style, color, false);
}

void GlUiPass::DrawPlainText(std::string_view text, const Rect& rect, const GlyphAtlas::Style& style,
                             Color color, bool bold) {
    if (!atlas_) {
        Assets::WarnOnce("draw-font", "Texts are not drawn: " + fontProblem_);
        return;
    }
    // Layout comes before the flush that draws its glyphs, so the revision check there sees an
    // atlas that already holds them.
    const std::vector<PlacedGlyph> glyphs = atlas_->Layout(text, rect, style);
    Use(atlasTexture_, true);
    const float texel = 1.0f / static_cast<float>(GlyphAtlas::kSize);
    for (const PlacedGlyph& g : glyphs) {
        // Atlas rows run from the top, screen rows from the bottom.
        const Rect uv(g.atlas.x * texel, g.atlas.yMax() * texel, g.atlas.width * texel,
                      -g.atlas.height * texel);
        Quad(g.screen, uv, color);
        // Bold: the same glyph once more, a pixel to the right.
        if (bold) Quad(Rect(g.screen.x + 1.0f, g.screen.y, g.screen.width, g.screen.height), uv, color);
    }
}

void GlUiPass::Begin(int width, int height, GlTextures& textures) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends by source alpha, while the alpha channel adds up coverage, so half over half
    // gives 0.5 + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.id());
    const Mat4 projection = PixelMatrix(static_cast<float>(width), static_cast<float>(height));
    glUniformMatrix4fv(program_.Uniform("uProjection"), 1, GL_FALSE, projection.data());
    glUniform1i(program_.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    // Clamping keeps linear filtering at a picture's edge from mixing in the opposite edge.
    glBindSampler(0, textures.clampSampler());
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // No real texture has the name 0, so the first Use of a frame is seen as a change.
    batchTexture_ = 0;
    batchGlyphs_ = false;
}

void GlUiPass::End() {
    // Flush needs the vertex array, so it comes before the unbinding. Without it the last batch
    // would not be drawn in this pass.
    Flush();
    glBindVertexArray(0);
}

void GlUiPass::Draw(int width, int height, GlTextures& textures) {
    UiSystem* ui = Engine::Current().FindSystem<UiSystem>();
    if (!ui) return;
    const std::vector<Graphic*> drawn = ui->DrawOrder();
    Begin(width, height, textures);
    for (Graphic* graphic : drawn) {
        if (ScreenEffect(*graphic)) continue;
        Color color = graphic->color();
        // Replaces the colour's own alpha instead of multiplying with it.
        color.a = graphic->visibleAlpha();
        if (!(color.a > 0.0f)) continue;
        const Rect rect = graphic->rectTransform()->screenRect();
        // The negated comparisons reject NaN sizes, and the finite checks keep broken positions
        // out of the batch.
        if (!(rect.width > 0.0f) || !(rect.height > 0.0f) || !std::isfinite(rect.x) || !std::isfinite(rect.y))
            continue;
        if (auto* image = dynamic_cast<const Image*>(graphic)) {
            DrawImage(*image, rect, color, textures);
        } else if (auto* raw = dynamic_cast<const RawImage*>(graphic)) {
            // Asked for before Use, since Get may create the texture whose id decides the batch.
            const GLuint texture = textures.Get(raw->texture());
            Use(texture ? texture : textures.white(), false);
            Quad(rect, Rect(0.0f, 0.0f, 1.0f, 1.0f), color);
        } else if (auto* text = dynamic_cast<const Text*>(graphic)) {
            DrawText(*text, rect, color);
        }
    }
    End();
}

}  // namespace engine::gl
