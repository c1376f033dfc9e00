/*
 * Drives a bike through a fixed series of physics trials, one pad after another, and records
 * measured values against bands. Each fixed step first checks the bike's pose and folds it into a
 * digest, then lets the current phase set the input and take its readings. Begin puts the bike on
 * a pad and clears the shared measuring fields, which each phase then uses in its own way; Next
 * picks the following phase. The phases read time from the step count, not from a clock, so the
 * same steps give the same readings.
 */
#include "app/kordavin/BikeTestDriver.h"

#include <array>
#include <cmath>
#include <cstring>

#include "content/scenes/BikeTestCourse.h"
#include "engine/format/NumberFormat.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/core/config/PlayerParameters.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/PlayerInput.h"
#include "game/ride/bike/bicycle_code.h"
#include "game/ride/rider/PlayerStateController.h"
#include "game/ride/rider/biker_logic_mecanim.h"

using engine::Vector3;
namespace course = content::bike_test;

namespace {

// Step counts are turned into seconds with this, so it has to equal the engine's fixed step. At
// this value 50 steps make one second, and the 75 settling steps take 1.5 seconds.
constexpr float kDt = 0.02f;
// Steps a bike stands after being put on a pad, before the phase begins.
constexpr int kSettleSteps = 75;
// Full pedal, as the controls give it without steering.
constexpr float kPedal = 0.9f;

std::string F(float v, int decimals) { return engine::NumberFormat::Fixed(v, decimals); }

bool Within(float v, float lo, float hi) { return v >= lo && v <= hi; }

// Brings an angle given from 0 to 360 into the range around zero, so that 350 becomes -10 and
// sizes can be compared with fabs.
float SignedPitch(const engine::Rigidbody& body) {
    float x = body.rotation().eulerAngles().x;
    return x > 180.0f ? x - 360.0f : x;
}

// Folds in the exact bits, so even the smallest difference in a float changes the digest, and so
// does the order of calls. The bytes are taken by shifting, lowest first, which makes the result
// independent of the machine's byte order.
void Mix(std::uint64_t& h, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) {
        h ^= (bits >> (8 * i)) & 0xffu;
        h *= 1099511628211ull;
    }
}

// The circle through points in the plane (x, z) by least squares on
// x² + z² + D x + E z + F = 0; its radius, or a negative value when they make no circle.
float FitRadius(const std::vector<Vector3>& points) {
    // Fewer than three points fix no circle.
    if (points.size() < 3) return -1.0f;
    // Moving the origin to the mean leaves the radius alone and keeps the squares small. On a pad
    // far from the world's origin they would otherwise swamp the differences between the points.
    double mx = 0.0, mz = 0.0;
    for (const auto& p : points) {
        mx += p.x;
        mz += p.z;
    }
    mx /= static_cast<double>(points.size());
    mz /= static_cast<double>(points.size());
    // Normal equations of [x z 1] [D E F]^T = -(x² + z²), about the points' mean.
    double a[3][4] = {};
    for (const auto& p : points) {
        double x = p.x - mx, z = p.z - mz, r = -(x * x + z * z);
        double row[3] = {x, z, 1.0};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) a[i][j] += row[i] * row[j];
            a[i][3] += row[i] * r;
        }
    }
    // Gauss-Jordan elimination with the largest remaining entry as pivot. A pivot near zero means
    // the equations have no single solution, as when the points lie on one line or coincide.
    for (int c = 0; c < 3; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 3; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        if (std::fabs(a[pivot][c]) < 1e-12) return -1.0f;
        for (int k = 0; k < 4; ++k) std::swap(a[c][k], a[pivot][k]);
        // Clears the column above the pivot as well as below it, so the matrix ends up diagonal
        // and each unknown is a single division.
        for (int r = 0; r < 3; ++r) {
            if (r == c) continue;
            double f = a[r][c] / a[c][c];
            for (int k = c; k < 4; ++k) a[r][k] -= f * a[c][k];
        }
    }
    // The circle's centre is (-D/2, -E/2), which gives the squared radius below. For (1,0),
    // (-1,0), (0,1) and (0,-1), D and E are 0 and F is -1, so the radius is 1.
    double d = a[0][3] / a[0][0], e = a[1][3] / a[1][1], f = a[2][3] / a[2][2];
    double r2 = d * d / 4.0 + e * e / 4.0 - f;
    return r2 > 0.0 ? static_cast<float>(std::sqrt(r2)) : -1.0f;
}

}  // namespace

// Time since the settling ended: negative before step 75, 0 at step 75 and 1 second at step 125.
float BikeTestDriver::Seconds() const { return static_cast<float>(phaseStep_ - kSettleSteps) * kDt; }

void BikeTestDriver::Fail(std::string reason) {
    failed_ = true;
    failure_ = std::move(reason);
}

bool BikeTestDriver::Check() {
    engine::Rigidbody& body = *bike->playerRigidbody;
    Vector3 p = body.position();
    engine::Quaternion q = body.rotation();
    // Tested first, because comparisons with NaN are false and the height test below would let
    // such a pose pass.
    if (!p.IsFinite() || !q.IsFinite() || !body.velocity().IsFinite()) {
        Fail("the bike's pose is not finite");
        return false;
    }
    // There is no pad until the first Begin. The height limit leaves 3 units below the pad's
    // lowest point before the bike counts as fallen.
    if (pad_ && (!pad_->Contains(p) || p.y < pad_->lowestY - 3.0f)) {
        Fail(std::string("the bike left the ") + pad_->name + " at " + p.ToString());
        return false;
    }
    // Only poses that passed the tests reach the digest, in this fixed order.
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) Mix(digest_, v);
    return true;
}

// Clears every reading a phase may use, since mark_, sum_, count_ and stage_ mean different things
// from phase to phase. -1 stands for "has not happened yet" in the time fields, because 0 is a
// valid time.
void BikeTestDriver::Begin(Phase phase, const course::Pad& pad) {
    phase_ = phase;
    pad_ = &pad;
    phaseStep_ = 0;
    stage_ = 0;
    mark_ = -1.0f;
    sum_ = 0.0;
    count_ = 0;
    drift_ = 0.0f;
    samples_.clear();
    airStart_ = takeoffSpeed_ = landTime_ = -1.0f;
    frontTouch_ = rearTouch_ = -1.0f;
    landingPitch_ = worstPitch_ = 0.0f;
    wasOnGround_ = true;
    jumpStarted_ = false;
    engine::Rigidbody& body = *bike->playerRigidbody;
    // Phases that share a pad still start from its start position, so one trial does not depend on
    // where the last one ended.
    body.SetPosition(pad.start);
    body.SetRotation(engine::Quaternion::identity());
    PlayerInput& in = *bike->input;
    in.Vertical = in.Horizontal = 0.0f;
    in.rearBrakeOn = false;
    in.restartBike = true;
}

// The one place that fixes the order of the trials. Hop is the last, and calling this again when
// done changes nothing.
void BikeTestDriver::Next() {
    switch (phase_) {
        case Phase::Start:
            Begin(Phase::Launch, course::kLevel);
            break;
        case Phase::Launch:
            Begin(Phase::Brake, course::kLevel);
            break;
        case Phase::Brake:
            Begin(Phase::Circle, course::kCirclePad);
            break;
        case Phase::Circle:
            Begin(Phase::Coast, course::kSlope);
            break;
        case Phase::Coast:
            Begin(Phase::Kicker, course::kKicker);
            break;
        case Phase::Kicker:
            Begin(Phase::Hop, course::kSlope);
            break;
        case Phase::Hop:
        case Phase::Done:
            phase_ = Phase::Done;
            break;
    }
}

// True tells the calling phase to skip this step. The controls are released on each settling step,
// so nothing left from the phase before moves the bike while it comes to rest.
bool BikeTestDriver::Settling() {
    if (phaseStep_ >= kSettleSteps) return false;
    PlayerInput& in = *bike->input;
    in.Vertical = 0.0f;
    in.Horizontal = 0.0f;
    in.rearBrakeOn = false;
    return true;
}

void BikeTestDriver::FixedUpdate() {
    if (!bike || done()) return;
    ++steps_;
    // A failed check ends the step before the phase can set input or record a reading.
    if (!Check()) return;
    switch (phase_) {
        case Phase::Start:
            Next();
            break;
        case Phase::Launch:
            Launch();
            break;
        case Phase::Brake:
            Brake();
            break;
        case Phase::Circle:
            Circle();
            break;
        case Phase::Coast:
            Coast();
            break;
        case Phase::Kicker:
            Kicker();
            break;
        case Phase::Hop:
            Hop();
            break;
        case Phase::Done:
            return;
    }
    // Counted after the phase has run, also when it has just called Next. A new phase therefore
    // first runs with step 1, still well inside its settling time.
    ++phaseStep_;
}

void BikeTestDriver::Launch() {
    if (Settling()) return;
    PlayerController& hub = *bike;
    hub.input->Vertical = kPedal;
    float t = Seconds();
    // mark_ keeps the first time the speed is reached; a later dip and recovery does not record it
    // again.
    if (mark_ < 0.0f && hub.PlayerSpeed >= 25.0f) {
        mark_ = t;
        Add("0-25 km/h: " + F(t, 2) + " s (band 3-8 s)", Within(t, 3.0f, 8.0f));
    }
    // The top speed is the mean over the last five seconds, about 250 steps, which evens out small
    // swings. The phase ends at 30 seconds, so at least one reading exists for the division.
    if (t >= 25.0f) {
        sum_ += hub.PlayerSpeed;
        ++count_;
    }
    if (t < 30.0f) return;
    if (mark_ < 0.0f) Add("0-25 km/h: not reached in 30 s (band 3-8 s)", false);
    float top = static_cast<float>(sum_ / count_);
    float max = PlayerParameters::GetConfig(hub.IsControlling())->GetMaxSpeed(hub);
    // As an example, a mean of 38 against a maximum of 40 is 95 %, inside the band.
    float share = top / max * 100.0f;
    Add("flat top speed: " + F(top, 1) + " km/h, " + F(share, 1) + " % of GetMaxSpeed " + F(max, 1) +
            " km/h (band 90-100 %)",
        Within(share, 90.0f, 100.0f));
    Next();
}

void BikeTestDriver::Brake() {
    if (Settling()) return;
    PlayerController& hub = *bike;
    engine::Rigidbody& body = *hub.playerRigidbody;
    int s = phaseStep_ - kSettleSteps;
    // Happens on the one step where settling ends. The bike is given its speed directly, 40 km/h
    // divided by 3.6 or about 11.1 m/s along its own forward axis, so the test does not depend on
    // how well it accelerates.
    if (s == 0) {
        body.SetVelocity(body.rotation() * Vector3(0.0f, 0.0f, 40.0f / 3.6f));
        origin_ = body.position();
        hub.input->rearBrakeOn = true;
        return;
    }
    Vector3 p = body.position();
    // The run goes along z, so the sideways drift is the largest distance in x from the start,
    // even if the bike comes back to the line.
    drift_ = std::fmax(drift_, std::fabs(p.x - origin_.x));
    // Counts steps in a row at speed zero; one moving step starts it over. 25 steps, half a
    // second, count as stopped, so a passing zero is not taken for the end.
    count_ = hub.PlayerSpeed == 0.0f ? count_ + 1 : 0;
    if (count_ < 25 && Seconds() < 15.0f) return;
    float distance = p.z - origin_.z;
    if (count_ < 25) {
        Add("brake stop from 40 km/h: not stopped in 15 s (band 8-25 m)", false);
    } else {
        Add("brake stop from 40 km/h: " + F(distance, 2) + " m, at most " + F(drift_, 2) +
                " m off the line (bands 8-25 m, 0.5 m)",
            Within(distance, 8.0f, 25.0f) && drift_ <= 0.5f);
    }
    hub.input->rearBrakeOn = false;
    Next();
}

void BikeTestDriver::Circle() {
    if (Settling()) return;
    PlayerController& hub = *bike;
    PlayerInput& in = *hub.input;
    // Gets up to speed in a straight line first; steering begins on the step after 25 km/h is
    // reached.
    if (stage_ == 0) {
        in.Vertical = kPedal;
        if (hub.PlayerSpeed >= 25.0f) {
            stage_ = 1;
            mark_ = Seconds();
        }
        return;
    }
    in.Horizontal = 1.0f;
    // Pedals only below 25 km/h, which holds the speed near that value. The pedal is reduced by
    // the bike's own turning loss.
    in.Vertical = hub.PlayerSpeed < 25.0f ? kPedal * (1.0f - hub.speedLossOnTurn) : 0.0f;
    float t = Seconds() - mark_;
    // The first six seconds let the bike lean into a steady turn. The 20 seconds after them are
    // sampled, about 1000 points.
    if (t < 6.0f) return;
    samples_.push_back(hub.playerRigidbody->position());
    sum_ += hub.PlayerSpeed;
    ++count_;
    if (t < 26.0f) return;
    // Points that make no circle give a negative radius, which falls outside the band and so fails
    // the trial.
    float radius = FitRadius(samples_);
    float speed = static_cast<float>(sum_ / count_);
    Add("full-steer circle at " + F(speed, 1) + " km/h: radius " + F(radius, 1) + " m (band 8-30 m)",
        Within(radius, 8.0f, 30.0f));
    Next();
}

void BikeTestDriver::Coast() {
    if (Settling()) return;
    PlayerController& hub = *bike;
    float z = hub.playerRigidbody->position().z;
    if (stage_ == 0) {
        // A push off the level top onto the slope.
        hub.input->Vertical = kPedal;
        // Once the top of the slope is passed the stage does not go back, so the pedal stays
        // released for the rest of the descent.
        if (z >= course::kSlopeTopZ) stage_ = 1;
        return;
    }
    hub.input->Vertical = 0.0f;
    // Ends 10 units before the slope does, or after 150 seconds. The speed at that moment is
    // judged in both cases, so a bike that stalls halfway fails by its low speed.
    if (z < course::kSlopeEndZ - 10.0f && Seconds() < 150.0f) return;
    Add("-4 degree coast: " + F(hub.PlayerSpeed, 1) + " km/h at the foot (band 35-55 km/h)",
        Within(hub.PlayerSpeed, 35.0f, 55.0f));
    Next();
}

void BikeTestDriver::Kicker() {
    if (Settling()) return;
    PlayerController& hub = *bike;
    hub.input->Vertical = kPedal;
    engine::Rigidbody& body = *hub.playerRigidbody;
    const bicycle_code& physics = *hub.bicycleCode;
    float t = Seconds();
    // The jump starts at the ramp's foot, as the track's trigger there would start it.
    if (!jumpStarted_ && body.position().z >= course::kKickerStartZ - 1.0f) {
        jumpStarted_ = true;
        // Called once per run over the ramp, and skipped when the bike has no rider.
        if (biker_logic_mecanim* rider = hub.bikeAnim.Get()) rider->StartTriggerJump(false);
    }
    bool onGround = hub.isOnGround();
    float pitch = SignedPitch(body);
    if (airStart_ < 0.0f) {
        // Take-off is the step where ground contact is lost, and only past the ramp's foot, so a
        // small bounce on the approach does not count.
        if (wasOnGround_ && !onGround && body.position().z > course::kKickerStartZ) {
            airStart_ = t;
            takeoffSpeed_ = hub.PlayerSpeed;
        }
    } else if (t > airStart_ + 0.1f) {
        // For the first 0.1 second in the air contacts are ignored, as a wheel may still brush the
        // ramp. After that the first touch of each wheel is kept.
        if (frontTouch_ < 0.0f && physics.coll_frontWheel->isGrounded()) frontTouch_ = t;
        if (rearTouch_ < 0.0f && physics.coll_rearWheel->isGrounded()) rearTouch_ = t;
        if (landTime_ < 0.0f && onGround) {
            landTime_ = t;
            landingPitch_ = pitch;
        }
    }
    wasOnGround_ = onGround;
    // Follows the pitch for two seconds after the landing, to catch a bike that touches down well
    // and then tips over.
    if (landTime_ >= 0.0f) worstPitch_ = std::fmax(worstPitch_, std::fabs(pitch));
    bool settled = landTime_ >= 0.0f && t > landTime_ + 2.0f;
    if (!settled && t < 40.0f) return;
    if (landTime_ < 0.0f) {
        Add(airStart_ < 0.0f ? "kicker: never left the ground" : "kicker: never landed", false);
    } else {
        // -1 marks a wheel that has not touched down. Otherwise touches at 3.10 and 3.34 seconds
        // are 0.24 apart and within the limit of 0.3, while 3.10 and 3.50 are not.
        float apart = frontTouch_ >= 0.0f && rearTouch_ >= 0.0f ? std::fabs(frontTouch_ - rearTouch_) : -1.0f;
        float offSlope = std::fabs(landingPitch_ - course::kLandingDegrees);
        bool both = apart >= 0.0f && apart <= 0.3f && offSlope < 20.0f && worstPitch_ < 45.0f;
        Add("kicker: took off at " + F(takeoffSpeed_, 1) + " km/h, " + F(landTime_ - airStart_, 2) +
                " s in the air, landed " + F(offSlope, 1) + " degrees off the -15 degree landing, wheels " +
                (apart >= 0.0f ? F(apart, 2) + " s apart" : std::string("not both down")) +
                (both ? ": on both wheels" : ": not on both wheels"),
            both);
    }
    Next();
}

void BikeTestDriver::Hop() {
    if (Settling()) return;
    PlayerController& hub = *bike;
    PlayerInput& in = *hub.input;
    biker_logic_mecanim* rider = hub.bikeAnim.Get();
    const PlayerStateController* pedals = rider ? rider->playerStateController.Get() : nullptr;
    // The stages read the rider's pedalling state, so without a rider the phase is passed over.
    if (!pedals) {
        Next();
        return;
    }
    float t = Seconds();
    // At most one stage is passed per step, and each waits for the rider's state to change. This
    // phase records no reading; its motion counts through the digest that Check keeps.
    switch (stage_) {
        case 0:  // full pedal downhill until pedalling stops at top speed
            in.Vertical = kPedal;
            if (pedals->maxSpeedStop) stage_ = 1;
            break;
        case 1:  // the rear brake until pedalling may resume
            in.Vertical = 0.0f;
            in.rearBrakeOn = true;
            if (!pedals->maxSpeedStop) stage_ = 2;
            break;
        case 2:  // pedalling again, a simulated jump with the track trigger's call
            in.rearBrakeOn = false;
            in.Vertical = kPedal;
            // Repeated on each step until the rider reports the jump as triggered, since one call
            // may not start it.
            rider->StartTriggerJump(true);
            if (rider->jumpTriggered) stage_ = 3;
            break;
        case 3:  // until the landing, then two seconds more
            if (!rider->jumpTriggered) {
                stage_ = 4;
                // The landing time, from which the last two seconds are counted.
                mark_ = t;
            }
            break;
        default:
            break;
    }
    // The limit of 120 seconds covers every stage, so a state that never changes cannot hold up
    // the run. The controls are released before the phase is left.
    if ((stage_ == 4 && t > mark_ + 2.0f) || t > 120.0f) {
        in.Vertical = 0.0f;
        in.rearBrakeOn = false;
        Next();
    }
}
