/*
 * Runs an HTTP server on its own thread and answers from per-path routes that other threads may
 * change meanwhile. A request enters Answer, which counts it, holds it if the route says so, then
 * picks status and body. One mutex guards the routes, the counters and the stopping flag; one
 * condition variable wakes both held requests and WaitForRequests.
 */
#include "sdk/adhost/AdHost.h"

#include <httplib.h>

#include <chrono>

#include "engine/storage/FileIo.h"

namespace sdk::adhost {

namespace {
constexpr const char* kGarbage = "<html><body>502 Bad Gateway: the page you asked for</body></html>";
}  // namespace

AdHost::AdHost() : server_(std::make_unique<httplib::Server>()) {
    for (const char* path : {kAgeConfigPath, kAdConfigPath}) {
        server_->Get(path, [this, path = std::string(path)](const httplib::Request&, httplib::Response& res) {
            int status = 200;
            std::string body;
            Answer(path, status, body);
            res.status = status;
            res.set_content(body, "application/json");
        });
    }
    // One request a connection, so that stopping never waits on an idle connection.
    server_->set_keep_alive_max_count(1);
    port_ = server_->bind_to_any_port("127.0.0.1");
    // A failed bind leaves port 0 and no thread, which is why the destructor checks joinable.
    if (port_ <= 0) {
        port_ = 0;
        return;
    }
    // The constructor returns only once the server is running, so a request can follow at once.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::yield();
}

AdHost::~AdHost() {
    {
        std::lock_guard lock(mutex_);
        // Set before the server stops: a handler still waiting in Answer would otherwise keep the
        // join below from ending.
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

std::string AdHost::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// Drops any given text, so the fixture is served again. Requests already held stay held.
void AdHost::Serve(const std::string& path) {
    std::lock_guard lock(mutex_);
    routes_[path].mode = Mode::Serve;
    routes_[path].text.reset();
}

void AdHost::ServeText(const std::string& path, std::string text) {
    std::lock_guard lock(mutex_);
    routes_[path].mode = Mode::Serve;
    routes_[path].text = std::move(text);
}

bool AdHost::ServeFile(const std::string& path, const std::filesystem::path& file, std::string* error) {
    std::string why;
    // Read before the route is touched, so a failed read leaves the path serving what it did.
    auto text = engine::ReadFileBounded(file, kMaxFileBytes, &why);
    if (!text) {
        if (error) *error = why.empty() ? "no such file" : why;
        return false;
    }
    ServeText(path, std::move(*text));
    return true;
}

// Keeps the route's text. A held request stays held and meets the new mode after Release.
void AdHost::SetMode(const std::string& path, Mode mode) {
    {
        std::lock_guard lock(mutex_);
        routes_[path].mode = mode;
    }
    changed_.notify_all();
}

void AdHost::Release() {
    {
        std::lock_guard lock(mutex_);
        ++releases_;
        // Held paths return to Serve, so requests that come later are not held.
        for (auto& [path, route] : routes_)
            if (route.mode == Mode::Hold) route.mode = Mode::Serve;
    }
    changed_.notify_all();
}

int AdHost::Requests(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = routes_.find(path);
    return it == routes_.end() ? 0 : it->second.requests;
}

int AdHost::HeldRequests() const {
    std::lock_guard lock(mutex_);
    return held_;
}

bool AdHost::WaitForRequests(const std::string& path, int count, double maxSeconds) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(maxSeconds), [&] {
        auto it = routes_.find(path);
        return it != routes_.end() && it->second.requests >= count;
    });
}

void AdHost::Answer(const std::string& path, int& status, std::string& body) {
    std::unique_lock lock(mutex_);
    // The reference stays valid across the wait because map nodes do not move and no route is
    // erased.
    Route& route = routes_[path];
    ++route.requests;
    changed_.notify_all();
    if (route.mode == Mode::Hold) {
        // A request held at count 3 goes on at 4, even if its path was set to Hold again before it
        // woke.
        const std::uint64_t heldIn = releases_;
        ++held_;
        changed_.wait(lock, [&] { return stopping_ || releases_ != heldIn; });
        --held_;
        if (stopping_) {
            status = 503;
            return;
        }
    }
    // Read after the wait, so Fail set during a hold gives 500.
    switch (route.mode) {
        case Mode::Serve:
        case Mode::Hold:
            body = route.text ? *route.text : Fixture(path);
            // Text that is empty counts as missing here; Mode::Empty is the way to a 200 without a
            // body.
            if (body.empty()) status = 404;
            break;
        case Mode::Fail:
            status = 500;
            break;
        case Mode::Empty:
            break;
        case Mode::Garbage:
            body = kGarbage;
            break;
    }
}

}  // namespace sdk::adhost
