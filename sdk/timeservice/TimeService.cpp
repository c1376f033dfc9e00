#include "sdk/timeservice/TimeService.h"

#include <httplib.h>

#include <array>
#include <charconv>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

namespace sdk::timeservice {

namespace {

// Hands the engine's calendar time to the services that follow it, once a frame. It runs
// after every other start-of-frame system, so that a transfer the runner waits for there
// has been answered with the previous frame's time before this frame's is published.
class ClockFollower final : public engine::EngineSystem {
public:
    using EngineSystem::EngineSystem;
    int order() const override { return 1000; }
    void Add(std::weak_ptr<std::atomic<std::int64_t>> target) { targets_.push_back(std::move(target)); }
    void OnFrameStart() override {
        const std::int64_t now = TimeService::UnixMillisecondsOf(engine_);
        std::erase_if(targets_, [now](const auto& target) {
            auto slot = target.lock();
            if (slot) slot->store(now);
            return !slot;
        });
    }

private:
    std::vector<std::weak_ptr<std::atomic<std::int64_t>>> targets_;
};

}  // namespace

TimeService::TimeService()
    : server_(std::make_unique<httplib::Server>()), now_(std::make_shared<std::atomic<std::int64_t>>(0)) {
    server_->Get(kPath, [this](const httplib::Request&, httplib::Response& res) {
        ++requests_;
        res.set_content(Body(now_->load()), "application/json");
    });
    // One request a connection, so that stopping never waits on an idle connection.
    server_->set_keep_alive_max_count(1);
    port_ = server_->bind_to_any_port(kHost);
    if (port_ <= 0) {
        port_ = 0;
        return;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::yield();
}

TimeService::~TimeService() { Stop(); }

void TimeService::Stop() {
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

void TimeService::SetUnixMilliseconds(std::int64_t milliseconds) { now_->store(milliseconds); }

std::int64_t TimeService::unixMilliseconds() const { return now_->load(); }

void TimeService::Follow(engine::Engine& game) {
    SetUnixMilliseconds(UnixMillisecondsOf(game));
    game.GetSystem<ClockFollower>().Add(now_);
}

std::string TimeService::Body(std::int64_t unixMilliseconds) {
    std::array<char, 24> digits{};
    auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), unixMilliseconds);
    (void)ec;  // 24 characters hold every 64-bit integer
    return "{\"ts\":" + std::string(digits.data(), end) + "}";
}

std::int64_t TimeService::UnixMillisecondsOf(engine::Engine& game) {
    constexpr std::int64_t kTicksPerMillisecond = engine::UtcClock::kTicksPerSecond / 1000;
    const std::int64_t ticks = game.utcClock().UtcNowTicks() - engine::UtcClock::kUnixEpochTicks;
    // Whole milliseconds, rounded down also before 1970.
    std::int64_t milliseconds = ticks / kTicksPerMillisecond;
    if (ticks % kTicksPerMillisecond < 0) --milliseconds;
    return milliseconds;
}

}  // namespace sdk::timeservice
