#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// The listeners of a widget event, as a designer wires them and as code adds them.
//
// Persistent listeners stand for the ones set up with the scene (they have a name for
// tests and logs, can be switched off one by one, and survive RemoveAllListeners);
// runtime listeners are the ones code adds. Invoke calls the persistent ones first, then
// the runtime ones, each in the order added, over the list as it was when the call began:
// a listener added during an invoke runs from the next invoke on.
template <class... Args>
class ListenerList {
public:
    using Handler = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    ListenerList() = default;
    // Copies share nothing: a copied widget starts with no runtime listeners.
    ListenerList(const ListenerList& other) : persistent_(other.persistent_) {}
    ListenerList& operator=(const ListenerList& other) {
        persistent_ = other.persistent_;
        runtime_.clear();
        return *this;
    }

    ListenerId AddListener(Handler handler) { return Add(runtime_, std::move(handler), {}, nullptr); }
    // Skipped once `owner` has been destroyed.
    ListenerId AddListener(const Object& owner, Handler handler) {
        return Add(runtime_, std::move(handler), {}, owner.controlBlock());
    }
    void RemoveListener(ListenerId id) {
        for (auto* list : {&runtime_, &persistent_})
            std::erase_if(*list, [&](const std::shared_ptr<Entry>& e) {
                if (e->id != id) return false;
                e->removed = true;
                return true;
            });
    }
    // Removes the runtime listeners; the persistent ones stay.
    void RemoveAllListeners() {
        for (auto& e : runtime_) e->removed = true;
        runtime_.clear();
    }

    ListenerId AddPersistentListener(std::string methodName, Handler handler) {
        return Add(persistent_, std::move(handler), std::move(methodName), nullptr);
    }
    ListenerId AddPersistentListener(const Object& owner, std::string methodName, Handler handler) {
        return Add(persistent_, std::move(handler), std::move(methodName), owner.controlBlock());
    }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
    std::string GetPersistentMethodName(int index) const {
        return index >= 0 && index < GetPersistentEventCount() ? persistent_[index]->name : std::string();
    }
    void SetPersistentListenerState(int index, bool on) {
        if (index >= 0 && index < GetPersistentEventCount()) persistent_[index]->on = on;
    }

    int runtimeListenerCount() const { return static_cast<int>(runtime_.size()); }
    int invokeCount() const { return invokeCount_; }

    void Invoke(Args... args) {
        ++invokeCount_;
        std::vector<std::shared_ptr<Entry>> snapshot = persistent_;
        snapshot.insert(snapshot.end(), runtime_.begin(), runtime_.end());
        for (const auto& e : snapshot) {
            if (e->removed || !e->on) continue;
            if (e->owned && !(e->owner && e->owner->alive)) continue;
            e->handler(args...);
        }
    }

private:
    struct Entry {
        ListenerId id;
        Handler handler;
        std::string name;
        std::shared_ptr<ObjectControlBlock> owner;
        bool owned;
        bool on = true;
        bool removed = false;
    };
    ListenerId Add(std::vector<std::shared_ptr<Entry>>& list, Handler handler, std::string name,
                   std::shared_ptr<ObjectControlBlock> owner) {
        ListenerId id = nextId_++;
        bool owned = owner != nullptr;
        list.push_back(std::make_shared<Entry>(Entry{id, std::move(handler), std::move(name), std::move(owner), owned}));
        return id;
    }
    std::vector<std::shared_ptr<Entry>> persistent_;
    std::vector<std::shared_ptr<Entry>> runtime_;
    ListenerId nextId_ = 1;
    int invokeCount_ = 0;
};

// A result that says why not: UI actions that a player could not have done return one.
struct UiResult {
    bool ok = false;
    std::string reason;
    static UiResult Ok() { return {true, {}}; }
    static UiResult Fail(std::string why) { return {false, std::move(why)}; }
    // "'<path>'<what>", e.g. FailAt("Canvas/Button", " is disabled"). Built by appending:
    // g++ 12 warns falsely (-Wrestrict) on a literal + a temporary string.
    static UiResult FailAt(std::string_view path, std::string_view what) {
        std::string why;
        why.reserve(path.size() + what.size() + 2);
        why.append("'").append(path).append("'").append(what);
        return Fail(std::move(why));
    }
    explicit operator bool() const { return ok; }
};

}  // namespace engine
