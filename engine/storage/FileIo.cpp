#include "engine/storage/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace engine {

namespace fs = std::filesystem;

namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

std::string Because(const std::string& what, int code) { return what + ": " + std::strerror(code); }

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Closes `fd`; false (errno set) when the close reports a failure, which for a file just
// written can be the first sign of a failed write.
bool Close(int fd) {
    // After EINTR the descriptor is gone on Linux; closing again could close another one.
    return ::close(fd) == 0 || errno == EINTR;
}

// A name beside `file` that no other writer uses: this process's id and a count of its own.
fs::path TemporaryName(const fs::path& file) {
    static std::atomic<std::uint64_t> counter{0};
    fs::path temp = file;
    // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on "." + a temporary string.
    temp += ".";
    temp += std::to_string(::getpid());
    temp += ".";
    temp += std::to_string(counter.fetch_add(1));
    temp += ".tmp";
    return temp;
}

// Flushes the folder so that a rename in it reaches the disk.
bool SyncFolder(const fs::path& folder, std::string* error) {
    const char* name = folder.empty() ? "." : folder.c_str();
    int dir = ::open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        SetError(error, Because("cannot open folder " + std::string(name) + " to flush it", errno));
        return false;
    }
    // Some file systems cannot flush a folder (EINVAL); their renames are as durable as they get.
    bool ok = ::fsync(dir) == 0 || errno == EINVAL;
    int saved = errno;
    if (!Close(dir) && ok) {
        ok = false;
        saved = errno;
    }
    if (!ok) SetError(error, Because("cannot flush folder " + std::string(name), saved));
    return ok;
}

}  // namespace

std::optional<std::string> ReadFileBounded(const fs::path& file, std::size_t maxBytes, std::string* error) {
    if (error) error->clear();
    // Look before opening: opening a named pipe or a device may wait forever or have effects.
    struct stat before {};
    if (::stat(file.c_str(), &before) != 0) {
        if (errno != ENOENT) SetError(error, Because("cannot read " + file.string(), errno));
        return std::nullopt;
    }
    if (!S_ISREG(before.st_mode)) {
        SetError(error, file.string() + " is not a regular file");
        return std::nullopt;
    }
    auto tooLarge = [&] {
        SetError(error, file.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
        return std::nullopt;
    };
    if (static_cast<std::uintmax_t>(before.st_size) > maxBytes) return tooLarge();
    // Non-blocking in case something else was put in its place since the look.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) SetError(error, Because("cannot open " + file.string(), errno));
        return std::nullopt;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        SetError(error, file.string() + " is not a regular file");
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(opened.st_size) > maxBytes) {
        ::close(fd);
        return tooLarge();
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(opened.st_size));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int saved = errno;
            ::close(fd);
            SetError(error, Because("cannot read " + file.string(), saved));
            return std::nullopt;
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            return tooLarge();
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

bool WriteFileAtomically(const fs::path& file, std::string_view content, std::string* error,
                         unsigned permissions) {
    fs::path temp;
    int fd = -1;
    // A name left behind by a crashed writer of an earlier process with the same id is taken:
    // try the next one. O_EXCL also means a link planted at the name is never followed.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = TemporaryName(file);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(permissions));
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        SetError(error, Because("cannot create " + temp.string(), errno));
        return false;
    }
    auto discard = [&](const std::string& what, int code) {
        ::unlink(temp.c_str());
        SetError(error, Because(what, code));
        return false;
    };
    if (!WriteAll(fd, content)) {
        int saved = errno;
        ::close(fd);
        return discard("cannot write " + temp.string(), saved);
    }
    if (::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        return discard("cannot flush " + temp.string(), saved);
    }
    if (!Close(fd)) return discard("cannot close " + temp.string(), errno);
    if (::rename(temp.c_str(), file.c_str()) != 0) return discard("cannot replace " + file.string(), errno);
    return SyncFolder(file.parent_path(), error);
}

}  // namespace engine
