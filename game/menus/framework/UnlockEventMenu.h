#pragma once

#include <string>

#include "engine/core/Event.h"
#include "game/menus/framework/UnlockAnimationBase.h"

// The unlock animation of the jump-event door: it plays once per event period (each time the
// profile's event reset date differs from the one stored when it last played) while the event
// is open and the first tutorial is completed. It starts from the event's last known state, so
// it does not matter whether it is created before or after the event's state is first raised.
class UnlockEventMenu : public UnlockAnimationBase {
public:
    // ---- state: the jump event is open
    bool isUnlocked = false;

    void Awake() override;
    void OnDestroy() override;

protected:
    // Stores the profile's event reset date under "unlockEventMenuResetDate".
    void OnShowed() override;
    bool ShowAnimationCondition() override;
    bool UnlockCondition() override;
    std::string PrefsKeyModifier() const override { return std::string(); }

private:
    engine::Subscription eventState_;
};
