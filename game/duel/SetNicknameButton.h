#pragma once

#include "engine/core/Behaviour.h"

// A button's target: opens the nickname popup of the duel screens.
class SetNicknameButton : public engine::Behaviour {
public:
    void OnShowNicknamePopup();
};
