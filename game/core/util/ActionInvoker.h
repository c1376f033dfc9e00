#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/ListenerList.h"

// Raises an event wired up on the scene object, for buttons and animation events that
// can call one method only.
class ActionInvoker : public engine::Behaviour {
public:
    engine::ListenerList<> action;

    void InvokeAction() { action.Invoke(); }
};
