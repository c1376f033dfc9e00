/*
 * Turns raw tuning curves and limits into the numbers that bike physics, rider pose, pedalling,
 * camera, screen effects and ride sounds ask for. A typical getter divides a speed by a maximum
 * from the rider statistics, evaluates a curve at that ratio and scales the result. Bike getters
 * take the statistics of the bike passed in, while camera and screen effects take the player's.
 * Per-version camera arrays are read through one picker that copes with short or empty arrays.
 * Most getters leave the object unchanged, but the damping, offset and field-of-view getters store
 * intermediate results in it, and a camera offset computed on the ground also changes what later
 * calls in the air return.
 */
#include "game/core/config/RideTuningAssets.h"

#include <algorithm>
#include <cmath>

#include "game/core/config/PlayerControllerInterface.h"
#include "game/core/config/PlayerParameters.h"

namespace {

using Self = PlayerGlobalParametersSO;

// The finite test comes first because std::clamp hands a NaN straight back. Infinity therefore
// becomes 0, not 1.
float Clamp01(float v) { return std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f); }

// A speed over a (floored, so positive) maximum; a speed that is not a number reads as 0.
float Ratio(float speed, float max) {
    // The quotient is tested rather than the speed, which catches a NaN or infinite speed and an
    // overflowing division in one place. Nothing is clamped: 50 over 40 gives 1.25 and a negative
    // speed gives a negative ratio, so curves can be sampled outside 0 to 1.
    float r = speed / max;
    return std::isfinite(r) ? r : 0.0f;
}

// The control flag chooses between the two sets of statistics. The result of GetConfig is
// dereferenced without a test, so both configurations have to be available before a getter that
// uses them is called.
const PlayerParametersSO& StatsOf(const PlayerControllerInterface& c) {
    return *PlayerParameters::GetConfig(c.IsControlling());
}
const PlayerParametersSO& PlayerStats() { return *PlayerParameters::GetConfig(true); }

// speed ÷ max and speed ÷ base max of the bike's own statistics.
float OverMax(float speed, const PlayerControllerInterface& c) {
    // GetMaxSpeed takes the bike, so this denominator can differ between bikes that share the same
    // statistics. The base maximum below takes no bike and depends on the statistics alone.
    return Ratio(speed, StatsOf(c).GetMaxSpeed(c));
}
float OverBaseMax(float speed, const PlayerControllerInterface& c) {
    return Ratio(speed, StatsOf(c).GetBaseMaxSpeed());
}
// The camera and screen effects always go by the player's statistics.
float OverPlayerBaseMax(float speed) { return Ratio(speed, PlayerStats().GetBaseMaxSpeed()); }

// Picks the element for the current camera version. The result is a reference either into the
// array or to a static neutral value, which is why the getters returning a curve by reference stay
// valid after the call even for an empty array.
template <class T>
const T& Pick(const std::vector<T>& values) {
    static const T none{};
    if (values.empty()) return none;
    int v = Self::CameraVersion();
    // Each array is checked against its own length. With version 2, an array of three yields
    // element 2 while an array of two falls back to element 0, so arrays of unequal length mix
    // versions.
    if (v >= 0 && static_cast<std::size_t>(v) < values.size()) return values[static_cast<std::size_t>(v)];
    return values.front();
}

}  // namespace

void PlayerGlobalParametersSO::Initialize() {
    // The curve is built in a local and then moved in, so a repeated call replaces the old inverse
    // instead of adding to it. A source key at time 0.5 with value 20 becomes a key at time 20
    // with value 0.5.
    TuningCurve inverted;
    for (const auto& key : playerNoInputRotationOverTime.keys())
        inverted.AddKey({key.value, key.time, key.inTangent, key.outTangent});
    inversedPlayerNoInputRotationOverTime = std::move(inverted);
}

// The booster bonus is added after the curve and leg power, so it counts in full at any speed.
// With a curve value of 0.5, leg power 200 and bonus 10 the result is 110, not 105.
float PlayerGlobalParametersSO::GetAcceleration(float speed, const PlayerControllerInterface& c) const {
    const auto& s = StatsOf(c);
    float v = accelerationCurve.Evaluate(Ratio(speed, s.GetMaxSpeed(c))) * s.legsPower;
    if (c.IsControlling()) v += c.GetBoosterBonus(BoosterEffectType::Acceleration);
    return v;
}

// Here the bonus joins the brake power before the curve is applied, so it fades with speed like
// the rest: power 100, bonus 20 and a curve value of 0.5 give 60. It needs both player control and
// the rear brake; without them the plain brake power is used.
float PlayerGlobalParametersSO::GetBrakePower(float speed, const PlayerControllerInterface& c) const {
    const auto& s = StatsOf(c);
    float power = s.brakesPower;
    if (c.IsControlling() && c.rearBrakeOn()) power += c.GetBoosterBonus(BoosterEffectType::Braking);
    return power * brakeCurve.Evaluate(Ratio(speed, s.GetBaseMaxSpeed()));
}

// The turning bonus widens the maximum angle first, and the curve then scales the sum. The ratio
// uses the bike's current maximum, unlike braking, which uses the base maximum.
float PlayerGlobalParametersSO::GetSteeringAngle(float speed, const PlayerControllerInterface& c) const {
    const auto& s = StatsOf(c);
    float angle = s.maxSteeringAngle;
    if (c.IsControlling()) angle += c.GetBoosterBonus(BoosterEffectType::Turning);
    return angle * steeringAngleOverSpeedCurve.Evaluate(Ratio(speed, s.GetMaxSpeed(c)));
}

// Turning changes both the curve and the denominator. At speed 30 with a base maximum of 40 and a
// maximum of 60, the turning curve is read at 0.5 and the straight one at 0.75, so keys can't be
// copied from one to the other unchanged.
float PlayerGlobalParametersSO::GetFrontWheelFriction(float speed, bool isTurning,
                                                      const PlayerControllerInterface& c) const {
    return isTurning ? frontWheelBrakeFrictionCurveTurn.Evaluate(OverMax(speed, c))
                     : frontWheelBrakeFrictionCurve.Evaluate(OverBaseMax(speed, c));
}

// Keeps the front wheel's pairing of curve and denominator, so both wheels are sampled at the same
// ratio for the same speed and turning state.
float PlayerGlobalParametersSO::GetRearWheelFriction(float speed, bool isTurning,
                                                     const PlayerControllerInterface& c) const {
    return isTurning ? rearWheelBrakeFrictionCurveTurn.Evaluate(OverMax(speed, c))
                     : rearWheelBrakeFrictionCurve.Evaluate(OverBaseMax(speed, c));
}

float PlayerGlobalParametersSO::GetPlayerRotationOverSpeed(float speed,
                                                           const PlayerControllerInterface& c) const {
    return playerRotationOverSpeedCurve.Evaluate(OverBaseMax(speed, c));
}

float PlayerGlobalParametersSO::GetPlayerInputRotationOverSpeed(float speed,
                                                                const PlayerControllerInterface& c) const {
    return playerInputRotationOverSpeed.Evaluate(OverBaseMax(speed, c));
}

float PlayerGlobalParametersSO::GetPlayerPedalsRotationOverSpeed(float speed,
                                                                 const PlayerControllerInterface& c) const {
    return playerRotationPedals.Evaluate(OverMax(speed, c));
}

// Shares its curve with GetPlayerPedalsRotationOverSpeed, so editing that curve alters the rider's
// rotation and position together.
float PlayerGlobalParametersSO::GetPlayerPosChange(float speed, const PlayerControllerInterface& c) const {
    return playerRotationPedals.Evaluate(OverMax(speed, c)) * playerPosChange;
}

// The curve gives a fraction of the maximum angle, and t reaches it as passed. A curve value of
// 0.5 with a maximum of 10 gives 5.
float PlayerGlobalParametersSO::GetPlayerRotWhilePedaling(float t) const {
    return playerRotWhilePedalingCurve.Evaluate(t) * pedalsRotMaxAngle;
}

// Only the rear brake switches to the braking limit; the front brake is not consulted.
float PlayerGlobalParametersSO::GetMaxRotOnInput(const PlayerControllerInterface& c) const {
    return c.rearBrakeOn() ? maxRotOnBraking : maxRotOnInput;
}

float PlayerGlobalParametersSO::GetDistanceToGroundToRotate(float t, int i) const {
    // This test has to come before the index fallback, because index 0 does not exist in an empty
    // list.
    if (distanceToGroundToRotatePlayer.empty()) return 0.0f;
    if (i < 0 || static_cast<std::size_t>(i) >= distanceToGroundToRotatePlayer.size()) i = 0;
    return distanceToGroundToRotatePlayer[static_cast<std::size_t>(i)].Evaluate(t);
}

// The threshold is a fraction of the base maximum, not a speed: 0.8 with a base of 40 allows
// pedals below 32 and refuses them at exactly 32. Whether the bike is turning is left to the
// caller.
bool PlayerGlobalParametersSO::CanUsePedals(float speed, const PlayerControllerInterface& c) const {
    return OverBaseMax(speed, c) < speedToDisablePedalsOnTurn;
}

// Clamping caps the result at the multiplier once the base maximum is reached, so 50 over 40
// counts as 1. A negative speed gives 0 instead of turning the pedals backwards.
float PlayerGlobalParametersSO::GetPedalsSpeed(float speed, const PlayerControllerInterface& c) const {
    return pedalsSpeedMultiplier * Clamp01(OverBaseMax(speed, c));
}

float PlayerGlobalParametersSO::GetBodyAnimSpeed(float speed, const PlayerControllerInterface& c) const {
    return Clamp01(OverBaseMax(speed, c));
}

// Forms a hysteresis with CanResumePedaling. With a base of 40, a stop fraction of 0.9 and a
// resume fraction of 0.7, pedalling may stop from 36 and resume below 28. In between both return
// false, so the caller has to remember its state. A NaN speed also makes both false.
bool PlayerGlobalParametersSO::CanStopPedaling(float speed, const PlayerControllerInterface& c) const {
    return speed >= StatsOf(c).GetBaseMaxSpeed() * speedToStopPedaling;
}

bool PlayerGlobalParametersSO::CanResumePedaling(float speed, const PlayerControllerInterface& c) const {
    return speed < StatsOf(c).GetBaseMaxSpeed() * speedToResumePedaling;
}

// The speed comes from the bike passed in, but the maximum is the player's, whichever bike that
// is.
float PlayerGlobalParametersSO::GetBlurValue(const PlayerControllerInterface& c) const {
    return blurOverSpeedCurve.Evaluate(OverPlayerBaseMax(c.GetPlayerSpeed())) * maxBlurValue;
}

float PlayerGlobalParametersSO::GetChromaticAberration() const {
    const auto* bike = PlayerControllerInterface::Controlled();
    if (!bike) return 0.0f;
    return chromaticAberrationCurve.Evaluate(OverPlayerBaseMax(bike->GetPlayerSpeed()));
}

// These accessors return the element for the version in force at the moment of the call. A float
// read from an empty array is 0, which also turns off the tilt terms below, since they demand a
// non-zero addition and maximum angle.
engine::Vector3 Self::offsetMin() const { return Pick(offsetsMin); }
engine::Vector3 Self::offsetMax() const { return Pick(offsetsMax); }
float Self::offsetLerpSpeed() const { return Pick(offsetsLerpSpeed); }
float Self::offsetYtoAdd() const { return Pick(offsetsYtoAdd); }
float Self::offsetYmaxAngle() const { return Pick(offsetsYmaxAngle); }
float Self::offsetZtoAdd() const { return Pick(offsetsZtoAdd); }
float Self::offsetZmaxAngle() const { return Pick(offsetsZmaxAngle); }
const TuningCurve& Self::offsetXCurve() const { return Pick(offsetXCurves); }
const TuningCurve& Self::offsetYCurve() const { return Pick(offsetYCurves); }
const TuningCurve& Self::offsetZCurve() const { return Pick(offsetZCurves); }
const TuningCurve& Self::playerInputXOffsetCurve() const { return Pick(playerInputXOffsetCurves); }
float Self::cameraScreenYvalue() const { return Pick(cameraScreenYvalues); }
float Self::screenYToAdd() const { return Pick(screensYToAdd); }
float Self::screenYMaxAngle() const { return Pick(screensYMaxAngle); }
float Self::cameraScreenYLerp() const { return Pick(cameraScreenYLerps); }
engine::Vector3 Self::jumpOffsetMin() const { return Pick(jumpOffsetsMin); }
engine::Vector3 Self::jumpOffsetMax() const { return Pick(jumpOffsetsMax); }
float Self::jumpOffsetYtoAdd() const { return Pick(jumpOffsetsYtoAdd); }
float Self::jumpOffsetYmaxAngle() const { return Pick(jumpOffsetsYmaxAngle); }
float Self::jumpOffsetZtoAdd() const { return Pick(jumpOffsetsZtoAdd); }
float Self::jumpOffsetZmaxAngle() const { return Pick(jumpOffsetsZmaxAngle); }
const TuningCurve& Self::cameraScreenYCurve() const { return Pick(cameraScreenYCurves); }
const TuningCurve& Self::jumpOffsetXCurve() const { return Pick(jumpOffsetXCurves); }
const TuningCurve& Self::jumpOffsetYCurve() const { return Pick(jumpOffsetYCurves); }
const TuningCurve& Self::jumpOffsetZCurve() const { return Pick(jumpOffsetZCurves); }
float Self::maxAmplitudeGain() const { return Pick(maxAmplitudesGain); }
float Self::maxAmplitudeGainJump() const { return Pick(maxAmplitudesGainJump); }
const TuningCurve& Self::fovCurve() const { return Pick(fovCurves); }
float Self::fovMin() const { return Pick(fovsMin); }
float Self::fovMax() const { return Pick(fovsMax); }

// Each axis moves from its minimum towards its maximum along its own curve at one shared speed
// ratio: minimum 1, maximum 3 and a curve value of 0.25 give 1.5.
engine::Vector3 PlayerGlobalParametersSO::GetCameraDamping(float speed) {
    dampingDiff = dampingMax - dampingMin;
    float r = OverPlayerBaseMax(speed);
    dampingValue = engine::Vector3(dampingMin.x + dampingDiff.x * dampingXCurve.Evaluate(r),
                                   dampingMin.y + dampingDiff.y * dampingYCurve.Evaluate(r),
                                   dampingMin.z + dampingDiff.z * dampingZCurve.Evaluate(r));
    return dampingValue;
}

engine::Vector3 PlayerGlobalParametersSO::GetCameraOffset(const PlayerControllerInterface& c) {
    float angle = c.GetAngleClamped();
    // A non-finite angle must be dropped here. Otherwise it would reach y and z and, through the
    // write into jumpOffsetsMin below, remain stored for later calls.
    if (!std::isfinite(angle)) angle = 0.0f;
    if (c.isOnGround()) {
        engine::Vector3 min = offsetMin();
        offsetDiff = offsetMax() - min;
        float r = OverPlayerBaseMax(c.GetPlayerSpeed());
        float x = min.x + offsetDiff.x * offsetXCurve().Evaluate(r);
        float y = min.y + offsetDiff.y * offsetYCurve().Evaluate(r);
        float z = min.z + offsetDiff.z * offsetZCurve().Evaluate(r);
        // The tilt share is linear in the angle: an addition of 0.5 at 15 degrees with a maximum
        // of 30 raises y by 0.25. The positive maximum keeps the division away from zero.
        if (offsetYtoAdd() > 0.0f && offsetYmaxAngle() > 0.0f)
            y += offsetYtoAdd() * angle / offsetYmaxAngle();
        // On the ground z accepts a negative addition, whereas y, and both axes in the air, apply
        // only a positive one.
        if (offsetZtoAdd() != 0.0f && offsetZmaxAngle() > 0.0f)
            z += offsetZtoAdd() * angle / offsetZmaxAngle();
        int version = CameraVersion();
        // Version 0 keeps its loaded air minimum. A version beyond the array is not written
        // either, because Pick would read element 0 for it. The stored y and z already include the
        // ground tilt, and x keeps its loaded value.
        if (version >= 1 && static_cast<std::size_t>(version) < jumpOffsetsMin.size()) {
            jumpOffsetsMin[static_cast<std::size_t>(version)].y = y;
            jumpOffsetsMin[static_cast<std::size_t>(version)].z = z;
        }
        offsetValue = engine::Vector3(x, y, z);
    } else {
        engine::Vector3 min = jumpOffsetMin();
        // The span is taken from the possibly overwritten minimum, so the curve still ends at the
        // configured maximum. If the ground left y at 2 and the maximum is 5, curve values 0 and 1
        // give 2 and 5 before tilt.
        offsetDiff = jumpOffsetMax() - min;
        // In the air the curves run over time in air, not speed.
        float t = c.timeInAir();
        float x = min.x + offsetDiff.x * jumpOffsetXCurve().Evaluate(t);
        float y = min.y + offsetDiff.y * jumpOffsetYCurve().Evaluate(t);
        float z = min.z + offsetDiff.z * jumpOffsetZCurve().Evaluate(t);
        if (jumpOffsetYtoAdd() > 0.0f && jumpOffsetYmaxAngle() > 0.0f)
            y += jumpOffsetYtoAdd() * angle / jumpOffsetYmaxAngle();
        if (jumpOffsetZtoAdd() > 0.0f && jumpOffsetZmaxAngle() > 0.0f)
            z += jumpOffsetZtoAdd() * angle / jumpOffsetZmaxAngle();
        offsetValue = engine::Vector3(x, y, z);
    }
    return offsetValue;
}

float PlayerGlobalParametersSO::GetScreenY(const PlayerControllerInterface& c) const {
    float angle = c.GetAngleClamped();
    if (!std::isfinite(angle)) angle = 0.0f;
    // The tilt is added on the ground and in the air alike. An addition of 0.1 at angle -10 with a
    // maximum of 20 gives -0.05; a zero maximum skips the division.
    float a = (screenYToAdd() != 0.0f && screenYMaxAngle() != 0.0f)
                  ? screenYToAdd() * angle / screenYMaxAngle()
                  : 0.0f;
    return c.isOnGround() ? a + cameraScreenYvalue() : a + cameraScreenYCurve().Evaluate(c.timeInAir());
}

// The peak gain varies by camera version, but the curves are shared by all versions. Speed drives
// both cases, even in the air.
float PlayerGlobalParametersSO::GetCameraAmplitude(const PlayerControllerInterface& c) const {
    float r = OverPlayerBaseMax(c.GetPlayerSpeed());
    return c.isOnGround() ? maxAmplitudeGain() * amplitudeCurve.Evaluate(r)
                          : maxAmplitudeGainJump() * amplitudeCurveJump.Evaluate(r);
}

float PlayerGlobalParametersSO::GetCameraFrequency(const PlayerControllerInterface& c) const {
    float r = OverPlayerBaseMax(c.GetPlayerSpeed());
    return c.isOnGround() ? maxFrequencyGain * frequencyCurve.Evaluate(r)
                          : maxFrequencyGainJump * frequencyCurveJump.Evaluate(r);
}

// Unlike the other camera getters this one prefers the actual maximum speed over the base. The
// limits 60 and 80 with a curve value of 0.5 give 70.
float PlayerGlobalParametersSO::GetFov(float speed) {
    fovDiff = fovMax() - fovMin();
    const auto& stats = PlayerStats();
    const auto* bike = PlayerControllerInterface::Controlled();
    // Without a controlled bike there is no slope or road to read: the base maximum serves.
    float max = bike ? stats.GetMaxSpeed(*bike) : stats.GetBaseMaxSpeed();
    return fovMin() + fovDiff * fovCurve().Evaluate(Ratio(speed, max));
}

namespace {

// Sounds are measured against the statistics of the bike that makes them, not the player's as the
// camera is.
float AudioOverBaseMax(const PlayerControllerInterface& c) { return OverBaseMax(c.GetPlayerSpeed(), c); }

}  // namespace

float AudioConfigSO::GetPedalingFrequency(const PlayerControllerInterface& c) const {
    return pedalingFrequencyCurve.Evaluate(AudioOverBaseMax(c));
}
float AudioConfigSO::GetPedalingVolume(const PlayerControllerInterface& c) const {
    return pedalingVolumeCurve.Evaluate(AudioOverBaseMax(c));
}
float AudioConfigSO::GetBrakevolume(const PlayerControllerInterface& c) const {
    return brakeVolumeCurve.Evaluate(AudioOverBaseMax(c));
}
float AudioConfigSO::GetEnviroWindVolume(const PlayerControllerInterface& c) const {
    return enviroWindCurve.Evaluate(AudioOverBaseMax(c));
}
// The in-air getters use time in air and do not check that the bike is airborne; choosing between
// them and the ground versions is up to the caller.
float AudioConfigSO::GetEnviroWindInAirVolume(const PlayerControllerInterface& c) const {
    return enviroWindInAirCurve.Evaluate(c.timeInAir());
}
float AudioConfigSO::GetAmbientVolume(const PlayerControllerInterface& c) const {
    return ambientCurve.Evaluate(AudioOverBaseMax(c));
}
float AudioConfigSO::GetAmbientInAirVolume(const PlayerControllerInterface& c) const {
    return ambientInAirCurve.Evaluate(c.timeInAir());
}
float AudioConfigSO::GetAmbientBirdsVolume(const PlayerControllerInterface& c) const {
    return ambientBirdsCurve.Evaluate(AudioOverBaseMax(c));
}
float AudioConfigSO::GetAmbientBirdsInAirVolume(const PlayerControllerInterface& c) const {
    return ambientBirdsInAirCurve.Evaluate(c.timeInAir());
}
float AudioConfigSO::GetAmbientCrowdVolume(const PlayerControllerInterface& c) const {
    return ambientCrowdCurve.Evaluate(AudioOverBaseMax(c));
}
float AudioConfigSO::GetAmbientCrowdInAirVolume(const PlayerControllerInterface& c) const {
    return ambientCrowdInAircurve.Evaluate(c.timeInAir());
}
float AudioConfigSO::GetBikeChainVolume(const PlayerControllerInterface& c) const {
    return bikeChainVolumeCurve.Evaluate(AudioOverBaseMax(c));
}
float AudioConfigSO::GetBikeChainPitch(const PlayerControllerInterface& c) const {
    return bikeChainPitchCurve.Evaluate(AudioOverBaseMax(c));
}
float AudioConfigSO::GetBikeChainVolumeInAir(const PlayerControllerInterface& c) const {
    return bikeInAirChainVolumeCurve.Evaluate(c.timeInAir());
}
float AudioConfigSO::GetBikeChainPitchInAir(const PlayerControllerInterface& c) const {
    return bikeInAirChainPitchCurve.Evaluate(c.timeInAir());
}
// Surface sounds depend on speed alone. The caller decides which surface is being ridden on.
float AudioConfigSO::GetDirtSoundVolume(const PlayerControllerInterface& c) const {
    return dirtSoundVolumeCurve.Evaluate(AudioOverBaseMax(c));
}
float AudioConfigSO::GetDirtSoundPitch(const PlayerControllerInterface& c) const {
    return dirtSoundPitchCurve.Evaluate(AudioOverBaseMax(c));
}
float AudioConfigSO::GetGrassSoundVolume(const PlayerControllerInterface& c) const {
    return grassSoundVolumeCurve.Evaluate(AudioOverBaseMax(c));
}
float AudioConfigSO::GetGrassSoundPitch(const PlayerControllerInterface& c) const {
    return grassSoundPitchCurve.Evaluate(AudioOverBaseMax(c));
}
float AudioConfigSO::GetWoodSoundVolume(const PlayerControllerInterface& c) const {
    return woodSoundVolumeCurve.Evaluate(AudioOverBaseMax(c));
}
float AudioConfigSO::GetWoodSoundPitch(const PlayerControllerInterface& c) const {
    return woodSoundPitchCurve.Evaluate(AudioOverBaseMax(c));
}
// Uses the speed at the moment of the call, so calling after an impact has slowed the bike gives
// the value for the reduced speed.
float AudioConfigSO::GetCollisionSoundvolume(const PlayerControllerInterface& c) const {
    return collisionSoundVolumeCurve.Evaluate(AudioOverBaseMax(c));
}
