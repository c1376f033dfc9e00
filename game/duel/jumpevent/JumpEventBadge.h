#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/ListenerList.h"
#include "game/menus/framework/MainMenuBadge.h"
#include "game/services/localization/LocalizedLabels.h"

namespace engine {
class Button;
}

// The jump event's badge on the main menu: there while the event is open, showing the
// attempts left, and opening the event's difficulty list.
class JumpEventBadge : public MainMenuBadge {
public:
    // ---- set in the scene recipe
    engine::Handle<engine::Button> eventBadgeButton;
    engine::Handle<QEL::Localization::TMProLocalizedLabel> badgeJumpsText;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Refreshes the attempts text before the badge presents itself.
    void SetAnim(bool value) override;
    // The attempts text: empty without attempts.
    void OnUpdateRemainingJumps();

private:
    engine::SubscriptionBag subscriptions_;
    engine::ListenerList<>::ListenerId clickListener_ = 0;
};
