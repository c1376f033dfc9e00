#pragma once

#include "engine/core/Behaviour.h"
#include "engine/input/ColliderPointer.h"
#include "engine/ui/ListenerList.h"

// Raises OnClick when the pointer is pressed and released over its object's collider.
class OnClickDetection : public engine::Behaviour, public engine::IColliderPointerHandler {
public:
    engine::ListenerList<> OnClick;

    void OnEnable() override { engine::ListenForColliderPointer(); }
    void OnMouseUpAsButton() override { OnClick.Invoke(); }
};
