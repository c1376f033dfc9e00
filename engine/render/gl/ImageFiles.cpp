/*
 * Converts between encoded pictures and plain RGBA bytes with the stb libraries, refusing sizes
 * outside the limit both ways. The two directions use opposite row orders, so pixels from
 * DecodeImage must be flipped before WritePng or the file comes out upside down. DecodeImage
 * changes its outputs only on success.
 */
#include "engine/render/gl/ImageFiles.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <limits>
#include <memory>

#include "engine/storage/FileIo.h"

namespace engine::gl {

bool DecodeImage(std::span<const std::byte> file, std::vector<std::uint8_t>& rgba, int& width, int& height) {
    // stb takes the length as an int, so a larger file is refused before the cast below.
    if (file.empty() || file.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
    const auto* bytes = reinterpret_cast<const stbi_uc*>(file.data());
    const int length = static_cast<int>(file.size());
    int w = 0, h = 0, channels = 0;
    // The header first, so that an absurd size is refused before any memory is asked for.
    if (!stbi_info_from_memory(bytes, length, &w, &h, &channels)) return false;
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) return false;
    // The setting belongs to the calling thread and stays on after this call, affecting later stb
    // loads there.
    stbi_set_flip_vertically_on_load_thread(1);
    // The 4 asks for RGBA whatever the file holds; `channels` still reports the file's own count.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(bytes, length, &w, &h, &channels, 4), stbi_image_free);
    if (!pixels || w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) return false;
    const std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u;
    rgba.assign(pixels.get(), pixels.get() + size);
    width = w;
    height = h;
    return true;
}

bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string& error) {
    // The exact size check keeps the encoder from reading past the end of `rgba`.
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) {
        error = "no picture to write";
        return false;
    }
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    // The whole PNG is built in memory first, so a failed encoding never touches the file.
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        error = "cannot encode the picture";
        return false;
    }
    std::string why;
    if (!WriteFileAtomically(file, png, &why)) {
        error = "cannot write '" + file.string() + "': " + why;
        return false;
    }
    return true;
}

}  // namespace engine::gl
