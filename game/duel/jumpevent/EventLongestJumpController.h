#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/format/DateTime.h"
#include "game/core/remote/RemoteConfigRecords.h"
#include "game/services/localization/LocalizedLabels.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class EventLongestJumpDifficulties;
class MenuBase;
struct MapDataSO;

// The jump event's door in the main menu. The event opens once the time service says its
// start date has passed; until then its button is off and the title says when it starts.
// Once open it stays open for the rest of the run: the state, like the chosen difficulty,
// lives in statics, so that the main menu built after a ride finds the event open and
// brings the player back to the same event menu.
//
// The end timer shows the time left until the weekly reset the profile carries, every
// 10 s of real time, and asks the time service again while the event is closed and the
// device's UTC clock has passed the start date.
class EventLongestJumpController : public engine::Behaviour {
public:
    // ---- kept for the whole run
    // The event's open (true) or closed state, raised to every screen that shows it.
    static inline engine::Event<bool> OnSetEventState;
    // The chosen difficulty, and its index in the remote configuration's difficulty list.
    static inline LongestJumpDifficulty currentDifficulty;
    static inline int currentDifficultyId = 0;
    static inline bool isUnlocked = false;

    // ---- set in the scene recipe; each may be left empty
    engine::Handle<EventLongestJumpDifficulties> difficultiesController;
    // The event menu of one difficulty; it reads the stored difficulty when it shows.
    engine::Handle<MenuBase> eventMenu;
    std::shared_ptr<MapDataSO> mapsData;
    engine::Handle<MenuBase> eventDifficultyMenu;
    // The button that opens the event: usable only while the event is open.
    engine::Handle<engine::Button> eventButton;
    engine::Handle<QEL::Localization::TMProLocalizedLabel> eventEndTitle;
    engine::Handle<engine::Text> textEventEndTime;

    // ---- run state
    // A time request is on its way; another is not sent until it has answered.
    bool getTimeRequested = false;

    // False only when the profile's list of received crates has an entry at the global
    // crate `index` and that entry is 1; an absent or shorter list leaves every crate open.
    static bool CheckIsBoxAvailable(int index);

    void ShowDifficultiesMenu();
    // Keeps the difficulty and its index for the rest of the run and shows its event menu.
    void ShowEventMenu(const LongestJumpDifficulty& difficulty, int difficultyId);
    // The event menu of the stored difficulty, as on the way back from a ride. A stored index
    // that no longer names that difficulty (the configuration has changed since) leaves the
    // player on the difficulty list instead.
    void ShowEventMenu();
    // Loads the event map's scene.
    void StartGameplay();
    // Listener of OnSetEventState.
    void SetEventState(bool open);
    // Asks the time service for the time, unless a request is already on its way.
    void RequestInternetTime();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static void OnTimeReceived(engine::Handle<EventLongestJumpController> self, engine::DateTime time);
    static void OnTimeFailed(engine::Handle<EventLongestJumpController> self, const std::string& error);
    engine::Routine EndTimer();

    engine::Subscription stateSubscription_;
};
