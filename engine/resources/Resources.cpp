/*
 * Finds resources by a path that may leave out the extension, and reads them as bytes or text.
 * LoadText goes through LoadBytes, which goes through Find, and each works under the folder that
 * root() returns. That folder is shared by all callers behind a mutex: it is chosen on first use
 * and kept until Mount replaces it or a static reset clears it.
 */
#include "engine/resources/Resources.h"

#include <unistd.h>

#include <algorithm>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/StaticReset.h"
#include "engine/storage/Files.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// A local static, like the one in Mounted, exists from its first use, whatever order the program's
// globals are initialised in.
std::mutex& MountMutex() {
    static std::mutex m;
    return m;
}

std::optional<fs::path>& Mounted() {
    static std::optional<fs::path> mounted;
    return mounted;
}

const bool kReset = RegisterStaticReset([] {
    std::lock_guard lock(MountMutex());
    Mounted().reset();
});

// Empty when the link can't be read, which makes DefaultRoot skip this starting point.
fs::path ExecutableFolder() {
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

// Lower wins when several files share a name.
int Rank(const fs::path& ext) {
    if (ext == ".txt") return 0;
    if (ext == ".json") return 1;
    if (ext == ".bytes") return 2;
    return 3;
}

// Works on whole path parts, so "a/../b" is refused while "a..b" passes.
bool SafeName(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos) return false;
    fs::path p(path);
    for (const auto& part : p)
        if (part == ".." || part == ".") return false;
    return true;
}

}  // namespace

fs::path Resources::DefaultRoot() {
    if (const Engine* engine = Engine::TryCurrent(); engine && !engine->config().resourcesRoot.empty())
        return engine->config().resourcesRoot;
    std::error_code ec;
    std::vector<fs::path> starts = {fs::current_path(ec), ExecutableFolder()};
    for (auto dir : starts) {
        // Tries the starting folder and up to seven above it; the filesystem root is its own
        // parent, which ends the climb early.
        for (int up = 0; up < 8 && !dir.empty(); ++up) {
            auto candidate = dir / "content" / "resources";
            if (fs::is_directory(candidate, ec)) return candidate;
            if (dir == dir.parent_path()) break;
            dir = dir.parent_path();
        }
    }
    return fs::path("content") / "resources";
}

// DefaultRoot runs with the mutex held, so it must not call root() or Mount: the mutex is not
// recursive. The path is returned by value, to stay valid after the lock is gone.
fs::path Resources::root() {
    std::lock_guard lock(MountMutex());
    if (!Mounted()) Mounted() = DefaultRoot();
    return *Mounted();
}

void Resources::Mount(fs::path root) {
    std::lock_guard lock(MountMutex());
    Mounted() = std::move(root);
}

std::optional<fs::path> Resources::Find(std::string_view path) {
    if (!SafeName(path)) return std::nullopt;
    FileStore store(root());
    fs::path rel(path);
    auto folder = store.Resolve(rel.parent_path().string());
    if (!folder) return std::nullopt;
    std::string stem = rel.filename().string();
    std::optional<fs::path> best;
    int bestRank = 99;
    std::error_code ec;
    // With `ec`, a folder that can't be opened gives an empty listing instead of an exception.
    for (const auto& entry : fs::directory_iterator(*folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const fs::path& file = entry.path();
        bool bare = file.filename().string() == stem;
        if (!bare && (file.stem().string() != stem || !file.has_extension())) continue;
        // An exact name ranks last: "menu" prefers menu.txt to menu.json, and either to a file
        // called just "menu". Equal ranks go to the smaller path, so the listing order doesn't
        // matter.
        int rank = bare ? 4 : Rank(file.extension());
        if (rank < bestRank || (rank == bestRank && best && file < *best)) {
            best = file;
            bestRank = rank;
        }
    }
    // A link inside the folder must not lead out of it.
    if (best && !store.Resolve(fs::relative(*best, store.root(), ec).string())) return std::nullopt;
    return best;
}

bool Resources::Exists(std::string_view path) { return Find(path).has_value(); }

// Logs both kinds of failure, while Exists asks Find directly and stays silent.
std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path) {
    auto file = Find(path);
    if (!file) {
        Debug::LogError("Resources: no resource \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    std::error_code ec;
    // The store takes paths relative to its root, so the one found is made relative again.
    auto bytes = FileStore(root()).ReadBytes(fs::relative(*file, root(), ec).string());
    if (!bytes) Debug::LogError("Resources: \"" + std::string(path) + "\" could not be read");
    return bytes;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto bytes = LoadBytes(path);
    if (!bytes) return std::nullopt;
    // The bytes are taken over unchanged; an empty file gives an empty string, not nullopt.
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace engine
