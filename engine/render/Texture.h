#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Texture {
public:
    virtual ~Texture() = default;
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    int width() const { return width_; }
    int height() const { return height_; }

protected:
    Texture(std::string name, int width, int height) : name_(std::move(name)), width_(width), height_(height) {}
    std::string name_;
    int width_;
    int height_;
};

// A picture. LoadImage reads the size of a PNG or JPEG file and keeps its bytes (a drawing
// back end decodes them); SetPixels gives it pixels made in code. Every change moves its
// revision, so a back end knows when to upload it again.
class Texture2D : public Texture {
public:
    Texture2D(int width, int height, std::string name = {}) : Texture(std::move(name), width, height) {}
    static std::shared_ptr<Texture2D> Create(int width, int height, std::string name = {}) {
        return std::make_shared<Texture2D>(width, height, std::move(name));
    }
    // False (and the texture unchanged) when the bytes are not a PNG or JPEG image.
    bool LoadImage(std::span<const std::byte> data);
    bool LoadImage(const std::vector<std::uint8_t>& data) {
        return LoadImage(std::as_bytes(std::span<const std::uint8_t>(data)));
    }
    const std::vector<std::byte>& encoded() const { return encoded_; }
    // Rows of RGBA bytes from the bottom, width x height x 4 of them; false (and the
    // texture unchanged) for any other count.
    bool SetPixels(std::vector<std::uint8_t> rgba);
    // Empty unless SetPixels gave some (a loaded image keeps only its file's bytes).
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::uint64_t revision() const { return revision_; }

private:
    std::vector<std::byte> encoded_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t revision_ = 0;
};

// What a camera draws into when it does not draw to the screen.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depth = 24, std::string name = {})
        : Texture(std::move(name), width, height), depth_(depth) {}
    int depth() const { return depth_; }

private:
    int depth_;
};

// A rectangle of a texture, with a pivot, as images and sprites show it.
class Sprite {
public:
    Sprite(std::string name, std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
        : name_(std::move(name)), texture_(std::move(texture)), rect_(rect), pivot_(pivot), ppu_(pixelsPerUnit) {}
    // `pivot` is a fraction of the rectangle; the sprite takes the texture's name.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                          float pixelsPerUnit = 100.0f);
    // A sprite of its own name with no texture behind it (content and tests refer to sprites by name).
    static std::shared_ptr<Sprite> Named(std::string name, Vector2 size = {100.0f, 100.0f});
    // The sprite registered under `name` with Assets, or null (logged once).
    static std::shared_ptr<Sprite> Find(const std::string& name);

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return ppu_; }

private:
    std::string name_;
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
    float ppu_;
};

}  // namespace engine
