/*
 * Gives the fuzz targets one engine per process, a way to choose a reader from the input, and the
 * failure report. BeginInput, PersistentDataPath and UtcClock all go through TheHost, so whichever
 * is called first starts the engine. The host outlives each input and only its log is cleared in
 * between, so a target must itself undo changes to files, the clock or other shared state.
 */
#include "fuzz/support/FuzzSupport.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace fuzz_support {

namespace {

// create_directory answers true only if it made the folder, so one left by an earlier process with
// the same id is passed over and the next number is tried.
std::filesystem::path MakeDataFolder() {
    auto base = std::filesystem::temp_directory_path();
    for (int n = 0;; ++n) {
        auto p = base / ("kordavin-fuzz-" + std::to_string(::getpid()) + "-" + std::to_string(n));
        std::error_code ec;
        if (std::filesystem::create_directory(p, ec)) return p;
    }
}

// The engine and its folder, in the order they must go: the engine first.
struct Host {
    std::filesystem::path folder = MakeDataFolder();
    std::shared_ptr<engine::TestClock> clock = std::make_shared<engine::TestClock>();
    std::shared_ptr<engine::TestUtcClock> utcClock = std::make_shared<engine::TestUtcClock>();
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::LogCapture> log;

    Host() {
        utcClock->SetLocalOffsetMinutes(kLocalOffsetMinutes);
        engine::EngineConfig config;
        config.persistentDataPath = folder;
        engine = std::make_unique<engine::Engine>(config, clock, utcClock);
        log = std::make_unique<engine::LogCapture>();
    }
    // The folder is removed only once the engine is gone, so the engine cannot use it after its
    // removal. The error code keeps a failed removal from throwing out of the destructor.
    ~Host() {
        log.reset();
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

Host& TheHost() {
    static Host host;
    return host;
}

}  // namespace

Selected Select(std::string_view input, std::span<const std::string_view> names) {
    // Without a newline the whole input is the name and the body is empty.
    const auto newline = input.find('\n');
    const std::string_view name = input.substr(0, newline);
    const std::string_view body =
        newline == std::string_view::npos ? std::string_view{} : input.substr(newline + 1);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return {i, body};
    // An unknown name picks by its byte sum: "ab" gives 97 + 98 = 195, which among 10 names is
    // index 5. The same input thus reaches the same entry for as long as the number of names stays
    // the same.
    std::size_t sum = 0;
    for (unsigned char c : name) sum += c;
    return {names.empty() ? 0 : sum % names.size(), body};
}

void Fail(std::string_view what, std::string_view detail) {
    // The reason first, on the marker's line; a long detail (a JSON text) goes on after it.
    if (detail.empty()) detail = what;
    // A string_view need not end in a null, so the lengths are passed along with the pointers.
    std::fprintf(stderr, "\n==fuzz check failed== %.*s\n  (%.*s)\n", static_cast<int>(detail.size()),
                 detail.data(), static_cast<int>(what.size()), what.data());
    // Abort runs no static destructors, so the host's data folder stays on disk after a failed
    // check.
    std::abort();
}

void BeginInput() { TheHost().log->Clear(); }

const std::filesystem::path& PersistentDataPath() { return TheHost().folder; }

engine::TestUtcClock& UtcClock() { return *TheHost().utcClock; }

}  // namespace fuzz_support
