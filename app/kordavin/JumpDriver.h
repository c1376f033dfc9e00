#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/math/Vector3.h"

class EventJumpQteController;

// How the player meets the jump event's quick-time bars: the handle held in the slider's
// window and a tap inside the tap bar's perfect window; the handle just beyond the window
// and a tap outside the perfect one; the handle in the window and no tap at all.
enum class JumpQte { Perfect, Sloppy, Miss };

std::optional<JumpQte> JumpQteFromName(std::string_view name);
const char* JumpQteName(JumpQte qte);

// What one attempt came to, as the player saw it.
struct JumpOutcome {
    int ticks = 0;
    int samples = 0;
    bool tapped = false;
    bool landed = false;
    // The rider fell: no landing counted.
    bool crashed = false;
    // The crash threw the rider off as a ragdoll.
    bool riderFell = false;
    float distance = 0.0f;
    float timeInAir = 0.0f;
    // Where the rider's body touched down after the jump.
    engine::Vector3 touchdown;
    // The crate won, by its index in the difficulty's crates; -1 for none.
    int crate = -1;
    bool backInMenu = false;
};

// The player's hands and eyes in the jump event's scene: after each frame they read what
// the screen shows (the tutorial popup, the slider's window, the tap bar's fill) and act
// through the input simulator, and they say what happens: the countdown's ticks, each
// sample and its rating, the tap, the landing or the crash, the best, the crate, the reward
// and the way back to the main menu.
class JumpDriver {
public:
    JumpDriver(JumpQte qte, std::function<void(const std::string&)> say);

    void AfterFrame();
    const JumpOutcome& outcome() const { return outcome_; }

private:
    void CloseTutorial();
    void HoldHandle(EventJumpQteController& ride);
    void Tap(EventJumpQteController& ride);
    void SayLanding(EventJumpQteController& ride);
    void SayReward();

    JumpQte qte_;
    JumpOutcome outcome_;
    std::function<void(const std::string&)> say_;
    engine::Subscription ticks_;
    engine::Subscription touchdowns_;
    bool sawRide_ = false;
    bool fingerOnHandle_ = false;
    bool tutorialClosed_ = false;
    bool jumpSaid_ = false;
    bool landingSaid_ = false;
    bool rewardSaid_ = false;
    int samplesSeen_ = 1;
    float softBefore_ = 0.0f;
    float hardBefore_ = 0.0f;
    int cardsBefore_ = 0;
    std::optional<float> airTime_;
};
