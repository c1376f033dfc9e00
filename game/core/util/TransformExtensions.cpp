/*
 * Moves, turns and resets scene transforms, tests whether one is on screen and spells out its
 * place in the hierarchy. The single-axis setters read the whole vector, change one component and
 * write it back, so the other two keep their current values. Methods with Local in their name work
 * relative to the parent, their counterparts in world space. Nothing is remembered between calls.
 */
#include "game/core/util/TransformExtensions.h"

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

using engine::Transform;
using engine::Vector3;

engine::Camera* TransformExtensions::GetMainCam() { return engine::Camera::main(); }

bool TransformExtensions::IsOnScreen(const Transform& t) {
    engine::Camera* camera = GetMainCam();
    if (camera == nullptr) return false;
    const Vector3 p = camera->WorldToScreenPoint(t.position());
    // A point behind the camera can still project to an x and y within the screen, so z is tested
    // too. The bounds are exclusive: an x of exactly 0 or exactly the width counts as off screen.
    return p.z > 0.0f && p.x > 0.0f && p.x < static_cast<float>(engine::Screen::width()) && p.y > 0.0f &&
           p.y < static_cast<float>(engine::Screen::height());
}

void TransformExtensions::SetParentAndResetAll(Transform& t, Transform* parent) {
    // The parent comes first, so that the reset writes values relative to the new parent and t
    // ends on its origin. In the other order, changing the parent could alter the local values
    // just reset.
    t.SetParent(parent);
    ResetAll(t);
}

void TransformExtensions::ResetAll(Transform& t) {
    ResetLocal(t);
    t.SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
}

void TransformExtensions::ResetLocal(Transform& t) {
    t.SetLocalEulerAngles(Vector3(0.0f, 0.0f, 0.0f));
    t.SetLocalPosition(Vector3(0.0f, 0.0f, 0.0f));
}

// An axis whose flag is false keeps its value: (4, 5, 6) with resetY alone becomes (4, 0, 6).
void TransformExtensions::ResetLocalPosition(Transform& t, bool resetX, bool resetY, bool resetZ) {
    Vector3 p = t.localPosition();
    if (resetX) p.x = 0.0f;
    if (resetY) p.y = 0.0f;
    if (resetZ) p.z = 0.0f;
    t.SetLocalPosition(p);
}

// The same choice of axes in world space, so under a parent away from the origin the local
// position need not end at 0.
void TransformExtensions::ResetPosition(Transform& t, bool resetX, bool resetY, bool resetZ) {
    Vector3 p = t.position();
    if (resetX) p.x = 0.0f;
    if (resetY) p.y = 0.0f;
    if (resetZ) p.z = 0.0f;
    t.SetPosition(p);
}

void TransformExtensions::SetRotXLocal(Transform& t, float degrees) {
    Vector3 e = t.localEulerAngles();
    t.SetLocalEulerAngles(Vector3(degrees, e.y, e.z));
}
void TransformExtensions::SetRotYLocal(Transform& t, float degrees) {
    Vector3 e = t.localEulerAngles();
    t.SetLocalEulerAngles(Vector3(e.x, degrees, e.z));
}
void TransformExtensions::SetRotZLocal(Transform& t, float degrees) {
    Vector3 e = t.localEulerAngles();
    t.SetLocalEulerAngles(Vector3(e.x, e.y, degrees));
}
void TransformExtensions::SetRotX(Transform& t, float degrees) {
    Vector3 e = t.eulerAngles();
    t.SetEulerAngles(Vector3(degrees, e.y, e.z));
}
void TransformExtensions::SetRotY(Transform& t, float degrees) {
    Vector3 e = t.eulerAngles();
    t.SetEulerAngles(Vector3(e.x, degrees, e.z));
}
void TransformExtensions::SetRotZ(Transform& t, float degrees) {
    Vector3 e = t.eulerAngles();
    t.SetEulerAngles(Vector3(e.x, e.y, degrees));
}

// For an unrotated object this mirrors across the parent's plane x = 0, not in place: position x 3
// and scale x 1 become -3 and -1. A second call restores both.
void TransformExtensions::MirrorX(Transform& t) {
    Vector3 s = t.localScale();
    s.x = -s.x;
    t.SetLocalScale(s);
    Vector3 p = t.localPosition();
    p.x = -p.x;
    t.SetLocalPosition(p);
}

void TransformExtensions::SetXLocal(Transform& t, float value) {
    Vector3 p = t.localPosition();
    p.x = value;
    t.SetLocalPosition(p);
}
void TransformExtensions::SetYLocal(Transform& t, float value) {
    Vector3 p = t.localPosition();
    p.y = value;
    t.SetLocalPosition(p);
}
void TransformExtensions::SetZLocal(Transform& t, float value) {
    Vector3 p = t.localPosition();
    p.z = value;
    t.SetLocalPosition(p);
}
void TransformExtensions::SetX(Transform& t, float value) {
    Vector3 p = t.position();
    p.x = value;
    t.SetPosition(p);
}
void TransformExtensions::SetY(Transform& t, float value) {
    Vector3 p = t.position();
    p.y = value;
    t.SetPosition(p);
}
void TransformExtensions::SetZ(Transform& t, float value) {
    Vector3 p = t.position();
    p.z = value;
    t.SetPosition(p);
}

// Climbs from t to the root and puts each ancestor's name in front, so the result reads from the
// root down.
std::string TransformExtensions::GetFullPath(const Transform& t) {
    std::string path = "/" + t.gameObject().name();
    for (const Transform* a = t.parent(); a != nullptr; a = a->parent())
        path = "/" + a->gameObject().name() + path;
    return path;
}

std::string TransformExtensions::GetFullPath(const Transform& t, std::string_view exlude) {
    std::string path = "/" + t.gameObject().name();
    for (const Transform* a = t.parent(); a != nullptr; a = a->parent()) {
        // The matching ancestor is left out together with all above it: for /Root/Menu/Row/Button,
        // excluding Menu gives /Row/Button. The name of t itself is not compared, and without a
        // match the full path results.
        if (a->gameObject().name() == exlude) break;
        path = "/" + a->gameObject().name() + path;
    }
    return path;
}

// Gives the same text as GetFullPath without an exclusion, but gathers the chain first and appends
// from the root down, which avoids rebuilding the string at each level.
std::string TransformExtensions::GetPath(const Transform& t) {
    std::vector<const Transform*> chain;
    for (const Transform* a = &t; a != nullptr; a = a->parent()) chain.push_back(a);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += "/" + (*it)->gameObject().name();
    return path;
}
