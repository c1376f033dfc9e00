#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// Unsubscribes when it goes away. Keep it as long as the handler should run.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> unsubscribe) : unsubscribe_(std::move(unsubscribe)) {}
    Subscription(Subscription&& other) noexcept : unsubscribe_(std::exchange(other.unsubscribe_, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            unsubscribe_ = std::exchange(other.unsubscribe_, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto u = std::exchange(unsubscribe_, {})) u();
    }
    bool active() const { return static_cast<bool>(unsubscribe_); }

private:
    std::function<void()> unsubscribe_;
};

// Many subscriptions held together, cleared as one (typically in OnDestroy).
class SubscriptionBag {
public:
    void Add(Subscription s) { items_.push_back(std::move(s)); }
    SubscriptionBag& operator+=(Subscription s) {
        Add(std::move(s));
        return *this;
    }
    void Clear() { items_.clear(); }
    std::size_t size() const { return items_.size(); }

private:
    std::vector<Subscription> items_;
};

namespace detail {

struct NoLock {
    void lock() {}
    void unlock() {}
};

// Whether a handler may still run, for an event of the main thread: removing it only marks it.
class PlainGate {
public:
    bool Enter() { return !closed_; }
    void Leave() {}
    void Close() { closed_ = true; }

private:
    bool closed_ = false;
};

// The same for an event raised from any thread. Closing waits for the calls in progress on
// other threads, so once it returns the handler never runs again. A call in progress on the
// closing thread itself (a handler removing itself, or a handler further up that thread's
// stack) is not waited for: it could never end.
class WaitingGate {
public:
    bool Enter();
    void Leave();
    void Close();

private:
    std::mutex mutex_;
    std::condition_variable left_;
    std::vector<std::thread::id> callers_;
    bool closed_ = false;
};

template <class Mutex, class... Args>
class EventBase {
public:
    using Handler = std::function<void(Args...)>;
    using Gate = std::conditional_t<std::is_same_v<Mutex, NoLock>, PlainGate, WaitingGate>;

    EventBase() : impl_(std::make_shared<Impl>()) {}
    // Copies of an event share nothing: a copied hub starts empty.
    EventBase(const EventBase&) : impl_(std::make_shared<Impl>()) {}
    EventBase& operator=(const EventBase&) {
        Clear();
        return *this;
    }

    // Handlers run in subscription order.
    [[nodiscard]] Subscription Subscribe(Handler handler) { return Add(std::move(handler), nullptr); }
    // Bound to an owner: skipped and dropped once the owner is destroyed, even without the
    // subscription being reset.
    [[nodiscard]] Subscription Subscribe(const Object& owner, Handler handler) {
        return Add(std::move(handler), owner.controlBlock());
    }

    // Calls the handlers subscribed when the raise began; one removed during the raise
    // is not called. Raising with no handlers does nothing.
    void Raise(Args... args) const {
        std::vector<std::shared_ptr<Entry>> snapshot;
        {
            std::lock_guard lock(impl_->mutex);
            if (impl_->entries.empty()) return;
            snapshot = impl_->entries;
        }
        for (const auto& e : snapshot) {
            if (e->owned && !(e->owner && e->owner->alive)) continue;
            if (!e->gate.Enter()) continue;
            struct Leave {
                Gate& gate;
                ~Leave() { gate.Leave(); }
            } leave{e->gate};
            e->handler(args...);
        }
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    bool HasSubscribers() const {
        std::lock_guard lock(impl_->mutex);
        Prune();
        return !impl_->entries.empty();
    }
    std::size_t SubscriberCount() const {
        std::lock_guard lock(impl_->mutex);
        Prune();
        return impl_->entries.size();
    }
    // Drops every handler (outstanding subscriptions become no-ops). On a SyncEvent it returns
    // once no handler runs any more on another thread.
    void Clear() {
        std::vector<std::shared_ptr<Entry>> dropped;
        {
            std::lock_guard lock(impl_->mutex);
            dropped.swap(impl_->entries);
        }
        for (auto& e : dropped) e->gate.Close();
    }

private:
    struct Entry {
        Entry(std::uint64_t id, Handler handler, std::shared_ptr<ObjectControlBlock> owner)
            : id(id), handler(std::move(handler)), owner(std::move(owner)), owned(this->owner != nullptr) {}
        std::uint64_t id;
        Handler handler;
        std::shared_ptr<ObjectControlBlock> owner;
        bool owned;
        Gate gate;
    };
    struct Impl {
        mutable Mutex mutex;
        std::vector<std::shared_ptr<Entry>> entries;
        std::uint64_t nextId = 1;
    };

    Subscription Add(Handler handler, std::shared_ptr<ObjectControlBlock> owner) {
        std::uint64_t id;
        {
            std::lock_guard lock(impl_->mutex);
            Prune();
            id = impl_->nextId++;
            impl_->entries.push_back(std::make_shared<Entry>(id, std::move(handler), std::move(owner)));
        }
        std::weak_ptr<Impl> weak = impl_;
        return Subscription([weak, id] {
            auto impl = weak.lock();
            if (!impl) return;
            std::shared_ptr<Entry> removed;
            {
                std::lock_guard lock(impl->mutex);
                auto& v = impl->entries;
                for (auto it = v.begin(); it != v.end(); ++it) {
                    if ((*it)->id == id) {
                        removed = std::move(*it);
                        v.erase(it);
                        break;
                    }
                }
            }
            // Outside the event's lock: a handler being waited for may subscribe or raise.
            if (removed) removed->gate.Close();
        });
    }
    void Prune() const {
        auto& v = impl_->entries;
        std::erase_if(v, [](const std::shared_ptr<Entry>& e) { return e->owned && !(e->owner && e->owner->alive); });
    }

    std::shared_ptr<Impl> impl_;
};

}  // namespace detail

// A multicast event for the main thread.
template <class... Args>
class Event : public detail::EventBase<detail::NoLock, Args...> {};

// The same, with subscribe, unsubscribe and raise safe from any thread. A handler never runs
// once its unsubscribe (Subscription::Reset or its destruction, or Clear) has returned: the
// unsubscribe waits for the handler's calls in progress on other threads. So never
// unsubscribe while holding a lock that the handler takes.
template <class... Args>
class SyncEvent : public detail::EventBase<std::mutex, Args...> {};

}  // namespace engine
