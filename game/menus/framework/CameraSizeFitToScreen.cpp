/*
 * Follows a changing screen height by resizing the camera every frame: 1080 pixels give a size of
 * 540.
 */
#include "game/menus/framework/CameraSizeFitToScreen.h"

#include "engine/core/Application.h"

void CameraSizeFitToScreen::Update() {
    if (auto* camera = cam.Get())
        camera->SetOrthographicSize(static_cast<float>(engine::Screen::height()) / 2.0f);
}
