/*
 * Switches the camera on at once but off through a delayed coroutine, whose handle tells SetState
 * whether a switch-off is pending.
 */
#include "game/menus/framework/RenderTextureCamera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace {
constexpr float kDisableDelay = 1.0f;
}

void RenderTextureCamera::SetState(bool value) {
    if (value) {
        DisableDelayedCoroutine.Stop();
        DisableDelayedCoroutine = {};
        if (engine::Camera* c = camera.Get()) c->SetEnabled(true);
        return;
    }
    // A repeated "off" keeps the first countdown: calls at 0 s and 0.6 s still switch the camera
    // off at 1 s.
    if (DisableDelayedCoroutine.IsRunning()) return;
    // An inactive holder runs no routine: nothing of it is drawn, so the camera goes off now.
    if (!gameObject().activeInHierarchy()) {
        if (engine::Camera* c = camera.Get()) c->SetEnabled(false);
        return;
    }
    DisableDelayedCoroutine = StartCoroutine(DisableDelayed());
}

engine::Routine RenderTextureCamera::DisableDelayed() {
    co_await engine::WaitForSeconds{kDisableDelay};
    if (engine::Camera* c = camera.Get()) c->SetEnabled(false);
    DisableDelayedCoroutine = {};
}
