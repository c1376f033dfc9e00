/*
 * Watches one bike's rider and reports changes in its state. The pedalling flag is compared in
 * FixedUpdate and the jump flag in Update, while landings arrive through the event that Start
 * subscribes to. wasStopped_ and wasJumping_ hold the flags as last seen, so a flag that stays the
 * same says nothing.
 */
#include "app/kordavin/RideJumpReport.h"

#include "engine/format/NumberFormat.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/rider/PlayerStateController.h"
#include "game/ride/rider/biker_logic_mecanim.h"

namespace {

std::string F(float v, int decimals) { return engine::NumberFormat::Fixed(v, decimals); }

}  // namespace

void RideJumpReport::Say(const std::string& line) const {
    if (say) say(line);
}

void RideJumpReport::Start() {
    landing_ = biker_logic_mecanim::OnPlayerLanded.Subscribe(
        *this, [this](PlayerController& hub, engine::Vector3 at, float t) { OnLanded(hub, at, t); });
}

// The callback captures this object, so the subscription ends with it.
void RideJumpReport::OnDestroy() { landing_.Reset(); }

void RideJumpReport::FixedUpdate() {
    const PlayerController* hub = bike.Get();
    const biker_logic_mecanim* rider = hub ? hub->bikeAnim.Get() : nullptr;
    const PlayerStateController* pedals = rider ? rider->playerStateController.Get() : nullptr;
    if (!pedals) return;
    if (pedals->maxSpeedStop != wasStopped_)
        Say(std::string(pedals->maxSpeedStop ? "pedalling stops at " : "pedalling resumes at ") +
            F(hub->PlayerSpeed, 1) + " km/h");
    wasStopped_ = pedals->maxSpeedStop;
}

void RideJumpReport::Update() {
    const PlayerController* hub = bike.Get();
    const biker_logic_mecanim* rider = hub ? hub->bikeAnim.Get() : nullptr;
    if (!rider) return;
    // Counts the change from false to true, so a flag that stays true over many frames is one
    // jump.
    if (rider->jumpTriggered && !wasJumping_) {
        ++started_;
        Say("jump started at " + F(rider->jumpStartSpeed, 1) + " km/h");
    }
    wasJumping_ = rider->jumpTriggered;
}

void RideJumpReport::OnLanded(PlayerController& hub, engine::Vector3, float timeInAir) {
    // The event belongs to the class and not to one rider, so landings of other bikes are dropped
    // here.
    if (&hub != bike.Get()) return;
    const biker_logic_mecanim* rider = hub.bikeAnim.Get();
    // With no rider to ask, the landing is called soft.
    const bool hard = rider && rider->lastLanding == biker_logic_mecanim::kHardLanding;
    ++landed_;
    // The landing comes in the rider's frame, before this frame's look at the jump flag.
    wasJumping_ = false;
    Say(std::string("landed ") + (hard ? "hard" : "soft") + " after " + F(timeInAir, 2) + " s");
}
