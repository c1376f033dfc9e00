// The content cache on the device: a cache file of any bytes (a torn write, another
// program, a full disk), and a download installed into the cache and loaded again.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/json/Json.h"
#include "fuzz/support/FuzzSupport.h"
#include "game/core/data/content/Content.h"

namespace {

std::string Written(const std::shared_ptr<ContentData>& content) {
    return content ? engine::JsonUtility::ToJson(*content) : std::string("(none)");
}

// The cache file's bytes without the cache's own writer (no flush: it is thrown away).
void PutCacheFile(std::string_view bytes) {
    std::error_code ec;
    std::filesystem::create_directories(Content::folderPath, ec);
    const int fd = ::open(Content::filePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    FUZZ_CHECK(fd >= 0, "cannot write the cache file");
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        FUZZ_CHECK(n > 0, "cannot write the cache file");
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::BeginInput();
    const std::string_view bytes = fuzz_support::Text(data, size);
    Content::InitPath();

    // Whatever lies in the cache file: it loads as the document it is, or not at all, and
    // an unreadable file leaves the held content as it was.
    auto held = std::make_shared<ContentData>();
    held->version = -7;
    Content::data = held;
    PutCacheFile(bytes);
    Content::LoadLocal();
    auto expected = Content::Parse(bytes);
    if (expected) {
        FUZZ_CHECK(Written(Content::data) == Written(expected), "the cache loaded another document");
    } else {
        FUZZ_CHECK(Content::data == held, "an unreadable cache replaced the held content");
    }

    // The same bytes as a download: installed, cached, and read back from the cache alike.
    Content::data.reset();
    Content::RemoveLocal();
    Content::InitDownloadableContent(bytes);
    if (bytes.empty() || !expected) {
        FUZZ_CHECK(Content::data == nullptr, "a download that is no document was installed");
    } else {
        FUZZ_CHECK(Written(Content::data) == Written(expected), "the download installed another document");
        const std::string installed = Written(Content::data);
        Content::data.reset();
        Content::LoadLocal();
        FUZZ_CHECK(Written(Content::data) == installed, "the cached download did not load back the same");
    }
    Content::data.reset();
    Content::RemoveLocal();
    return 0;
}
