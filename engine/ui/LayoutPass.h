#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class Engine;
class RectTransform;
class Transform;

// The UI's layout, once a frame after the LateUpdates and whenever the canvases are forced
// to update. The layout components (fitters, then groups) run every pass, since what they
// read (texts, layout elements, their own settings) changes without telling anyone. A
// rectangle's pose, though, depends only on its own fields, its written pose, the
// rectangles above it, which of them are canvases, and the screen: so only the rectangles
// queued since the last pass are re-synced, and a re-synced rectangle whose rectangle
// changed queues its children in turn.
//
// Rectangles queue themselves when a field changes their rectangle, when their pose is
// written from outside and when they move to another parent (with everything below);
// adding or removing a canvas queues everything below it; a root canvas whose screen size
// or scale factor changed is queued by the pass itself. The first pass takes every
// rectangle, as the UI starts after objects may have been built.
class LayoutPass {
public:
    void Queue(RectTransform& rect);
    // Queues every rectangle at or below `top`.
    void QueueTree(Transform& top);
    // A content size fitter or layout group to run in every pass (while active and enabled).
    void Track(Component& layoutComponent);

    void Run(Engine& engine);

    // How many times the passes re-synced a rectangle since the UI started; a pass over a
    // UI that nothing changed adds none.
    std::uint64_t rectsSynced() const { return rectsSynced_; }

private:
    void TakeEverything(Engine& engine);
    void RunLayoutComponents();
    void QueueResizedScreens();
    void Drain();
    void NoteScreen(RectTransform& rootCanvas);

    // A root canvas and the screen it was last laid out on.
    struct ScreenBound {
        Handle<RectTransform> rect;
        int width = 0;
        int height = 0;
        float scale = 0.0f;
    };

    bool everything_ = true;
    std::vector<Handle<RectTransform>> queue_;
    std::vector<Handle<Component>> layoutComponents_;
    std::vector<ScreenBound> screens_;
    std::uint64_t rectsSynced_ = 0;
};

}  // namespace engine
