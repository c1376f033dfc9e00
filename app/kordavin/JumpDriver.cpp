/*
 * Plays the ride by reading its state after each frame and answering through simulated pointer
 * input. `AfterFrame` is the pump: it looks up the ride, then closes the tutorial, steers the
 * slider's handle, announces the jump, taps and reports the landing, in that order. Two
 * subscriptions made in the constructor add the countdown ticks and the touchdown between those
 * calls. Flags keep the one-time steps from repeating, and `outcome_` gathers the results until
 * the main menu is back.
 */
#include "app/kordavin/JumpDriver.h"

#include <algorithm>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/format/NumberFormat.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFind.h"
#include "game/backend/loader/Loader.h"
#include "game/core/data/Prefs.h"
#include "game/duel/jumpevent/ClickQteBar.h"
#include "game/duel/jumpevent/EventJumpQteController.h"
#include "game/duel/jumpevent/EventLongestJumpController.h"
#include "game/duel/jumpevent/QteTexts.h"
#include "game/duel/jumpevent/SweetSpotBar.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/menus/framework/MenuBase.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/rider/biker_logic_mecanim.h"

namespace {

constexpr const char* kTutorialClose = "JumpEventTutorialPopup/Panel/CloseButton";
constexpr const char* kTapButton = "JumpEventRideScreen/Panel/TapButton";
// How far beyond the slider's window the sloppy hand holds the handle, in window widths:
// one width gives samples of about 0.3.
constexpr float kSloppyOffset = 1.0f;
// How far before the perfect window the sloppy tap comes, on the bar's 0..1 scale (after
// it when the window starts too early for that): early, so that it comes before the
// touchdown of short jumps as well.
constexpr float kSloppyMargin = 0.05f;

using QEL::Firebase::Prefs;

std::string F(float v, int digits = 2) { return engine::NumberFormat::Fixed(v, digits); }

// Null for a missing object and also for one whose transform is not a UI rectangle, so callers
// need one check only.
engine::RectTransform* RectOf(engine::GameObject* object) {
    return object ? dynamic_cast<engine::RectTransform*>(&object->transform()) : nullptr;
}

// One tap of the finger on the control at `path`; false when it is not on the screen.
bool TapAt(const char* path) {
    engine::GameObject* object = engine::FindByPath(path);
    engine::RectTransform* rect = RectOf(object);
    // A hidden control gets no press at all, and the false result lets the callers try again on a
    // later frame.
    if (!rect || !object->activeInHierarchy()) return false;
    engine::InputSimulator::PointerPress(rect->screenCenter());
    engine::InputSimulator::PointerRelease();
    return true;
}

// Sums the copies held of each part: counts of {2, 0, 3} and {1} give 6. Without data the sum is
// 0.
int Cards(const std::shared_ptr<PrefsData>& data) {
    int n = 0;
    if (data)
        for (const auto& parts : data->bikeParts)
            for (int count : parts.cardsCount) n += count;
    return n;
}

std::string Rating(float value, const std::vector<QteTextData>& texts) {
    const QteTextData* entry = QteTexts::Find(value, texts);
    return entry ? entry->text : "no rating";
}

}  // namespace

// The match is exact and case-sensitive; any other word, the empty one included, gives no value.
std::optional<JumpQte> JumpQteFromName(std::string_view name) {
    if (name == "perfect") return JumpQte::Perfect;
    if (name == "sloppy") return JumpQte::Sloppy;
    if (name == "miss") return JumpQte::Miss;
    return std::nullopt;
}

const char* JumpQteName(JumpQte qte) {
    switch (qte) {
        case JumpQte::Perfect:
            return "perfect";
        case JumpQte::Sloppy:
            return "sloppy";
        case JumpQte::Miss:
            return "miss";
    }
    return "?";
}

// Both callbacks capture `this`, so the driver must stay where it was built while they are
// subscribed; a copy or a move would leave them pointing at the old object.
JumpDriver::JumpDriver(JumpQte qte, std::function<void(const std::string&)> say)
    : qte_(qte), say_(std::move(say)) {
    ticks_ = NetworkClientActions::OnUpdateGameStartTimer().Subscribe([this](int tick) {
        ++outcome_.ticks;
        say_("countdown: " + std::to_string(tick));
    });
    touchdowns_ = biker_logic_mecanim::OnPlayerLanded.Subscribe(
        [this](PlayerController&, engine::Vector3 at, float timeInAir) {
            // The first touchdown after the jump; the spawn's drop onto the road is none.
            if (!jumpSaid_ || airTime_) return;
            // Being set at all is what marks the touchdown as seen, so even an air time of 0 keeps
            // later bounces from replacing it.
            airTime_ = timeInAir;
            outcome_.touchdown = at;
        });
    if (const auto& data = Prefs::data) {
        softBefore_ = data->soft;
        hardBefore_ = data->hard;
    }
    // These counts are the baseline for `SayReward`, which reports differences.
    cardsBefore_ = Cards(Prefs::data);
}

void JumpDriver::AfterFrame() {
    if (outcome_.backInMenu) return;
    // Looked up anew each frame because the ride comes and goes with its scene; a kept pointer
    // could outlive it.
    auto* ride = engine::FindObjectOfType<EventJumpQteController>();
    // No ride means either that the event scene is still to come or that it has gone. `sawRide_`
    // tells the two apart, so the main menu the attempt starts from is not taken for the return.
    if (!ride) {
        // Back from the event scene; one that ended before any landing (a scene that could not
        // set the attempt up) is said so.
        if (sawRide_ && !Loader::IsLoadingLevel() && engine::SceneManager::IsLoaded("MainMenu")) {
            if (!landingSaid_) say_("the attempt ended without a landing");
            SayReward();
            outcome_.backInMenu = true;
            say_("back in the main menu");
        }
        return;
    }
    sawRide_ = true;
    CloseTutorial();
    // Runs before the jump is announced, so samples taken up to the jump are said ahead of it.
    HoldHandle(*ride);
    if (ride->jumpTriggered && !jumpSaid_) {
        jumpSaid_ = true;
        const PlayerController* hub = PlayerController::Instance.Get();
        say_("jump at the lip at " + F(hub ? hub->PlayerSpeed : 0.0f, 1) + " km/h, jump value " +
             F(ride->jumpQteValue));
    }
    // Comes before the landing report, which says "no tap" when `tapped` is still unset.
    Tap(*ride);
    if (ride->playerLanded && !landingSaid_) SayLanding(*ride);
}

void JumpDriver::CloseTutorial() {
    if (tutorialClosed_) return;
    engine::GameObject* popup = engine::GameObject::Find("JumpEventTutorialPopup");
    const MenuBase* menu = popup ? popup->GetComponent<MenuBase>() : nullptr;
    if (!menu || !menu->isActive()) return;
    // The flag is set only when the tap was really placed; until then every frame tries again.
    if (TapAt(kTutorialClose)) {
        tutorialClosed_ = true;
        say_("tutorial: closed");
    }
}

void JumpDriver::HoldHandle(EventJumpQteController& ride) {
    SweetSpotBar* bar = ride.rideSweetSpotBar.Get();
    // Each sample the ride took, with the rating it showed.
    while (bar && samplesSeen_ < ride.calculateSpeedStep) {
        // `samplesSeen_` starts at 1, so a step of 1 says nothing and a step of 2 says sample 1.
        // The loop catches up if the step moved by more than one since the last frame.
        ++samplesSeen_;
        ++outcome_.samples;
        // Only the printed value is clamped; the rating is looked up from `valueFromUpperBar` as
        // it stands.
        const float value = std::clamp(bar->calculatedValue, SweetSpotBar::kMinSample, 1.0f);
        say_("sample " + std::to_string(outcome_.samples) + ": " + F(value) + " (" +
             Rating(bar->valueFromUpperBar,
                    bar->jumpEventSO ? bar->jumpEventSO->GetQteTexts() : std::vector<QteTextData>{}) +
             ")");
    }
    engine::Slider* slider = bar ? bar->slider.Get() : nullptr;
    const bool shown = bar && bar->gameObject().activeInHierarchy() && ride.countdownFinished;
    if (!slider || !shown || ride.jumpTriggered) {
        // Released only if this driver pressed it. Once the jump triggers, this lifts the finger
        // from the handle before `Tap` runs in the same frame.
        if (fingerOnHandle_) engine::InputSimulator::PointerRelease();
        fingerOnHandle_ = false;
        return;
    }
    // The window the slider shows, and where the hand wants the handle.
    const float width = bar->parameterMax - bar->parameterMin;
    // Perfect and miss both aim for the middle; a miss differs only in never tapping. For a window
    // of 0.4 to 0.6 that is 0.5, while sloppy aims at 0.6 + 1.0 * 0.2 = 0.8.
    float wanted = (bar->parameterMin + bar->parameterMax) / 2.0f;
    if (qte_ == JumpQte::Sloppy) wanted = bar->parameterMax + kSloppyOffset * width;
    const float span = slider->maxValue() - slider->minValue();
    engine::RectTransform* rect = RectOf(&slider->gameObject());
    // Written as a negated comparison so that a NaN span is refused along with zero and negative
    // ones, before the division below.
    if (!rect || !(span > 0.0f)) return;
    // A target beyond the slider's range is held at its end. On a 0 to 1 slider, 0.8 gives t =
    // 0.8, and on a rectangle starting at x = 100 and 400 wide the finger goes to x = 420.
    const float t = std::clamp((wanted - slider->minValue()) / span, 0.0f, 1.0f);
    const engine::Rect r = rect->screenRect();
    const engine::Vector2 at{r.xMin() + r.width * t, r.center().y};
    // Pressed once, then moved: the target is worked out again each frame, so the finger follows
    // the window as it shifts without letting go.
    if (!fingerOnHandle_)
        engine::InputSimulator::PointerPress(at);
    else
        engine::InputSimulator::PointerMove(at);
    fingerOnHandle_ = true;
}

void JumpDriver::Tap(EventJumpQteController& ride) {
    const ClickQteBar* bar = ride.landQte.Get();
    if (outcome_.tapped || qte_ == JumpQte::Miss || ride.playerLanded || !bar || !bar->canUpdate()) return;
    const engine::Image* fill = bar->qteBar.Get();
    if (!fill) return;
    // The bar empties as time runs: what has run is what the player sees gone. The tap
    // lands at the next frame, one frame of the bar later.
    const float elapsed = 1.0f - fill->fillAmount();
    // One frame as a share of the bar: at 1/60 s on a 2 s bar, about 0.008.
    const float frame = engine::Time::deltaTime() / bar->Duration();
    const float perfect = (bar->qteValueBestMin + bar->qteValueBestMax) / 2.0f;
    float aim = perfect;
    if (qte_ == JumpQte::Sloppy) {
        // With a perfect window of 0.5 to 0.6 and a frame of 0.01, early is 0.44, and the extra
        // frame taken off keeps a tap that comes one frame late still before 0.5. A window of 0.05
        // to 0.15 gives -0.01, too early to reach, so the aim becomes 0.15 + 0.05 = 0.2.
        const float early = bar->qteValueBestMin - kSloppyMargin - frame;
        aim = early > frame ? early : bar->qteValueBestMax + kSloppyMargin;
    }
    // Waits until the bar's position at the next frame reaches the aim. With an aim of 0.55 and a
    // frame of 0.01, the tap goes out once 0.54 has run.
    if (elapsed + frame < aim) return;
    if (!TapAt(kTapButton)) return;
    outcome_.tapped = true;
    say_("tap at " + F(elapsed + frame) + " of the bar (perfect " + F(bar->qteValueBestMin) + " to " +
         F(bar->qteValueBestMax) + ")");
}

void JumpDriver::SayLanding(EventJumpQteController& ride) {
    landingSaid_ = true;
    if (!outcome_.tapped) say_("no tap");
    const PlayerController* hub = PlayerController::Instance.Get();
    const biker_logic_mecanim* rider = hub ? hub->bikeAnim.Get() : nullptr;
    // A positive distance is what makes a landing; zero counts as a crash, even though the ride
    // reports the player as landed in both cases.
    if (ride.distance > 0.0f) {
        outcome_.landed = true;
        outcome_.distance = ride.distance;
        // Stays 0 when no touchdown was caught after the jump.
        outcome_.timeInAir = airTime_.value_or(0.0f);
        say_("landed: " + F(ride.distance) + " m after " + F(outcome_.timeInAir) + " s in the air");
    } else {
        outcome_.crashed = true;
        outcome_.riderFell = rider && rider->ragdollLaunched;
        say_(std::string("crash: no landing counted") + (outcome_.riderFell ? ", the rider falls" : ""));
    }
    const int difficulty = EventLongestJumpController::currentDifficultyId;
    say_("best: " + F(EventJumpQteController::GetPersonalBest(difficulty)) + " m");
    // Kept for `SayReward`, which speaks of a reward only if a crate was won.
    outcome_.crate = ride.lootboxId;
    if (ride.lootboxId < 0) {
        say_("crate: none");
        return;
    }
    const int local = ride.lootboxId;
    const auto& boxes = EventLongestJumpController::currentDifficulty.boxes;
    // The index counts from 0 and the spoken number from 1, so index 0 is said as crate 1. An
    // index beyond the difficulty's boxes is named "?".
    const std::string name = local >= 0 && local < static_cast<int>(boxes.size())
                                 ? boxes[static_cast<std::size_t>(local)].box_name
                                 : "?";
    say_("crate: " + std::to_string(local + 1) + " (" + name + ")");
}

// Called once the main menu is back. It compares the profile with the constructor's counts: 12
// cards before and 15 now are said as 3 cards.
void JumpDriver::SayReward() {
    if (rewardSaid_) return;
    rewardSaid_ = true;
    const auto& data = Prefs::data;
    if (!data || outcome_.crate < 0) {
        say_("reward: none");
        return;
    }
    say_("reward: " + std::to_string(Cards(data) - cardsBefore_) + " cards, soft +" +
         F(data->soft - softBefore_, 0) + ", hard +" + F(data->hard - hardBefore_, 0));
}
