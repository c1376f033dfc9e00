/*
 * Appends text to a file through a descriptor that one AppendFile owns. Open makes the parent
 * folders, opens and checks the file, and returns an object whose byte count starts at the size
 * found. Append then writes at the end until Close or the destructor releases the descriptor. An
 * fd_ of -1 marks the closed state, which a move leaves behind in its source. AppendText runs that
 * whole path once for a name the store has resolved.
 */
#include "engine/storage/AppendFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

AppendFile::AppendFile(AppendFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      size_(std::exchange(other.size_, 0)),
      path_(std::move(other.path_)) {}

AppendFile& AppendFile::operator=(AppendFile&& other) noexcept {
    // A self-move would otherwise close the descriptor it is meant to keep.
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        size_ = std::exchange(other.size_, 0);
        path_ = std::move(other.path_);
    }
    return *this;
}

AppendFile::~AppendFile() { Close(); }

std::optional<AppendFile> AppendFile::Open(const std::filesystem::path& path, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<AppendFile> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) return fail("cannot create " + path.parent_path().string() + ": " + ec.message());
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot open " + path.string() + ": " + std::strerror(errno));
    struct stat info {};
    // No AppendFile owns fd yet, so this branch has to close it by hand.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(path.string() + " is not a regular file");
    }
    AppendFile file;
    file.fd_ = fd;
    file.size_ = static_cast<std::uint64_t>(info.st_size);
    file.path_ = path;
    return file;
}

bool AppendFile::Append(std::string_view text, std::string* error) {
    if (fd_ < 0) {
        if (error) *error = "the file is not open";
        return false;
    }
    const char* data = text.data();
    std::size_t left = text.size();
    // The system may take only part of the text: if 60 of 100 bytes go in, the next pass sends the
    // last 40. An error at that point returns false with the 60 already counted in size_.
    while (left > 0) {
        const ssize_t written = ::write(fd_, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            if (error) *error = "cannot write " + path_.string() + ": " + std::strerror(errno);
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
        size_ += static_cast<std::uint64_t>(written);
    }
    return true;
}

void AppendFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    // With -1 here a second Close, or the destructor after it, does nothing.
    fd_ = -1;
}

bool AppendText(const FileStore& store, std::string_view relative, std::string_view text) {
    // Resolved before Open, because Open creates missing folders.
    auto path = store.Resolve(relative);
    if (!path) {
        Debug::LogError("Files: refused to append to \"" + std::string(relative) + "\": outside the folder");
        return false;
    }
    std::string error;
    auto file = AppendFile::Open(*path, &error);
    if (!file || !file->Append(text, &error)) {
        Debug::LogError("Files: " + error);
        return false;
    }
    return true;
}

}  // namespace engine
