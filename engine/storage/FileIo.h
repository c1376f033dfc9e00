#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whole-file reads and atomic replacement by full path, for callers that keep files outside a
// FileStore (caches, stores of their own). Both touch regular files only and never block on
// an open: a named pipe, device, socket or folder in a file's place is refused at once.

// The whole content of `file`. None when it is missing (then `error` is left empty) or when it
// cannot be read whole: not a regular file, larger than `maxBytes`, unreadable (`error` says
// why).
std::optional<std::string> ReadFileBounded(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string* error = nullptr);

// Replaces `file` with `content` so that a reader or a crash sees the old or the new content,
// never part of it: a temporary file of this writer's own beside it (never shared with another
// writer, thread or process), flushed, renamed over the target, then the folder flushed. False
// (with `error`) when any step fails; the temporary file is removed and the old content stays,
// except when only the final folder flush fails: the new content is then in place but may not
// survive a power cut. The new file is created with `permissions` (less what the process's
// file mask takes away): 0600 keeps a file to its owner from the first byte on.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content,
                         std::string* error = nullptr, unsigned permissions = 0644);

}  // namespace engine
