#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class MenuBase;

// The one persistent controller of the open menus. It keeps them in a stack (bottom
// first), closes the top menu on the back key (Escape), switches full-screen menus after
// the hide animation of the menu below, and every `refreshInterval` frames drops the menus
// that were hidden or destroyed, replaying the entrance of the menu that becomes the top.
// It also starts the join of a duel after a championship entry.
//
// The controller created last is the instance, and only the instance handles the back
// key and the clean-up, so one press never closes two menus. The static operations work
// on the instance; without a live one they log an error and do nothing.
class MenuController : public engine::Behaviour {
public:
    // An entry of the stack. The flags are kept with the entry, so that they can still be
    // read once its menu has been destroyed with its scene.
    struct Entry {
        engine::Handle<MenuBase> menu;
        bool loadingWheel = false;
        bool lockBackButton = false;
    };

    // Frames between two clean-up passes; below 1 reads 1 (with a warning).
    int refreshInterval = 5;

    static MenuController* instance();
    // While set, the back key is ignored. It lives for the whole run.
    static bool lockBackButton();
    static void SetLockBackButton(bool lockBackBtn);

    // Full-screen switching: after the top menu's hide animation (at once when the stack is
    // empty or `menu` is its top). The covered menu stays open in the stack.
    static void ShowMenu(MenuBase* menu);
    // Appends the menu unless it is in the stack already.
    static void AddMenu(MenuBase* menu);
    static void ClearDestroyedMenu();
    // Empties the stack without hiding anything, and releases the back key.
    static void ClearAllMenu();
    // Hides every open menu without its close event, then empties the stack.
    static void CloseAllMenu();
    // Shows the searching-opponent popup and asks the match to start 3 s of real time later.
    static void OnJoinGame(int championshipId, int mapId);

    // A player left the match: a pending join is cancelled.
    void OnPlayerLeftGame(const std::string& id);
    // Bound to a button: the social login, whatever its outcome.
    void FacebookLogin();

    const std::vector<Entry>& menuActive() const { return menuActive_; }
    // The names of the live menus of the instance's stack, bottom first.
    static std::vector<std::string> StackNames();
    // Raised whenever an entry enters or leaves the instance's stack.
    static engine::Event<>& StackChanged();
    int RefreshInterval() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CleanUp();
    // Drops the entry at `index`; the back key is released when the entry's menu went
    // with its scene while holding it.
    void Remove(std::size_t index);
    void DropDestroyed();
    void Changed() const;
    engine::Routine JoinGame(int championshipId, int mapId);

    std::vector<Entry> menuActive_;
    std::vector<engine::RoutineHandle> joins_;
    engine::Subscription playerLeft_;
    mutable bool intervalWarned_ = false;
};
