#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/ListenerList.h"

namespace engine {
class AnimationClip;
class Animator;
class CanvasGroup;
class GameObject;
class GraphicRaycaster;
class ScrollRect;
}  // namespace engine

class RenderTextureCamera;

// The base of every screen and popup: a component on a UI canvas. Shown means `isActive`,
// the canvas group's alpha at 1 and the raycaster on; the object itself stays active.
// Showing and hiding play the visibility animators' "Show" (bool) and "ShowInstant"
// (trigger), switch the preview cameras and the scroll views, and raise the two editor
// events. Every wait counts real time, so menus run while a modal popup holds the time
// scale at 0.
//
// The menu stack lives in MenuController; a live controller should exist before the
// first menu shows (without one a menu still shows, and the stack logs an error).
class MenuBase : public engine::Behaviour {
public:
    // ---- set in the scene recipe (the references are looked up when missing)
    engine::Handle<engine::GraphicRaycaster> graphicRaycaster;
    engine::Handle<engine::CanvasGroup> canvasGroup;
    engine::Handle<engine::GameObject> panel;
    // The busy indicator: dropping it from the stack does not replay the entrance below.
    bool loadingWheel = false;
    bool visibleOnStart = false;
    // The back key does not close the menu while it is the top.
    bool blockClose = false;
    // Showing the menu locks the back key for everyone; hiding it unlocks it.
    bool lockBackButton = false;
    // Shown through MenuController::ShowMenu: the menu below plays its hide animation first.
    bool isFullScreenMenu = false;
    bool useHideAnimations = false;
    bool useShowAnimations = false;
    // Becoming the top again jumps the show animation to its end.
    bool showInstantOnBack = false;
    // childAnimators is collected one frame after start.
    bool refreshAnimatorsAtRuntime = false;
    // Its length is the hide wait; without it, hideAnimationTime (a NaN or negative time reads 0).
    std::shared_ptr<engine::AnimationClip> hideAnim;
    float hideAnimationTime = 0.0f;
    std::vector<engine::Handle<engine::Animator>> visibilityAnimators;
    std::vector<engine::Handle<engine::ScrollRect>> scrollRects;
    std::vector<engine::Handle<RenderTextureCamera>> renderTextures;
    std::vector<engine::Handle<engine::Animator>> childAnimators;
    // Raised when the menu hides with invokeAction (again on every such hide).
    engine::ListenerList<> actionOnClose;
    // Raised each time the menu is shown.
    engine::ListenerList<> actionOnShow;

    // ---- the four operations subclasses override, in this order; each calls the base.
    // Creation: looks up the raycaster and the canvas group, then shows the menu when
    // visibleOnStart, else hides it without its close event.
    void Awake() override;
    // Start: collects the child animators a frame later when refreshAnimatorsAtRuntime.
    void Start() override;
    virtual void Show();
    // After the hide animation when the menu has one; invokeAction raises actionOnClose.
    virtual void Hide(bool invokeAction);

    void Hide() { Hide(true); }
    // Shows at once and pushes the menu on the stack.
    void ShowMenu();
    // Hides at once; neither tests isActive nor touches the stack.
    void HideMenu(bool invokeAction);
    // Plays the hide animation, then runs the action (at once without a hide animation),
    // then disables the child animators.
    void PlayHideAnimation(std::function<void()> actionOnHidden);
    void TriggerShowAnimations(bool showInstant);
    void SetAnimatorsState(bool state);
    void SetRenderTextureState(bool value);
    void ShowOnBackButton();
    void SetBlockClose() { blockClose = true; }

    bool isActive() const { return isActive_; }
    // The real-time wait of the hide animation.
    float HideWait() const;

private:
    friend class MenuController;
    // The hide animation with its routine on `host`: a full-screen switch runs it on the
    // controller, so that the switch completes even when this menu goes during the wait.
    void PlayHideAnimationOn(engine::Behaviour& host, std::function<void()> actionOnHidden);
    bool HasHideAnimation() const { return useHideAnimations && !visibilityAnimators.empty(); }
    static engine::Routine HideAnimationRoutine(engine::Handle<MenuBase> menu, float wait,
                                                std::function<void()> actionOnHidden);
    engine::Routine CollectAnimators();
    void SetVisible(bool shown);
    engine::CanvasGroup* Group();
    engine::GraphicRaycaster* Raycaster();
    // The field, looked up on the menu's object when missing; a missing one is logged once.
    template <class T>
    T* LookUp(engine::Handle<T>& field, bool& missingLogged, const char* what);

    bool isActive_ = false;
    bool missingGroupLogged_ = false;
    bool missingRaycasterLogged_ = false;
};
