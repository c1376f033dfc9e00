#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace sdk::adhost {

// What the host does with the requests of one path.
enum class Mode {
    // The shipped fixture (or the text given with ServeText).
    Serve,
    // Keeps each request waiting until Release, or until the host stops.
    Hold,
    // HTTP 500.
    Fail,
    // 200 with an empty body.
    Empty,
    // 200 with a body that is no configuration at all.
    Garbage,
};

// The ad library's configuration host on this machine: a loopback HTTP server on a free
// port of 127.0.0.1, serving "/age_config.json" (and "/ad_config.json") from its fixtures,
// each path steerable. The runner starts one and points the configuration addresses at it;
// tests hold and release it.
class AdHost {
public:
    static constexpr const char* kAgeConfigPath = "/age_config.json";
    static constexpr const char* kAdConfigPath = "/ad_config.json";
    // The shipped ad rules with the second ad network as the mediation switch.
    static constexpr const char* kSecondNetworkAdConfigPath = "/ad_config_second.json";
    // Longest file ServeFile takes.
    static constexpr std::size_t kMaxFileBytes = 256 * 1024;

    // Binds and starts serving; bound() tells whether a port was found.
    AdHost();
    // Releases what it holds and stops.
    ~AdHost();
    AdHost(const AdHost&) = delete;
    AdHost& operator=(const AdHost&) = delete;

    bool bound() const { return port_ > 0; }
    int port() const { return port_; }
    // "http://127.0.0.1:<port><path>".
    std::string Url(const std::string& path) const;

    void Serve(const std::string& path);
    void ServeText(const std::string& path, std::string text);
    // The file's text, read now; false (with `error`) when it cannot be read, is not a
    // regular file or is longer than kMaxFileBytes.
    bool ServeFile(const std::string& path, const std::filesystem::path& file, std::string* error);
    void SetMode(const std::string& path, Mode mode);
    // Lets every held request go on with what its path serves by then.
    void Release();

    // Requests that reached a path so far.
    int Requests(const std::string& path) const;
    // Requests held at this moment, over every path.
    int HeldRequests() const;
    // Blocks until `count` requests have reached `path`, at most `maxSeconds`.
    bool WaitForRequests(const std::string& path, int count, double maxSeconds) const;

    // The fixture of a path, empty when it has none.
    static std::string Fixture(const std::string& path);

private:
    struct Route {
        Mode mode = Mode::Serve;
        std::optional<std::string> text;
        int requests = 0;
    };
    void Answer(const std::string& path, int& status, std::string& body);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::string, Route> routes_;
    // Raised by Release: a held request goes on once the generation it waited in has passed.
    std::uint64_t releases_ = 0;
    bool stopping_ = false;
    int held_ = 0;
    int port_ = 0;
};

}  // namespace sdk::adhost
