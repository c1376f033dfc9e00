/*
 * Gives each test a private temporary folder and an engine built on it, with cleanup that ignores
 * deletion errors.
 */
#include "tests/support/EngineTest.h"

#include <atomic>
#include <random>
#include <string>
#include <unistd.h>

namespace testing_support {

namespace {
std::filesystem::path MakeTempDir() {
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto p = base / ("kordavin-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::error_code ec;
        // False also means the folder already exists, so a leftover with the same pid and number
        // is passed over for the next number.
        if (std::filesystem::create_directory(p, ec)) return p;
    }
}
}  // namespace

TempDir::TempDir() : path_(MakeTempDir()) {}
TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

EngineTest::EngineTest() : dataPath_(MakeTempDir()) {}

EngineTest::~EngineTest() {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataPath_, ec);
}

void EngineTest::Restart() {
    // The old engine goes first so two never share dataPath_, which is kept across restarts.
    engine_.reset();
    engine::EngineConfig config;
    config.persistentDataPath = dataPath_;
    // Runs after the path is set, so an override can replace it.
    Configure(config);
    clock_ = std::make_shared<engine::TestClock>();
    engine_ = std::make_unique<engine::Engine>(config, clock_);
}

}  // namespace testing_support
