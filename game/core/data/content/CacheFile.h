#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Whole-file reads and atomic writes for the content cache.
namespace cache_file {

// The file's bytes; none when it is missing, unreadable or larger than `maxBytes`.
std::optional<std::string> Read(const std::filesystem::path& file, std::size_t maxBytes);
// Writes a temporary file beside `file`, flushes it to the disk and renames it over `file`,
// so a crash leaves either the old or the new bytes. False (with `error`) on failure, the
// old file untouched.
bool WriteAtomic(const std::filesystem::path& file, std::string_view bytes, std::string* error = nullptr);

}  // namespace cache_file
