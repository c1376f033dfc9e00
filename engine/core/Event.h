#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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

template <class Mutex, class... Args>
class EventBase {
public:
    using Handler = std::function<void(Args...)>;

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
            if (e->removed) continue;
            if (e->owned && !(e->owner && e->owner->alive)) continue;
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
    // Drops every handler (outstanding subscriptions become no-ops).
    void Clear() {
        std::lock_guard lock(impl_->mutex);
        for (auto& e : impl_->entries) e->removed = true;
        impl_->entries.clear();
    }

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
        std::shared_ptr<ObjectControlBlock> owner;
        bool owned;
        bool removed = false;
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
            bool owned = owner != nullptr;
            impl_->entries.push_back(std::make_shared<Entry>(Entry{id, std::move(handler), std::move(owner), owned}));
        }
        std::weak_ptr<Impl> weak = impl_;
        return Subscription([weak, id] {
            if (auto impl = weak.lock()) {
                std::lock_guard lock(impl->mutex);
                auto& v = impl->entries;
                for (auto it = v.begin(); it != v.end(); ++it) {
                    if ((*it)->id == id) {
                        (*it)->removed = true;
                        v.erase(it);
                        break;
                    }
                }
            }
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

// The same, with subscribe, unsubscribe and raise safe from any thread.
template <class... Args>
class SyncEvent : public detail::EventBase<std::mutex, Args...> {};

}  // namespace engine
