#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

class MenuBase;
class SetNamePopup;

// The hub of the duel screens, one object of the boot scene for the whole run (a later copy
// destroys its object). It opens the matchmaking popup when a duel is joined and the
// nickname popup from the main menu, and when the connection returns after a loss or a
// server disconnection it takes a player past the early tutorial back to "MainMenu",
// leaving the duel, whatever was running.
class OnlineGameUIController : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    engine::Handle<SetNamePopup> nicknamePopup;
    // The matchmaking popup (a SearchingOpponentPopup in the game's scenes).
    engine::Handle<MenuBase> searchingOpponentPopup;

    // A loss or a disconnection was seen and not yet answered by a connection.
    bool disconnected = false;

    // The living controller; none once it is destroyed.
    static OnlineGameUIController* Instance();

    // Shows the matchmaking popup; nothing when there is none.
    void ShowSearchingOpponentPopup();
    // Shows the nickname popup; nothing when there is none.
    void ShowNicknamePopup();

    void OnLostConnection() { disconnected = true; }
    void OnDisconnectedFromServer() { disconnected = true; }
    // The return after a loss: see the class comment; only once per loss.
    void OnConnected();

    void Awake() override;

private:
    std::vector<engine::Subscription> subscriptions_;
};
