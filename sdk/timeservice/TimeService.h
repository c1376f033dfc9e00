#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace engine {
class Engine;
}
namespace httplib {
class Server;
}

namespace sdk::timeservice {

// The game's time service on this machine: a loopback HTTP server on a free port of
// 127.0.0.1 answering GET "/system/time" with {"ts": milliseconds since 1970-01-01 UTC}.
// The time it answers is set from outside (any thread) or follows a running engine's
// calendar clock, so a test or the runner that moves its clock moves the service's time.
class TimeService {
public:
    static constexpr const char* kPath = "/system/time";
    static constexpr const char* kHost = "127.0.0.1";

    // Binds and starts serving; bound() tells whether a port was found.
    TimeService();
    // Stops serving.
    ~TimeService();
    TimeService(const TimeService&) = delete;
    TimeService& operator=(const TimeService&) = delete;

    bool bound() const { return port_ > 0; }
    int port() const { return port_; }

    // The time answered from now on.
    void SetUnixMilliseconds(std::int64_t milliseconds);
    std::int64_t unixMilliseconds() const;
    // From the start of every frame of `game` on, the service answers that frame's time of
    // the engine's calendar clock (read on the main thread, handed over atomically). It
    // takes the clock's time at once as well.
    void Follow(engine::Engine& game);

    // Stops serving and frees the port: a request then finds nobody listening.
    void Stop();
    // Requests answered so far.
    int Requests() const { return requests_.load(); }

    // The reply body for a time.
    static std::string Body(std::int64_t unixMilliseconds);
    // The calendar clock of `game` in Unix milliseconds.
    static std::int64_t UnixMillisecondsOf(engine::Engine& game);

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    // Shared with the engine system that follows a clock, which may outlive this service.
    std::shared_ptr<std::atomic<std::int64_t>> now_;
    std::atomic<int> requests_{0};
    int port_ = 0;
};

}  // namespace sdk::timeservice
