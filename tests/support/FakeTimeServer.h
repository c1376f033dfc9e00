#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

// A time service on 127.0.0.1 that answers every request with one body, or holds it.
class FakeTimeServer {
public:
    FakeTimeServer() {
        server_.Get("/system/time", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            ++requests_;
            arrived_.notify_all();
            if (hang_) released_.wait(lock, [this] { return !hang_; });
            res.set_content(body_, "application/json");
        });
        // One request a connection, so stopping never waits for an idle connection.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~FakeTimeServer() {
        Release();
        server_.stop();
        thread_.join();
    }
    void Answer(std::string body) {
        std::lock_guard lock(mutex_);
        body_ = std::move(body);
    }
    void Hang() {
        std::lock_guard lock(mutex_);
        hang_ = true;
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            hang_ = false;
        }
        released_.notify_all();
    }
    int port() const { return port_; }
    // Requests that have reached the handler so far.
    int requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // Blocks until `count` requests have reached the handler (false if none comes at all).
    bool WaitForRequests(int count) {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, std::chrono::seconds(30), [&] { return requests_ >= count; });
    }

private:
    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    std::condition_variable arrived_;
    std::string body_;
    bool hang_ = false;
    int requests_ = 0;
    int port_ = 0;
};

}  // namespace testing_support
