#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

class PlayerController;

namespace content::bike_test {
struct Pad;
}

// The hands on the bike test course: a scripted input timeline that rides one bike
// through the course's pads in turn and measures it. It runs in the physics step before
// the bike (make it first), so each step it sees the last step's outcome and sets this
// step's input.
//
//   launch   on the level run, full pedal from standstill for 30 s: 0-25 km/h, top speed
//   brake    on the level run, launched at 40 km/h, rear brake: stopping distance, drift
//   circle   on the pad, full steer holding 25 km/h: the radius of the circle
//   coast    down the -4 degree slope without pedalling: the speed at its foot
//   kicker   full pedal over the kicker: take-off, time in the air, how it lands (a jump
//            starts at the ramp's foot, as a track's jump trigger starts it)
//   hop      full pedal down the -4 degree slope until pedalling stops at top speed, the
//            rear brake until it resumes, then a simulated jump with a trigger's call
class BikeTestDriver : public engine::Behaviour {
public:
    struct Figure {
        std::string text;
        bool inBand = true;
    };

    engine::Handle<PlayerController> bike;

    void FixedUpdate() override;

    bool done() const { return phase_ == Phase::Done || failed_; }
    bool failed() const { return failed_; }
    const std::string& failure() const { return failure_; }
    const std::vector<Figure>& figures() const { return figures_; }
    // A hash of every step's pose bits: equal for runs that are identical bit for bit.
    std::uint64_t digest() const { return digest_; }
    std::int64_t steps() const { return steps_; }

private:
    enum class Phase { Start, Launch, Brake, Circle, Coast, Kicker, Hop, Done };

    void Begin(Phase phase, const content::bike_test::Pad& pad);
    void Next();
    bool Settling();
    bool Check();
    void Fail(std::string reason);
    void Add(std::string text, bool inBand) { figures_.push_back({std::move(text), inBand}); }
    float Seconds() const;
    void Launch();
    void Brake();
    void Circle();
    void Coast();
    void Kicker();
    void Hop();

    Phase phase_ = Phase::Start;
    const content::bike_test::Pad* pad_ = nullptr;
    int phaseStep_ = 0;
    int stage_ = 0;
    std::int64_t steps_ = 0;
    bool failed_ = false;
    std::string failure_;
    std::vector<Figure> figures_;
    std::uint64_t digest_ = 14695981039346656037ull;

    // Measurements of the phase in hand.
    float mark_ = -1.0f;
    double sum_ = 0.0;
    int count_ = 0;
    engine::Vector3 origin_;
    float drift_ = 0.0f;
    std::vector<engine::Vector3> samples_;
    float airStart_ = -1.0f, takeoffSpeed_ = 0.0f, landTime_ = -1.0f;
    float frontTouch_ = -1.0f, rearTouch_ = -1.0f, landingPitch_ = 0.0f, worstPitch_ = 0.0f;
    bool wasOnGround_ = true;
    bool jumpStarted_ = false;
};
