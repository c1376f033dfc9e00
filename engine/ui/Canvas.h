#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// Draws the UI below it. Overlay canvases are drawn above camera ones, then by sorting
// order (higher on top), then in hierarchy order.
class Canvas : public Behaviour {
public:
    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
    Camera* worldCamera() const;
    void SetWorldCamera(Camera* camera);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // A nested canvas sorts by its own order only when this is set.
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d) { planeDistance_ = d; }
    // Canvas units per screen pixel; a CanvasScaler on the object sets it.
    float scaleFactor() const;
    void SetScaleFactor(float s) { scaleFactor_ = s > 0.0f ? s : 1.0f; }

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The canvas whose sorting order applies to this one's graphics.
    const Canvas& sortingCanvas() const;
    // The root canvas's size in canvas units.
    Vector2 size() const;
    Rect pixelRect() const;

    // Runs the layout of every canvas now.
    static void ForceUpdateCanvases();

    void OnEnable() override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Handle<Camera> worldCamera_;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float planeDistance_ = 100.0f;
    float scaleFactor_ = 1.0f;
};

// Scales a canvas with the screen, matching a reference resolution by width, height or between.
class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{800.0f, 600.0f};
    // 0 matches the width, 1 the height.
    float matchWidthOrHeight = 0.0f;

    float Compute(int screenWidth, int screenHeight) const;
};

// Fades, disables or makes click-through everything below it.
class CanvasGroup : public Behaviour {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    // Groups above this one have no say below it.
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    // The product of the enabled groups' alphas from `object` up, and whether they let
    // the pointer through and allow interaction.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const GameObject& object);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

// Lets the pointer reach the graphics of the canvas it sits on.
class GraphicRaycaster : public Behaviour {
public:
    bool ignoreReversedGraphics() const { return ignoreReversed_; }
    void SetIgnoreReversedGraphics(bool v) { ignoreReversed_ = v; }

private:
    bool ignoreReversed_ = true;
};

}  // namespace engine
