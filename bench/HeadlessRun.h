#pragma once

// What the benchmarks that play the runner's roads share: a data folder of their own for one
// run, and the game booted headless on it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/kordavin/HeadlessGame.h"

namespace bench_rig {

// A fresh data folder under the temporary folder, removed afterwards.
struct RunFolder {
    std::filesystem::path path;
    explicit RunFolder(const std::string& prefix) {
        path = std::filesystem::temp_directory_path() /
               (prefix + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(path);
    }
    ~RunFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// The game signed in on `folder`; none, with the benchmark skipped, when it did not boot.
inline std::unique_ptr<HeadlessGame> BootHeadless(benchmark::State& state, const RunFolder& folder,
                                                  std::uint32_t seed) {
    std::string error;
    auto run = HeadlessGame::Boot(folder.path, seed, error);
    if (!run) state.SkipWithError(error.c_str());
    return run;
}

}  // namespace bench_rig
