#pragma once

#include <string>
#include <string_view>

#include "engine/core/Transform.h"

namespace engine {
class Camera;
}

// Small helpers on scene transforms.
class TransformExtensions {
public:
    // Whether t's position lies in front of the main camera and inside the screen; false
    // without a main camera.
    static bool IsOnScreen(const engine::Transform& t);
    static engine::Camera* GetMainCam();
    static void SetParentAndResetAll(engine::Transform& t, engine::Transform* parent);
    // Local Euler angles 0, local position 0, local scale 1.
    static void ResetAll(engine::Transform& t);
    // Local Euler angles 0, local position 0.
    static void ResetLocal(engine::Transform& t);
    static void ResetLocalPosition(engine::Transform& t, bool resetX, bool resetY, bool resetZ);
    static void ResetPosition(engine::Transform& t, bool resetX, bool resetY, bool resetZ);

    // One Euler angle replaced, the other two kept from the current angles.
    static void SetRotXLocal(engine::Transform& t, float degrees);
    static void SetRotYLocal(engine::Transform& t, float degrees);
    static void SetRotZLocal(engine::Transform& t, float degrees);
    static void SetRotX(engine::Transform& t, float degrees);
    static void SetRotY(engine::Transform& t, float degrees);
    static void SetRotZ(engine::Transform& t, float degrees);

    // Negates the local scale x and the local position x.
    static void MirrorX(engine::Transform& t);

    static void SetXLocal(engine::Transform& t, float value);
    static void SetYLocal(engine::Transform& t, float value);
    static void SetZLocal(engine::Transform& t, float value);
    static void SetX(engine::Transform& t, float value);
    static void SetY(engine::Transform& t, float value);
    static void SetZ(engine::Transform& t, float value);

    // "/Root/Child/t".
    static std::string GetFullPath(const engine::Transform& t);
    // The same, starting below the first ancestor named `exlude`.
    static std::string GetFullPath(const engine::Transform& t, std::string_view exlude);
    static std::string GetPath(const engine::Transform& t);
};
