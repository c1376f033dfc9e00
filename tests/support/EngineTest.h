#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

namespace testing_support {

// A fresh engine per test on a test clock (60 frames a second) with its own
// persistent data folder, removed afterwards.
class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;
    void SetUp() override { Restart(); }
    // Shuts the engine down before the test's own members go away.
    void TearDown() override { engine_.reset(); }

    engine::Engine& engine() { return *engine_; }
    engine::TestClock& clock() { return *clock_; }
    const std::filesystem::path& dataPath() const { return dataPath_; }
    void Step(int frames = 1) { engine_->RunFrames(frames); }

    // Override to change the configuration before the engine starts.
    virtual void Configure(engine::EngineConfig&) {}
    // Rebuilds the engine (for tests that need Configure); the old one shuts down first.
    void Restart();

private:
    std::filesystem::path dataPath_;
    std::shared_ptr<engine::TestClock> clock_;
    std::unique_ptr<engine::Engine> engine_;
};

// A unique, empty temporary folder, removed when this goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace testing_support
