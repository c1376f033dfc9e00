#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace QEL::Networking {

// Any use of a queue after it was closed.
class ObjectDisposedError : public std::runtime_error {
public:
    explicit ObjectDisposedError(const std::string& objectName)
        : std::runtime_error("Cannot access a disposed object: " + objectName), objectName_(objectName) {}
    const std::string& objectName() const { return objectName_; }

private:
    std::string objectName_;
};

namespace detail {
// The lock and wake-up of one queue, which a shutdown event it watches must reach.
struct QueueWaker {
    std::mutex mutex;
    std::condition_variable wake;
};
}  // namespace detail

// A manual-reset event: once set it stays set and releases every consumer blocked in a
// queue that watches it, until reset.
class ManualResetEvent {
public:
    void Set() {
        std::vector<std::shared_ptr<detail::QueueWaker>> wakers;
        {
            std::lock_guard lock(mutex_);
            set_ = true;
            for (auto it = watchers_.begin(); it != watchers_.end();) {
                if (auto w = it->lock()) {
                    wakers.push_back(std::move(w));
                    ++it;
                } else {
                    it = watchers_.erase(it);
                }
            }
        }
        // Taking each queue's lock before the notification: a consumer between testing the
        // flag and waiting cannot miss it.
        for (auto& w : wakers) {
            { std::lock_guard lock(w->mutex); }
            w->wake.notify_all();
        }
    }
    void Reset() {
        std::lock_guard lock(mutex_);
        set_ = false;
    }
    bool IsSet() const {
        std::lock_guard lock(mutex_);
        return set_;
    }
    void Watch(const std::shared_ptr<detail::QueueWaker>& waker) {
        std::lock_guard lock(mutex_);
        watchers_.push_back(waker);
    }

private:
    mutable std::mutex mutex_;
    bool set_ = false;
    std::vector<std::weak_ptr<detail::QueueWaker>> watchers_;
};

// A first-in-first-out queue between threads. Results are optional: none means no element
// (empty queue, time-out, shutdown), never an element.
template <class T>
class IBlockingQueue {
public:
    virtual ~IBlockingQueue() = default;
    virtual void Enqueue(T message) = 0;
    virtual std::optional<T> Dequeue() = 0;
    virtual std::optional<T> Dequeue(int timeoutMilliseconds) = 0;
    virtual std::optional<T> DequeueNonBlocking() = 0;
    virtual void Close() = 0;
    virtual IBlockingQueue<T>& GetForNewPeer() = 0;
    virtual void SetShutdownWaitHandle(std::shared_ptr<ManualResetEvent> shutdownHandle) = 0;
};

// Producers on any thread enqueue; a consumer takes what is there without waiting, or
// blocks until an element comes, a time-out passes or the shutdown event is set. Each
// enqueue wakes one blocked consumer (an auto-reset signal: a signal nobody waited for lets
// the next wait pass once). Closing disposes the queue: every later call, and every take
// blocked at that moment, fails with ObjectDisposedError.
template <class T>
class BlockingQueue final : public IBlockingQueue<T> {
public:
    static constexpr const char* kDisposedName = "MessageQueue.waitHandle";

    BlockingQueue() : shutdownHandle_(std::make_shared<ManualResetEvent>()) {
        shutdownHandle_->Watch(waker_);
    }
    ~BlockingQueue() override { Dispose(); }
    BlockingQueue(const BlockingQueue&) = delete;
    BlockingQueue& operator=(const BlockingQueue&) = delete;

    // An empty element (an empty action, a null pointer) would read as no element: refused.
    void Enqueue(T message) override {
        ThrowIfDisposed();
        if constexpr (std::is_constructible_v<bool, const T&>) {
            if (!static_cast<bool>(message)) throw std::invalid_argument("an empty element cannot be queued");
        }
        {
            std::lock_guard lock(waker_->mutex);
            queue_.push_back(std::move(message));
            signaled_ = true;
        }
        waker_->wake.notify_one();
    }

    std::optional<T> DequeueNonBlocking() override {
        ThrowIfDisposed();
        std::lock_guard lock(waker_->mutex);
        return TakeHead();
    }

    std::optional<T> Dequeue() override { return BlockingTake(std::nullopt); }
    std::optional<T> Dequeue(int timeoutMilliseconds) override {
        return BlockingTake(std::chrono::milliseconds(timeoutMilliseconds < 0 ? 0 : timeoutMilliseconds));
    }

    void Close() override { Dispose(); }
    void Dispose() {
        {
            std::lock_guard lock(waker_->mutex);
            signaled_ = false;
            disposed_.store(true);
        }
        waker_->wake.notify_all();
    }

    IBlockingQueue<T>& GetForNewPeer() override { return *this; }

    void SetShutdownWaitHandle(std::shared_ptr<ManualResetEvent> shutdownHandle) override {
        if (!shutdownHandle) return;
        shutdownHandle->Watch(waker_);
        std::lock_guard lock(waker_->mutex);
        shutdownHandle_ = std::move(shutdownHandle);
    }

    bool disposed() const { return disposed_.load(); }
    std::size_t Count() const {
        std::lock_guard lock(waker_->mutex);
        return queue_.size();
    }

private:
    void ThrowIfDisposed() const {
        if (disposed_.load()) throw ObjectDisposedError(kDisposedName);
    }

    std::optional<T> TakeHead() {
        if (queue_.empty()) return std::nullopt;
        std::optional<T> head(std::move(queue_.front()));
        queue_.pop_front();
        return head;
    }

    std::optional<T> BlockingTake(std::optional<std::chrono::milliseconds> timeout) {
        ThrowIfDisposed();
        std::unique_lock lock(waker_->mutex);
        while (true) {
            if (auto head = TakeHead()) return head;
            // Waits for the wake-up signal, the shutdown event or closing; each pass waits the
            // whole time-out again.
            auto released = [&] { return signaled_ || disposed_.load() || shutdownHandle_->IsSet(); };
            if (timeout) {
                if (!waker_->wake.wait_for(lock, *timeout, released)) return std::nullopt;
            } else {
                waker_->wake.wait(lock, released);
            }
            if (disposed_.load()) throw ObjectDisposedError(kDisposedName);
            if (shutdownHandle_->IsSet()) return std::nullopt;
            signaled_ = false;
        }
    }

    std::shared_ptr<detail::QueueWaker> waker_ = std::make_shared<detail::QueueWaker>();
    std::deque<T> queue_;
    std::atomic<bool> disposed_{false};
    bool signaled_ = false;
    std::shared_ptr<ManualResetEvent> shutdownHandle_;
};

}  // namespace QEL::Networking
