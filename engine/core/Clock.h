#pragma once

#include <cstdint>

namespace engine {

// Monotonic time in seconds, read once per frame by the engine.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() = 0;
    // Called by the engine at the start of every frame, before Now().
    virtual void BeforeFrame() {}
};

class SystemClock final : public Clock {
public:
    SystemClock();
    double Now() override;

private:
    std::int64_t startNanos_;
};

// A clock that moves only when told: by a fixed frame delta at every frame, plus
// whatever Advance() adds. Two runs with the same steps are identical.
class TestClock final : public Clock {
public:
    explicit TestClock(double frameDelta = 1.0 / 60.0) : frameDelta_(frameDelta) {}
    double Now() override { return now_; }
    void BeforeFrame() override { now_ += frameDelta_; }
    void Advance(double seconds) { now_ += seconds; }
    void SetFrameDelta(double seconds) { frameDelta_ = seconds; }
    double frameDelta() const { return frameDelta_; }

private:
    double now_ = 0.0;
    double frameDelta_;
};

// Calendar time: 100 ns ticks since 0001-01-01 00:00 UTC, plus the device's
// offset from UTC for local dates.
class UtcClock {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01

    virtual ~UtcClock() = default;
    virtual std::int64_t UtcNowTicks() = 0;
    virtual std::int32_t LocalOffsetMinutes() { return 0; }
};

class SystemUtcClock final : public UtcClock {
public:
    std::int64_t UtcNowTicks() override;
    std::int32_t LocalOffsetMinutes() override;
};

// A calendar clock for tests: starts at a fixed instant and, when bound to a
// monotonic clock, moves with it.
class TestUtcClock final : public UtcClock {
public:
    // 2026-01-01 00:00 UTC unless set.
    static constexpr std::int64_t kDefaultStart = kUnixEpochTicks + 1'767'225'600LL * kTicksPerSecond;

    explicit TestUtcClock(Clock* follow = nullptr, std::int64_t startTicks = kDefaultStart)
        : follow_(follow), baseTicks_(startTicks) {}
    std::int64_t UtcNowTicks() override;
    std::int32_t LocalOffsetMinutes() override { return offsetMinutes_; }

    void SetUtcNowTicks(std::int64_t ticks);
    void AdvanceSeconds(double seconds) { baseTicks_ += static_cast<std::int64_t>(seconds * kTicksPerSecond); }
    void SetLocalOffsetMinutes(std::int32_t minutes) { offsetMinutes_ = minutes; }

private:
    Clock* follow_;
    std::int64_t baseTicks_;
    double followBase_ = 0.0;
    std::int32_t offsetMinutes_ = 0;
};

}  // namespace engine
