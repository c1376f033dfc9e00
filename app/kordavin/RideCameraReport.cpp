/*
 * Polls the camera controller each frame until it has started, then reports that once.
 */
#include "app/kordavin/RideCameraReport.h"

#include "game/ride/camera/CameraController.h"

void RideCameraReport::Update() {
    if (told_) return;
    const CameraController* camera = CameraController::instance.Get();
    if (!camera || !camera->started()) return;
    told_ = true;
    if (say) say("camera on");
}
