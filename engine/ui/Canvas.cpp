/*
 * Works out how a canvas maps to the screen and what canvas groups do to the objects below them.
 * Roots, scale and group effects are derived on request, mostly by walking the parent chain, so
 * reparenting or a resize shows in the next call. The root canvas supplies the scale that size()
 * divides by.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Camera* Canvas::worldCamera() const { return worldCamera_.Get(); }
void Canvas::SetWorldCamera(Camera* camera) { worldCamera_ = camera; }

// A scaler counts only on a root canvas; a nested canvas returns its own stored factor, which is
// why size() asks the root.
float Canvas::scaleFactor() const {
    if (CanvasScaler* s = gameObject().GetComponent<CanvasScaler>(); s && s->isActiveAndEnabled() && isRootCanvas())
        return s->Compute(Screen::width(), Screen::height());
    return scaleFactor_;
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return const_cast<Canvas*>(root);
}

// Picks the nearest canvas, starting with this one, that overrides sorting or is a root.
const Canvas& Canvas::sortingCanvas() const {
    for (Transform* t = &transform(); t; t = t->parent()) {
        Canvas* c = t->gameObject().GetComponent<Canvas>();
        if (c && (c->overrideSorting() || c->isRootCanvas())) return *c;
    }
    return *this;
}

Vector2 Canvas::size() const {
    const Canvas* root = rootCanvas();
    float scale = root->scaleFactor();
    return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / scale;
}

Rect Canvas::pixelRect() const {
    return Rect(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

// The UI's frame work (layout, pointer events) starts with the first canvas.
void Canvas::OnEnable() {
    (void)Engine::Current().GetSystem<UiSystem>();
    if (auto* r = dynamic_cast<RectTransform*>(&transform())) r->SyncPose();
}

void Canvas::ForceUpdateCanvases() { Engine::Current().GetSystem<UiSystem>().RunLayout(); }

float CanvasScaler::Compute(int screenWidth, int screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenWidth <= 0 || screenHeight <= 0)
        return 1.0f;
    // Blends the two ratios in log space, so that halfway is the geometric mean.
    float logWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
    float logHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
    // With a reference of 800x600 and a 1600x600 screen the logs are 1 and 0; a match of 0.5
    // blends them to 0.5, a scale of about 1.41.
    float blended = Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight);
    return std::pow(2.0f, blended);
}

void CanvasGroup::SetAlpha(float a) { alpha_ = Mathf::Clamp01(a); }

// Climbs from the object upwards, multiplying alphas (0.5 under 0.5 gives 0.25); one group with a
// flag off turns it off for the result. A disabled group is skipped, along with its
// ignoreParentGroups.
CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object) {
    Effect e;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            e.alpha *= g->alpha();
            e.interactable = e.interactable && g->interactable();
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts();
            // Only noted here, so that the other groups on the same object still count before the
            // climb ends.
            if (g->ignoreParentGroups()) stop = true;
        }
        if (stop) break;
    }
    return e;
}

}  // namespace engine
