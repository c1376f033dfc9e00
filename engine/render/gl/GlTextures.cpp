/*
 * Turns engine textures into OpenGL ones and hands out their ids. Get finds or makes the entry for
 * a texture, and Upload fills it from raw pixels or from a decoded image whenever the revision
 * differs. Entries are keyed by address but hold a weak pointer, so they keep no texture alive,
 * and Collect drops those whose owner is gone. Construction, Get, Collect and destruction all
 * issue GL calls, so the context must be current for each.
 */
#include "engine/render/gl/GlTextures.h"

#include <utility>
#include <vector>

#include "engine/render/Assets.h"
#include "engine/render/gl/ImageFiles.h"

namespace engine::gl {

namespace {

GLuint NewTexture(int width, int height, const std::uint8_t* rgba) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return id;
}

void SayOnce(const Texture& texture, const char* why) {
    Assets::WarnOnce("draw-texture:" + texture.name(),
                     "Texture '" + texture.name() + "' " + why + "; drawn in plain colour");
}

}  // namespace

GlTextures::GlTextures() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = NewTexture(1, 1, white);
    // A bound sampler overrides the filter and wrap set on the texture itself, so one copy can be
    // repeated in one pass and clamped in another.
    for (auto [sampler, wrap] : {std::pair{&repeat_, GL_REPEAT}, std::pair{&clamp_, GL_CLAMP_TO_EDGE}}) {
        glGenSamplers(1, sampler);
        glSamplerParameteri(*sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glSamplerParameteri(*sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(*sampler, GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(*sampler, GL_TEXTURE_WRAP_T, wrap);
    }
}

GlTextures::~GlTextures() {
    for (auto& [key, entry] : entries_)
        if (entry.id) glDeleteTextures(1, &entry.id);
    glDeleteTextures(1, &white_);
    glDeleteSamplers(1, &repeat_);
    glDeleteSamplers(1, &clamp_);
}

// On false, entry.id still holds the previous picture's copy; Get deletes it.
bool GlTextures::Upload(const Texture2D& texture, Entry& entry) {
    std::vector<std::uint8_t> decoded;
    const std::vector<std::uint8_t>* pixels = &texture.pixels();
    int width = texture.width(), height = texture.height();
    if (pixels->empty()) {
        if (texture.encoded().empty()) {
            SayOnce(texture, "has no pixels");
            return false;
        }
        if (!DecodeImage(texture.encoded(), decoded, width, height)) {
            SayOnce(texture, "does not decode (or is too large)");
            return false;
        }
        pixels = &decoded;
    }
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
        SayOnce(texture, "has an unusable size");
        return false;
    }
    // The old copy goes only once the new pixels have passed every check.
    if (entry.id) glDeleteTextures(1, &entry.id);
    entry.id = NewTexture(width, height, pixels->data());
    return true;
}

GLuint GlTextures::Get(const std::shared_ptr<Texture>& texture) {
    if (!texture) return 0;
    auto* picture = dynamic_cast<const Texture2D*>(texture.get());
    if (!picture) return 0;
    Entry& entry = entries_[texture.get()];
    // Another texture at the address of one that is gone.
    if (entry.owner.lock() != texture) {
        if (entry.id) glDeleteTextures(1, &entry.id);
        entry = Entry{};
        entry.owner = texture;
        // One off the current revision, so the test below must see a difference and upload: a
        // texture at revision 0 starts here as 1.
        entry.revision = picture->revision() + 1;
    }
    if (entry.revision != picture->revision()) {
        // Noted before the upload, so a picture that fails is not decoded again each frame, only
        // when its revision moves.
        entry.revision = picture->revision();
        entry.failed = !Upload(*picture, entry);
        if (entry.failed && entry.id) {
            glDeleteTextures(1, &entry.id);
            entry.id = 0;
        }
    }
    return entry.failed ? 0 : entry.id;
}

void GlTextures::Collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            if (it->second.id) glDeleteTextures(1, &it->second.id);
            // erase gives the next valid iterator, which is why the loop header does not advance.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::gl
