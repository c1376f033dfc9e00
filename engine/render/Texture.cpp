/*
 * Recognises PNG and JPEG data by its headers and reads the picture's size without decoding a
 * pixel. A texture filled here holds either the encoded file or raw pixels: a successful load or
 * set clears the other and raises the revision, while a refused one returns before anything
 * changes. The sprite factories wrap a texture, or only a name and a size, in a shared sprite.
 */
#include "engine/render/Texture.h"

#include "engine/render/Assets.h"

namespace engine {

namespace {

// High byte first, as both formats store their numbers: 0x01 0x02 gives 258. The caller checks
// that the bytes exist.
std::uint32_t Big16(std::span<const std::byte> d, std::size_t at) {
    return (std::to_integer<std::uint32_t>(d[at]) << 8) | std::to_integer<std::uint32_t>(d[at + 1]);
}
std::uint32_t Big32(std::span<const std::byte> d, std::size_t at) { return (Big16(d, at) << 16) | Big16(d, at + 2); }

bool PngSize(std::span<const std::byte> d, int& w, int& h) {
    static constexpr unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Signature (8), first chunk's length and type (8), width and height (4 each).
    if (d.size() < 24) return false;
    for (int i = 0; i < 8; ++i)
        if (std::to_integer<unsigned char>(d[i]) != kSig[i]) return false;
    if (std::to_integer<char>(d[12]) != 'I' || std::to_integer<char>(d[13]) != 'H' ||
        std::to_integer<char>(d[14]) != 'D' || std::to_integer<char>(d[15]) != 'R')
        return false;
    std::uint32_t width = Big32(d, 16), height = Big32(d, 20);
    // Tested while still unsigned, so the casts below cannot come out negative.
    if (width == 0 || height == 0 || width > 16384 || height > 16384) return false;
    w = static_cast<int>(width);
    h = static_cast<int>(height);
    return true;
}

bool JpegSize(std::span<const std::byte> d, int& w, int& h) {
    if (d.size() < 4 || std::to_integer<unsigned>(d[0]) != 0xFF || std::to_integer<unsigned>(d[1]) != 0xD8) return false;
    std::size_t i = 2;
    while (i + 4 <= d.size()) {
        if (std::to_integer<unsigned>(d[i]) != 0xFF) return false;
        unsigned marker = std::to_integer<unsigned>(d[i + 1]);
        if (marker == 0xFF) {
            // Extra 0xFF bytes may pad a marker, so move one byte and look again.
            ++i;
            continue;
        }
        // These markers stand alone: the bytes after them are not a length.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        std::uint32_t length = Big16(d, i + 2);
        if (length < 2) return false;
        // C4, C8 and CC fall inside the range of frame headers but carry no picture size.
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (i + 9 > d.size()) return false;
            std::uint32_t height = Big16(d, i + 5), width = Big16(d, i + 7);
            if (width == 0 || height == 0) return false;
            w = static_cast<int>(width);
            h = static_cast<int>(height);
            return true;
        }
        // The length counts its own two bytes but not the marker's two: a length of 16 moves 18
        // bytes on.
        i += 2 + length;
    }
    return false;
}

}  // namespace

bool Texture2D::LoadImage(std::span<const std::byte> data) {
    int w = 0, h = 0;
    if (!PngSize(data, w, h) && !JpegSize(data, w, h)) return false;
    width_ = w;
    height_ = h;
    encoded_.assign(data.begin(), data.end());
    pixels_.clear();
    ++revision_;
    return true;
}

bool Texture2D::SetPixels(std::vector<std::uint8_t> rgba) {
    if (width_ <= 0 || height_ <= 0 ||
        rgba.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u)
        return false;
    pixels_ = std::move(rgba);
    encoded_.clear();
    ++revision_;
    return true;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    // Copied first, because the call below moves the texture pointer away.
    std::string name = texture ? texture->name() : std::string();
    return std::make_shared<Sprite>(std::move(name), std::move(texture), rect, pivot, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Named(std::string name, Vector2 size) {
    return std::make_shared<Sprite>(std::move(name), nullptr, Rect(0.0f, 0.0f, size.x, size.y),
                                    Vector2(0.5f, 0.5f), 100.0f);
}

std::shared_ptr<Sprite> Sprite::Find(const std::string& name) { return Assets::FindOrWarn<Sprite>("sprite", name); }

}  // namespace engine
