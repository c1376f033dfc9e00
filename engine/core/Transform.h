#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// Where an object sits in the hierarchy. Every object has exactly one.
class Transform : public Component {
public:
    Transform* parent() const { return parent_; }
    // Moves this object under `parent` (or to the root with null). Refuses cycles.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Finds a descendant by a slash-separated path of names ("Panel/Button").
    Transform* Find(std::string_view path) const;
    Transform& root();
    bool IsChildOf(const Transform& other) const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // The object's path from its root, e.g. "Canvas/Panel/Button".
    std::string GetPath() const;

protected:
    // Called after the parent changed, for pose bookkeeping in derived parts.
    virtual void OnParentChanged(Transform* /*oldParent*/, bool /*worldPositionStays*/) {}

private:
    friend class GameObject;
    friend class Engine;
    friend class Lifecycle;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
