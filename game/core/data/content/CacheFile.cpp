/*
 * Reads a whole file into memory under a size limit, and replaces a file's contents by way of a
 * temporary sibling. Both functions work directly on POSIX descriptors and retry a read or write
 * that a signal interrupts. Replacement depends on its order: write, flush, rename, then flush the
 * folder.
 */
#include "game/core/data/content/CacheFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace cache_file {

std::optional<std::string> Read(const std::filesystem::path& file, std::size_t maxBytes) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char buffer[64 * 1024];
    bool ok = true;
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        // Tested before appending, so the string never outgrows the limit. A file of exactly
        // maxBytes is accepted, and an empty file gives an empty string rather than none.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            ok = false;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return bytes;
}

bool WriteAtomic(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + std::strerror(errno);
        return false;
    };
    const std::filesystem::path temp = file.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + temp.string());
    std::size_t written = 0;
    while (written < bytes.size()) {
        // One call may take only part of the bytes, so the loop resumes at the offset reached so
        // far.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            // The message is built before close and unlink, because either call may change errno.
            const bool r = fail("cannot write " + temp.string());
            ::close(fd);
            ::unlink(temp.c_str());
            return r;
        }
        written += static_cast<std::size_t>(n);
    }
    // Without this flush before the rename, a crash could leave the final name on incomplete data.
    if (::fsync(fd) != 0) {
        const bool r = fail("cannot flush " + temp.string());
        ::close(fd);
        ::unlink(temp.c_str());
        return r;
    }
    ::close(fd);
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const bool r = fail("cannot replace " + file.string());
        ::unlink(temp.c_str());
        return r;
    }
    // Make the rename itself durable.
    const int dir =
        ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    // The file is already replaced here, so failing to open the folder does not turn the result
    // into a failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace cache_file
