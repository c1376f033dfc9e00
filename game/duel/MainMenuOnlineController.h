#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

// The main menu's player name and online count. The count keeps its scene text: nothing
// reports how many are online.
class MainMenuOnlineController : public engine::Behaviour {
public:
    engine::Handle<engine::Text> onlineCount;
    engine::Handle<engine::Text> playerName;

    void OnUpdateOnlineCount(int count);
    void OnSetPlayerName(const std::string& name);

    void Awake() override;
    void Start() override;

private:
    std::vector<engine::Subscription> subscriptions_;
};
