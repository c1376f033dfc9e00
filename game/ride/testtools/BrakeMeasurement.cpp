/*
 * Measures one braking at a time and keeps its figures as text for display. Track takes each
 * frame's brake state, opens a measurement or closes it through End, and then hands the frame to
 * Update. brakeStartPos moves on with each update, so distance adds up short steps instead of one
 * straight line.
 */
#include "game/ride/testtools/BrakeMeasurement.h"

#include <cmath>
#include <cstdio>

#include "engine/format/NumberFormat.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/config/RideTuningAssets.h"
#include "game/ride/bike/PlayerController.h"

namespace {
// Where the bike's body is; the last known point without one.
engine::Vector3 BodyPosition(const PlayerController& hub, engine::Vector3 fallback) {
    engine::Rigidbody* body = hub.GetPlayerRigidbody();
    return body ? body->position() : fallback;
}

// A time as minutes, seconds and hundredths: "mm:ss.ff".
std::string MinutesSecondsHundredths(float seconds) {
    // For 75.5 s this is 7550 hundredths, which gives "01:15.50". Negative times count as 0, and
    // minutes wrap at 100 to keep two digits.
    const auto hundredths = static_cast<long long>(std::floor(std::max(0.0f, seconds) * 100.0f));
    const long long minutes = (hundredths / 6000) % 100;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld.%02lld", minutes, (hundredths / 100) % 60,
                  hundredths % 100);
    return buffer;
}
}  // namespace

void BrakeMeasurement::Track(bool braking, const PlayerController& hub, float frameTime) {
    if (braking && hub.PlayerSpeed > 0.0f) {
        if (!isCollectingStats) Start(hub);
    } else if (isCollectingStats) {
        End(hub, frameTime);
    }
    // After End this does nothing, as the flag is already off, so the last frame is not counted
    // twice.
    Update(hub, frameTime);
}

void BrakeMeasurement::Start(const PlayerController& hub) {
    if (isCollectingStats) return;
    distance = 0.0f;
    brakeStartPos = BodyPosition(hub, brakeStartPos);
    brakeTime = 0.0f;
    brakingStartSpeed = hub.PlayerSpeed;
    brakingFinishSpeed = 0.0f;
    isCollectingStats = true;
}

void BrakeMeasurement::Update(const PlayerController& hub, float frameTime) {
    if (!isCollectingStats) return;
    brakeTime += frameTime;
    if (auto global = PlayerParameters::GetGlobalConfig())
        brakingPower = global->GetBrakePower(hub.PlayerSpeed, hub);
    const engine::Vector3 now = BodyPosition(hub, brakeStartPos);
    distance += engine::Vector3::Distance(brakeStartPos, now);
    brakeStartPos = now;
    using engine::NumberFormat;
    text = "brake power: " + NumberFormat::ToString(brakingPower) +
           "\nbrake start speed: " + NumberFormat::ToString(brakingStartSpeed) +
           "\nbrake finish speed: " + NumberFormat::ToString(brakingFinishSpeed) +
           "\nbrake time: " + MinutesSecondsHundredths(brakeTime) +
           "\nbrake distance: " + NumberFormat::ToString(distance);
}

void BrakeMeasurement::End(const PlayerController& hub, float frameTime) {
    if (!isCollectingStats) return;
    // Stored before the update so that the final text shows it; until then the finish speed reads
    // 0.
    brakingFinishSpeed = hub.PlayerSpeed;
    Update(hub, frameTime);
    isCollectingStats = false;
}
