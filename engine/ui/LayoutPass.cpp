/*
 * Runs the UI's layout in two stages: the size fitters and layout groups first, then a queue of
 * rectangles whose poses need rewriting. The order matters, because rectangles queued while the
 * components run are then synced in the same pass. A rectangle's own queued_ flag mirrors its
 * place in the queue and keeps it from being entered twice. When a drained rectangle turns out to
 * have a new rect(), its children join the queue, so a change spreads down the tree as far as it
 * has effect.
 */
#include "engine/ui/LayoutPass.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// A rectangle that is a canvas at the root of the UI stands on the screen itself.
const Canvas* RootCanvasOn(const RectTransform& r) {
    const Canvas* c = r.gameObject().GetComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}

bool IsLayoutComponent(const Component& c) {
    return dynamic_cast<const ContentSizeFitter*>(&c) || dynamic_cast<const LayoutGroup*>(&c);
}

}  // namespace

void LayoutPass::Queue(RectTransform& rect) {
    if (rect.queued_) return;
    rect.queued_ = true;
    queue_.emplace_back(&rect);
}

void LayoutPass::QueueTree(Transform& top) {
    if (auto* r = dynamic_cast<RectTransform*>(&top)) Queue(*r);
    for (Transform* child : top.children()) QueueTree(*child);
}

void LayoutPass::Track(Component& layoutComponent) { layoutComponents_.emplace_back(&layoutComponent); }

void LayoutPass::Run(Engine& engine) {
    if (everything_) TakeEverything(engine);
    RunLayoutComponents();
    QueueResizedScreens();
    Drain();
}

void LayoutPass::TakeEverything(Engine& engine) {
    everything_ = false;
    // Components tracked before the first pass are found again by the walk below; without this
    // they would be listed, and run, twice.
    layoutComponents_.clear();
    for (GameObject* o : engine.ObjectsInSceneOrder()) {
        if (auto* r = dynamic_cast<RectTransform*>(&o->transform())) Queue(*r);
        for (const auto& c : o->components())
            if (c->alive() && IsLayoutComponent(*c)) Track(*c);
    }
}

void LayoutPass::RunLayoutComponents() {
    struct Item {
        int depth;
        Component* c;
    };
    std::vector<Item> fitters, groups;
    // Handles of destroyed components go first, since the loop below uses Get() without a null
    // check.
    std::erase_if(layoutComponents_, [](const Handle<Component>& h) { return !h; });
    for (const Handle<Component>& h : layoutComponents_) {
        Component* c = h.Get();
        if (!c->isActiveAndEnabled() || !c->gameObject().activeInHierarchy()) continue;
        int depth = 0;
        // Counts ancestors: a top object has depth 0, a grandchild of it 2.
        for (Transform* t = c->transform().parent(); t; t = t->parent()) ++depth;
        if (dynamic_cast<ContentSizeFitter*>(c))
            fitters.push_back({depth, c});
        else
            groups.push_back({depth, c});
    }
    // Sizes from the leaves up, then positions from the root down. Layout components at
    // one depth sit in separate subtrees, so their order among themselves does not matter.
    std::stable_sort(fitters.begin(), fitters.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Item& a, const Item& b) { return a.depth < b.depth; });
    for (const Item& f : fitters) static_cast<ContentSizeFitter*>(f.c)->Fit();
    for (const Item& g : groups) static_cast<LayoutGroup*>(g.c)->Arrange();
}

void LayoutPass::QueueResizedScreens() {
    const int width = engine::Screen::width(), height = engine::Screen::height();
    // Must come before the loop, which uses the rectangle and its canvas unchecked.
    std::erase_if(screens_, [](const ScreenBound& s) { return !s.rect || !RootCanvasOn(*s.rect); });
    for (const ScreenBound& s : screens_) {
        const Canvas* canvas = RootCanvasOn(*s.rect);
        // The stored size stays as it is here; NoteScreen updates it when the rectangle is
        // drained.
        if (s.width != width || s.height != height || s.scale != canvas->scaleFactor()) Queue(*s.rect);
    }
}

void LayoutPass::Drain() {
    // The queue grows while it drains: children follow a parent whose rectangle changed.
    for (std::size_t i = 0; i < queue_.size(); ++i) {
        // Read by index, as Queue below may reallocate the vector.
        RectTransform* r = queue_[i].Get();
        if (!r) continue;
        // Cleared before the sync, so that a later change during this drain can queue the
        // rectangle again.
        r->queued_ = false;
        r->SyncPose();
        ++rectsSynced_;
        if (RootCanvasOn(*r)) NoteScreen(*r);
        const Rect now = r->rect();
        // Moving a 200x50 rectangle leaves rect() as it was, and children placed relative to it
        // need nothing; widening it to 300 goes on to queue them.
        if (now == r->laidOutRect_) continue;
        r->laidOutRect_ = now;
        for (Transform* child : r->children())
            if (auto* c = dynamic_cast<RectTransform*>(child)) Queue(*c);
    }
    queue_.clear();
}

void LayoutPass::NoteScreen(RectTransform& rootCanvas) {
    ScreenBound now{&rootCanvas, engine::Screen::width(), engine::Screen::height(),
                    RootCanvasOn(rootCanvas)->scaleFactor()};
    for (ScreenBound& s : screens_) {
        if (s.rect.Get() == &rootCanvas) {
            // Replaced in place, so each root canvas keeps one entry.
            s = now;
            return;
        }
    }
    screens_.push_back(now);
}

}  // namespace engine
