#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine::gl {

// The largest picture side decoded or written; anything larger is refused, not attempted.
inline constexpr int kMaxImageSide = 8192;

// Decodes a PNG or JPEG file's bytes into rows of RGBA bytes from the bottom (the order
// textures are uploaded in). False for bytes that are no such picture or one too large.
bool DecodeImage(std::span<const std::byte> file, std::vector<std::uint8_t>& rgba, int& width, int& height);

// Writes rows of RGBA bytes from the top as a PNG file; false with the reason in `error`.
bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string& error);

}  // namespace engine::gl
