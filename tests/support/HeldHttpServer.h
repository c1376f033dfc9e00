#pragma once

// A web host on 127.0.0.1 for tests: every request on its route gets one body (or a status),
// and each answer can be held until the test releases it.
#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

class HeldHttpServer {
public:
    // `route` is a pattern of the paths served; `contentType` that of every answer.
    HeldHttpServer(const std::string& route, std::string contentType, std::string body = {})
        : contentType_(std::move(contentType)), body_(std::move(body)) {
        server_.Get(route, [this](const httplib::Request& req, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            std::string query;
            for (const auto& [key, value] : req.params) query += (query.empty() ? "?" : "&") + key + "=" + value;
            paths_.push_back(req.path + query);
            released_.wait(lock, [this] { return !held_; });
            res.status = status_;
            res.set_content(body_, contentType_);
        });
        // One request a connection: each request is seen on its own.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~HeldHttpServer() {
        Release();
        server_.stop();
        thread_.join();
    }
    HeldHttpServer(const HeldHttpServer&) = delete;
    HeldHttpServer& operator=(const HeldHttpServer&) = delete;

    void Answer(std::string body, int status = 200) {
        std::lock_guard lock(mutex_);
        body_ = std::move(body);
        status_ = status;
    }
    void Hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        released_.notify_all();
    }
    // The requests seen so far, as path and query.
    std::vector<std::string> paths() {
        std::lock_guard lock(mutex_);
        return paths_;
    }
    int requests() {
        std::lock_guard lock(mutex_);
        return static_cast<int>(paths_.size());
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    std::string contentType_;
    std::vector<std::string> paths_;
    std::string body_;
    int status_ = 200;
    bool held_ = false;
    int port_ = 0;
};

}  // namespace testing_support
