#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <memory>

#include "engine/render/Texture.h"

namespace engine::gl {

// The card's copies of the engine's textures: uploaded on first use, again whenever the
// texture's revision moves, and let go once the texture is gone. A texture that has no
// pixels to show (a name without a picture, a render texture nothing draws into, a file
// that does not decode, an absurd size) gets no copy: it is drawn as plain colour, and
// said once.
class GlTextures {
public:
    GlTextures();
    ~GlTextures();
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    // 0 when the texture cannot be shown.
    GLuint Get(const std::shared_ptr<Texture>& texture);
    // A white texel, for what is drawn in plain colour.
    GLuint white() const { return white_; }
    // How textures are read: repeated over a mesh, clamped at a picture's edges on the UI.
    GLuint repeatSampler() const { return repeat_; }
    GLuint clampSampler() const { return clamp_; }
    // Drops copies of textures that no longer exist.
    void Collect();

private:
    struct Entry {
        std::weak_ptr<Texture> owner;
        GLuint id = 0;
        std::uint64_t revision = 0;
        bool failed = false;
    };
    bool Upload(const Texture2D& texture, Entry& entry);
    std::map<const Texture*, Entry> entries_;
    GLuint white_ = 0;
    GLuint repeat_ = 0, clamp_ = 0;
};

}  // namespace engine::gl
