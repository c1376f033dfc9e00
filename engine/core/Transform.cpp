#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"

namespace engine {

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && !parent->alive()) {
        Debug::LogError("Can't parent '" + gameObject().name() + "' to a destroyed object");
        return;
    }
    for (Transform* p = parent; p; p = p->parent_) {
        if (p == this) {
            Debug::LogError("Can't parent '" + gameObject().name() + "' under its own descendant");
            return;
        }
    }
    Transform* old = parent_;
    if (old) std::erase(old->children_, this);
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        gameObject().SetSceneRecursive(parent->gameObject().sceneHandle_);
    }
    OnParentChanged(old, worldPositionStays);

    GameObject& o = gameObject();
    bool before = o.activeInHierarchy();
    o.RecomputeActiveInHierarchy();
    if (before != o.activeInHierarchy()) Lifecycle::HierarchyActiveChanged(o, o.activeInHierarchy());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->gameObject().name() == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(current);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& v = parent_->children_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    std::erase(v, this);
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

std::string Transform::GetPath() const {
    std::string path = gameObject().name();
    for (const Transform* t = parent_; t; t = t->parent_) path = t->gameObject().name() + "/" + path;
    return path;
}

}  // namespace engine
