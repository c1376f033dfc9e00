#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/kordavin/AdHostRun.h"
#include "app/kordavin/EmbeddedBackend.h"
#include "engine/core/Engine.h"
#include "sdk/timeservice/TimeService.h"

// The game booted headless on the test clock and the embedded default, signed in as a guest
// and standing in its first scene after sign-in: what the benchmarks and the in-process road
// tests run the runner's modes on. The caller keeps `dataFolder` for the game's life.
class HeadlessGame {
public:
    // Frames the boot road may take.
    static constexpr int kBootFrames = 3000;

    // None, with the reason in `error`, when the store cannot be used or the first scene
    // The calendar starts at `utcStartTicks` (the test calendar's fixed start by default).
    static std::unique_ptr<HeadlessGame> Boot(
        const std::filesystem::path& dataFolder, std::uint32_t seed, std::string& error,
        std::int64_t utcStartTicks = engine::TestUtcClock::kDefaultStart);
    // The calls still in flight are answered, then the game quits.
    ~HeadlessGame();

    engine::Engine& game() { return *game_; }
    EmbeddedBackend& embedded() { return *embedded_; }
    // The frames run so far.
    int& frame() { return frame_; }

private:
    HeadlessGame() = default;
    std::unique_ptr<engine::Engine> game_;
    AdHostRun adHost_;
    std::unique_ptr<EmbeddedBackend> embedded_;
    std::unique_ptr<sdk::timeservice::TimeService> timeService_;
    int frame_ = 0;
};
