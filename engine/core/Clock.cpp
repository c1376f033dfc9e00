/*
 * Supplies monotonic time, UTC time in ticks and a settable UTC clock for tests. SystemClock
 * counts seconds from its own construction, unaffected by changes to the wall clock.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace {
std::int64_t SteadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

SystemClock::SystemClock() : startNanos_(SteadyNanos()) {}

double SystemClock::Now() { return static_cast<double>(SteadyNanos() - startNanos_) * 1e-9; }

std::int64_t SystemUtcClock::UtcNowTicks() {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // A tick is a ten-millionth of a second, or 100 ns.
    auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
                     sinceEpoch)
                     .count();
    return kUnixEpochTicks + ticks;
}

std::int32_t SystemUtcClock::LocalOffsetMinutes() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds east of UTC, so 19800 gives 330 minutes.
    return static_cast<std::int32_t>(local.tm_gmtoff / 60);
}

std::int64_t TestUtcClock::UtcNowTicks() {
    if (!follow_) return baseTicks_;
    double elapsed = follow_->Now() - followBase_;
    return baseTicks_ + static_cast<std::int64_t>(elapsed * kTicksPerSecond);
}

void TestUtcClock::SetUtcNowTicks(std::int64_t ticks) {
    baseTicks_ = ticks;
    // Restarts the elapsed time, so the clock reads exactly `ticks` now and advances from there
    // with the followed clock.
    followBase_ = follow_ ? follow_->Now() : 0.0;
}

}  // namespace engine
