#include "content/scenes/RaceCameraRig.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/ride/camera/CameraController.h"

namespace content {

namespace {
// The virtual camera's lens before the tuning takes over.
constexpr float kStartFieldOfView = 55.0f;
}  // namespace

CameraController& CreateRaceCameraRig() {
    engine::GameObject& main = engine::GameObject::Create("Main Camera");
    main.SetTag("MainCamera");
    auto* camera = main.AddComponent<engine::Camera>();
    main.AddComponent<engine::CameraBrain>();

    engine::GameObject& rigObject = engine::GameObject::Create("CM vcam1");
    auto* rig = rigObject.AddComponent<engine::VirtualCamera>();
    rig->SetFieldOfView(kStartFieldOfView);

    // Wired before its hooks run, so that it switches the rig off at creation.
    engine::GameObject& controllerObject = engine::GameObject::Create("CameraController");
    controllerObject.SetActive(false);
    auto* controller = controllerObject.AddComponent<CameraController>();
    controller->cam = camera;
    controller->camera = rig;
    controllerObject.SetActive(true);
    return *controller;
}

}  // namespace content
