#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

// Shared by an object and every handle to it; the object clears `alive` when it is
// destroyed, so handles read as null from then on while the memory is released later.
struct ObjectControlBlock {
    Object* object = nullptr;
    bool alive = true;
};

using InstanceId = std::int64_t;

// The identity shared by scene objects and their components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    InstanceId GetInstanceID() const { return id_; }
    const std::string& name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    // False once the object has been destroyed: "a destroyed instance counts as absent".
    bool alive() const { return control_->alive; }

    const std::shared_ptr<ObjectControlBlock>& controlBlock() const { return control_; }

protected:
    friend class Lifecycle;
    friend class Engine;
    void MarkDestroyed() { control_->alive = false; }

private:
    std::shared_ptr<ObjectControlBlock> control_;
    InstanceId id_;
    std::string name_;
};

// Reads an object pointer that may have been destroyed: null means destroyed (or never set).
inline bool IsAlive(const Object* o) { return o != nullptr && o->alive(); }

// A weak reference to a scene object or component. It reads as null once its
// object has been destroyed; it never keeps the object alive.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : ptr_(object), control_(object ? object->controlBlock() : nullptr) {}
    template <class U>
    Handle(const Handle<U>& other) : ptr_(other.Raw()), control_(other.control()) {}

    T* Get() const { return control_ && control_->alive ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        ptr_ = nullptr;
        control_.reset();
    }

    // Identity comparison, the way engine objects compare: two handles to one object are equal,
    // and a destroyed object equals null.
    template <class U>
    bool operator==(const Handle<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

    // The pointer even if destroyed; only for identity bookkeeping, never dereference.
    T* Raw() const { return ptr_; }
    const std::shared_ptr<ObjectControlBlock>& control() const { return control_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<ObjectControlBlock> control_;
};

}  // namespace engine
