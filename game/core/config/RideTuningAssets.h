/*
 * Declares the data that shapes a ride and the getters through which it is read: one structure for
 * physics, rider, effects and camera, another for sound. Each is paired with a field list that
 * names the members taking part in JSON conversion. Members missing from a list are worked out at
 * run time. Once the data is in place, Initialize has to run before the inverted no-input curve is
 * used. Getters that take a bike read its state at the time of the call, while those taking a
 * plain time or ratio pass it to their curve unchanged.
 */
#pragma once

#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/math/Vector3.h"
#include "game/core/config/AssetJson.h"
#include "game/core/config/TuningCurve.h"

// A forward declaration is enough because only references to the class appear here. Inline getters
// in this header therefore cannot call into a bike; those that do are defined in the source file.
class PlayerControllerInterface;

// The ride's shared tuning: physics, rider, pedalling, effects and camera. The ride never
// reads a curve itself; the getters normalise the speed by the bike's own maximum speed
// ("speed ÷ max") or its base maximum speed ("÷ base max") from the rider statistics its
// control flag selects, and the camera and screen effects by the player's. Speeds are km/h.
//
// Arrays "per camera version" are indexed by the remote A/B camera version, element 0 when
// that is no valid index (and a neutral value when an array is empty).
struct PlayerGlobalParametersSO {
    // Members written with empty braces start at 0 and the others at the default shown, which is
    // what they hold until a value is assigned.
    float JumpForce{};
    float DelayAfterApplyFrontForce{};
    float FrontWheelTorque{};
    float DelayAfterApplyFrontTorque{};
    float RearWheelTorque{};
    float ikHandWeight = 1.0f;
    float playerIdleRotation = -15.0f;
    // Read at speed ÷ max and multiplied by the rider's leg power; the acceleration bonus is not
    // scaled by it.
    TuningCurve accelerationCurve;
    // Read at speed ÷ base max and multiplied by the brake power, including any braking bonus.
    TuningCurve brakeCurve;
    // Neither brake multiplier enters GetBrakePower. They are handed out as they are, so the
    // caller has to apply them.
    float frontBrakeMultiplier = 1.0f;
    float rearBrakeMultiplier = 1.0f;
    // A fraction of the base maximum, not km/h. At 0 no speed from standstill upwards allows
    // pedalling through CanUsePedals.
    float speedToDisablePedalsOnTurn{};
    // The pedal speed reached at the base maximum and held above it.
    float pedalsSpeedMultiplier{};
    // Both thresholds are fractions of the base maximum. Keep the resume fraction below the stop
    // fraction, as with 0.7 and 0.9: if it were higher, speeds between them would satisfy both
    // tests at once and a caller could flip back and forth.
    float speedToStopPedaling{};
    float speedToResumePedaling{};
    float pedalingPauseTimeAfterFall{};
    float timeInAirForHardFallAnim{};
    float frontSpring = 1850.0f;
    float rearSpring = 1850.0f;
    float damperOnJump = 500.0f;
    float minSpeedToTriggerJumpAnim = 20.0f;
    int angleCalculationsCount = 100;
    int playerBaseMass = 70;
    // One curve per index given to GetDistanceToGroundToRotate; an empty list makes that getter
    // return 0.
    std::vector<TuningCurve> distanceToGroundToRotatePlayer;
    // Keyed in raw speed rather than a ratio, so its keys run over values such as 0 to 60 instead
    // of 0 to 1.
    TuningCurve gravelFxScaleOverSpeed;
    // The straight-line friction curves are keyed by speed ÷ base max, while their turning
    // counterparts use speed ÷ max. The same key position stands for different speeds in the two
    // pairs whenever those maxima differ.
    TuningCurve frontWheelBrakeFrictionCurve;
    TuningCurve rearWheelBrakeFrictionCurve;
    float frictionBlendSpeedInput{};
    float frictionBlendSpeedNoInput{};
    float accelerationNoInputMassMultiplier = 300.0f;
    float massOffset{};
    float massModifier{};
    float damperOffset{};
    float damperModifier{};
    TuningCurve frontWheelBrakeFrictionCurveTurn;
    TuningCurve rearWheelBrakeFrictionCurveTurn;
    // A factor on the maximum steering angle after the turning bonus has been added, read at speed
    // ÷ max.
    TuningCurve steeringAngleOverSpeedCurve;
    float steeringRotationSpeed = 1.0f;
    TuningCurve playerRotationOverSpeedCurve;
    TuningCurve playerInputRotationOverSpeed;
    TuningCurve playerInputRotationOverTime;
    // Rotation over time without input. It should rise or fall strictly, since Initialize swaps
    // times and values to get from a rotation back to its time.
    TuningCurve playerNoInputRotationOverTime;
    // Derived data, absent from the field list and filled only by Initialize. Changing the source
    // curve afterwards leaves this one stale until Initialize runs again.
    TuningCurve inversedPlayerNoInputRotationOverTime;
    float terrainRotLerpSpeed{};
    // The rear brake decides which of these two limits GetMaxRotOnInput returns.
    float maxRotOnInput{};
    float maxRotOnBraking{};
    float inputRotLerpSpeed{};
    float noInputRotLerpSpeed{};
    TuningCurve maxRotOnTerrainCurve;
    // Read at speed ÷ max and used twice: directly as the pedalling rotation, and multiplied by
    // playerPosChange as the position shift.
    TuningCurve playerRotationPedals;
    // Scales playerRotWhilePedalingCurve, whose values are therefore fractions of this angle.
    float pedalsRotMaxAngle{};
    TuningCurve playerRotWhilePedalingCurve;
    float playerPosChange{};
    float pedalsRotLerpSpeed{};
    // Damping is common to all camera versions, unlike the offsets below. Each axis blends from
    // minimum to maximum by its own curve.
    engine::Vector3 dampingMin;
    engine::Vector3 dampingMax;
    TuningCurve dampingXCurve;
    TuningCurve dampingYCurve;
    TuningCurve dampingZCurve;
    // The two ends of the ground offset: a curve value of 0 gives the minimum and 1 the maximum.
    // Neither has to be the smaller number, because the difference between them may be negative on
    // an axis.
    std::vector<engine::Vector3> offsetsMin;
    std::vector<engine::Vector3> offsetsMax;
    std::vector<float> offsetsLerpSpeed;
    // Extra height at the full tilt angle, growing linearly with the angle. It applies only when
    // both this value and its maximum angle are positive.
    std::vector<float> offsetsYtoAdd;
    std::vector<float> offsetsYmaxAngle;
    // Unlike the height addition, this one may be negative on the ground; 0 turns it off.
    std::vector<float> offsetsZtoAdd;
    std::vector<float> offsetsZmaxAngle;
    // The ground offset curves are keyed by the player's speed ÷ base max, whereas the jump offset
    // curves further down are keyed by time in air.
    std::vector<TuningCurve> offsetXCurves;
    std::vector<TuningCurve> offsetYCurves;
    std::vector<TuningCurve> offsetZCurves;
    // Scratch of the camera getters, overwritten by each call.
    engine::Vector3 dampingDiff;
    // Written by both the ground and the air branch of GetCameraOffset, so it holds the span of
    // whichever ran last.
    engine::Vector3 offsetDiff;
    engine::Vector3 dampingValue;
    engine::Vector3 offsetValue;
    // Keyed by the time the caller passes to GetInputOffsetX; the first and last key times are
    // available through their own getters.
    std::vector<TuningCurve> playerInputXOffsetCurves;
    // The base screen height on the ground. In the air cameraScreenYCurves takes its place,
    // evaluated over time in air.
    std::vector<float> cameraScreenYvalues;
    // The tilt part of the screen height, added on the ground and in the air. Its sign is free,
    // and a maximum angle of 0 turns it off.
    std::vector<float> screensYToAdd;
    std::vector<float> screensYMaxAngle;
    std::vector<float> cameraScreenYLerps;
    // Not constant at run time: for camera versions from 1 on, GetCameraOffset overwrites y and z
    // of that version's element on every ground call. Only x, and the whole of element 0, keep
    // their loaded values.
    std::vector<engine::Vector3> jumpOffsetsMin;
    std::vector<engine::Vector3> jumpOffsetsMax;
    // In the air both the y and the z addition have to be positive to take effect.
    std::vector<float> jumpOffsetsYtoAdd;
    std::vector<float> jumpOffsetsYmaxAngle;
    std::vector<float> jumpOffsetsZtoAdd;
    std::vector<float> jumpOffsetsZmaxAngle;
    std::vector<TuningCurve> cameraScreenYCurves;
    std::vector<TuningCurve> jumpOffsetXCurves;
    std::vector<TuningCurve> jumpOffsetYCurves;
    std::vector<TuningCurve> jumpOffsetZCurves;
    // The peak gain depends on the camera version, while amplitudeCurve is shared, so reshaping
    // that curve affects every version.
    std::vector<float> maxAmplitudesGain;
    TuningCurve amplitudeCurve;
    // Frequency has no per-version values; the ground and air peaks apply to all camera versions.
    float maxFrequencyGain{};
    TuningCurve frequencyCurve;
    std::vector<float> maxAmplitudesGainJump;
    TuningCurve amplitudeCurveJump;
    float maxFrequencyGainJump{};
    TuningCurve frequencyCurveJump;
    // Keyed by the player's speed ÷ max while a bike is controlled and ÷ base max otherwise. A
    // curve value of 0 gives the minimum field of view and 1 the maximum.
    std::vector<TuningCurve> fovCurves;
    std::vector<float> fovsMin;
    std::vector<float> fovsMax;
    // Scratch rewritten by each GetFov call, and left out of the field list for that reason.
    float fovDiff{};
    // Its value is returned as it is, with no separate maximum, whereas the blur curve is scaled
    // by maxBlurValue.
    TuningCurve chromaticAberrationCurve;
    float maxBlurValue{};
    TuningCurve blurOverSpeedCurve;

    // Builds the inverted no-input curve: each key of `playerNoInputRotationOverTime` with
    // time and value swapped and its tangents kept. A source that is not strictly monotonic
    // loses the keys whose value repeats an earlier one.
    void Initialize();

    // The remote A/B camera version the per-version arrays are read with.
    static int CameraVersion();

    // Drive, brakes, steering (c = the bike's hub).
    float GetAcceleration(float speed, const PlayerControllerInterface& c) const;
    float GetBrakePower(float speed, const PlayerControllerInterface& c) const;
    // The result is the limit for this speed, not the current angle of the handlebar.
    float GetSteeringAngle(float speed, const PlayerControllerInterface& c) const;
    float GetFrontWheelFriction(float speed, bool isTurning, const PlayerControllerInterface& c) const;
    float GetRearWheelFriction(float speed, bool isTurning, const PlayerControllerInterface& c) const;

    // Rider lean and pedalling sway.
    float GetPlayerRotationOverSpeed(float speed, const PlayerControllerInterface& c) const;
    float GetPlayerInputRotationOverSpeed(float speed, const PlayerControllerInterface& c) const;
    float GetPlayerPedalsRotationOverSpeed(float speed, const PlayerControllerInterface& c) const;
    float GetPlayerPosChange(float speed, const PlayerControllerInterface& c) const;
    float GetPlayerRotWhilePedaling(float t) const;
    float GetInputRotOverTime(float t) const { return playerInputRotationOverTime.Evaluate(t); }
    float GetPlayerRotNoInputOverTime(float t) const { return playerNoInputRotationOverTime.Evaluate(t); }
    // The way back from a rotation to the time at which the no-input curve has it. If that curve
    // has a key at time 0.5 with value 20, passing 20 gives 0.5, and
    // GetPlayerRotNoInputOverTime(0.5) gives 20 again. Needs Initialize to have run.
    float GetTimeFromNoInputCurve(float v) const { return inversedPlayerNoInputRotationOverTime.Evaluate(v); }
    float GetMaxRotOnInput(const PlayerControllerInterface& c) const;
    // The argument goes to the curve unchanged, so any normalising or limiting is the caller's
    // job.
    float GetMaxRotOnTerrain(float r) const { return maxRotOnTerrainCurve.Evaluate(r); }

    // Ground test and pedals. An index outside the curve list reads curve 0.
    float GetDistanceToGroundToRotate(float t, int i) const;
    bool CanUsePedals(float speed, const PlayerControllerInterface& c) const;
    float GetPedalsSpeed(float speed, const PlayerControllerInterface& c) const;
    float GetBodyAnimSpeed(float speed, const PlayerControllerInterface& c) const;
    // Only answers whether the speed permits it; whether the rider is pedalling at present is kept
    // by the caller.
    bool CanStopPedaling(float speed, const PlayerControllerInterface& c) const;
    bool CanResumePedaling(float speed, const PlayerControllerInterface& c) const;

    // Effects.
    float GetGravelScale(float speed) const { return gravelFxScaleOverSpeed.Evaluate(speed); }
    // Speed comes from the bike given here, while GetChromaticAberration looks up the controlled
    // bike itself.
    float GetBlurValue(const PlayerControllerInterface& c) const;
    // 0 without a controlled bike.
    float GetChromaticAberration() const;

    float GetSteeringRotationSpeed() const { return steeringRotationSpeed; }
    float GetPedalingPauseAfterFall() const { return pedalingPauseTimeAfterFall; }
    float GetFrontBrakeMultiplier() const { return frontBrakeMultiplier; }
    float GetRearBrakeMultiplier() const { return rearBrakeMultiplier; }
    float GetTimeInAirForFallAnim() const { return timeInAirForHardFallAnim; }
    float GetFrontSpring() const { return frontSpring; }
    float GetRearSpring() const { return rearSpring; }
    float GetJumpDamper() const { return damperOnJump; }
    float GetMinSpeedToTriggerJumpAnim() const { return minSpeedToTriggerJumpAnim; }

    // The camera version's element of each per-version array.
    engine::Vector3 offsetMin() const;
    engine::Vector3 offsetMax() const;
    float offsetLerpSpeed() const;
    float offsetYtoAdd() const;
    float offsetYmaxAngle() const;
    float offsetZtoAdd() const;
    float offsetZmaxAngle() const;
    // Curves are returned by reference into their array, so don't hold on to one while the array
    // may be reassigned or resized.
    const TuningCurve& offsetXCurve() const;
    const TuningCurve& offsetYCurve() const;
    const TuningCurve& offsetZCurve() const;
    const TuningCurve& playerInputXOffsetCurve() const;
    float cameraScreenYvalue() const;
    float screenYToAdd() const;
    float screenYMaxAngle() const;
    float cameraScreenYLerp() const;
    engine::Vector3 jumpOffsetMin() const;
    engine::Vector3 jumpOffsetMax() const;
    float jumpOffsetYtoAdd() const;
    float jumpOffsetYmaxAngle() const;
    float jumpOffsetZtoAdd() const;
    float jumpOffsetZmaxAngle() const;
    const TuningCurve& cameraScreenYCurve() const;
    const TuningCurve& jumpOffsetXCurve() const;
    const TuningCurve& jumpOffsetYCurve() const;
    const TuningCurve& jumpOffsetZCurve() const;
    float maxAmplitudeGain() const;
    float maxAmplitudeGainJump() const;
    const TuningCurve& fovCurve() const;
    float fovMin() const;
    float fovMax() const;

    // Camera (race camera and HUD). The ground offset also becomes the version's air-offset
    // minimum (y and z) from camera version 1 on, so that a jump starts from it.
    engine::Vector3 GetCameraDamping(float speed);
    // Not const, and the order of calls matters: the last ground call sets where the air offset
    // starts, so an airborne call without an earlier ground call starts from the loaded minimum.
    engine::Vector3 GetCameraOffset(const PlayerControllerInterface& c);
    float GetScreenY(const PlayerControllerInterface& c) const;
    float GetCameraAmplitude(const PlayerControllerInterface& c) const;
    float GetCameraFrequency(const PlayerControllerInterface& c) const;
    // Not const because it stores fovDiff. The speed is the caller's, but the maximum it is
    // divided by comes from the controlled bike.
    float GetFov(float speed);
    float GetInputOffsetX(float t) const { return playerInputXOffsetCurve().Evaluate(t); }
    // Together with the last time this bounds the input curve, so a caller can keep its running
    // time within the keyed range.
    float GetInputOffsetXMinTime() const { return playerInputXOffsetCurve().FirstTime(); }
    float GetInputOffsetXMaxTime() const { return playerInputXOffsetCurve().LastTime(); }
};
// A new tuning member has to be added here as well to take part in the conversion. The inverted
// curve, the four camera scratch vectors and fovDiff are left out because they are computed.
ENGINE_JSON_FIELDS(PlayerGlobalParametersSO, JumpForce, DelayAfterApplyFrontForce, FrontWheelTorque,
                   DelayAfterApplyFrontTorque, RearWheelTorque, ikHandWeight, playerIdleRotation,
                   accelerationCurve, brakeCurve, frontBrakeMultiplier, rearBrakeMultiplier,
                   speedToDisablePedalsOnTurn, pedalsSpeedMultiplier, speedToStopPedaling,
                   speedToResumePedaling, pedalingPauseTimeAfterFall, timeInAirForHardFallAnim, frontSpring,
                   rearSpring, damperOnJump, minSpeedToTriggerJumpAnim, angleCalculationsCount,
                   playerBaseMass, distanceToGroundToRotatePlayer, gravelFxScaleOverSpeed,
                   frontWheelBrakeFrictionCurve, rearWheelBrakeFrictionCurve, frictionBlendSpeedInput,
                   frictionBlendSpeedNoInput, accelerationNoInputMassMultiplier, massOffset, massModifier,
                   damperOffset, damperModifier, frontWheelBrakeFrictionCurveTurn,
                   rearWheelBrakeFrictionCurveTurn, steeringAngleOverSpeedCurve, steeringRotationSpeed,
                   playerRotationOverSpeedCurve, playerInputRotationOverSpeed, playerInputRotationOverTime,
                   playerNoInputRotationOverTime, terrainRotLerpSpeed, maxRotOnInput, maxRotOnBraking,
                   inputRotLerpSpeed, noInputRotLerpSpeed, maxRotOnTerrainCurve, playerRotationPedals,
                   pedalsRotMaxAngle, playerRotWhilePedalingCurve, playerPosChange, pedalsRotLerpSpeed,
                   dampingMin, dampingMax, dampingXCurve, dampingYCurve, dampingZCurve, offsetsMin,
                   offsetsMax, offsetsLerpSpeed, offsetsYtoAdd, offsetsYmaxAngle, offsetsZtoAdd,
                   offsetsZmaxAngle, offsetXCurves, offsetYCurves, offsetZCurves, playerInputXOffsetCurves,
                   cameraScreenYvalues, screensYToAdd, screensYMaxAngle, cameraScreenYLerps, jumpOffsetsMin,
                   jumpOffsetsMax, jumpOffsetsYtoAdd, jumpOffsetsYmaxAngle, jumpOffsetsZtoAdd,
                   jumpOffsetsZmaxAngle, cameraScreenYCurves, jumpOffsetXCurves, jumpOffsetYCurves,
                   jumpOffsetZCurves, maxAmplitudesGain, amplitudeCurve, maxFrequencyGain, frequencyCurve,
                   maxAmplitudesGainJump, amplitudeCurveJump, maxFrequencyGainJump, frequencyCurveJump,
                   fovCurves, fovsMin, fovsMax, chromaticAberrationCurve, maxBlurValue, blurOverSpeedCurve)

// The volume and pitch curves of the ride sounds.
struct AudioConfigSO {
    // Curves come in pairs for several sounds: the plain one is keyed by speed ÷ base max, the
    // in-air one by time in air. Their keys have different units and can't be exchanged.
    TuningCurve enviroWindCurve;
    TuningCurve enviroWindInAirCurve;
    TuningCurve ambientCurve;
    TuningCurve ambientInAirCurve;
    TuningCurve ambientBirdsCurve;
    TuningCurve ambientBirdsInAirCurve;
    TuningCurve ambientCrowdCurve;
    // The lower-case c in the name is repeated in the getter and the field list, so a rename has
    // to cover all three.
    TuningCurve ambientCrowdInAircurve;
    TuningCurve bikeChainVolumeCurve;
    TuningCurve bikeChainPitchCurve;
    TuningCurve bikeInAirChainVolumeCurve;
    TuningCurve bikeInAirChainPitchCurve;
    TuningCurve collisionSoundVolumeCurve;
    // Keyed by the time in air that the caller supplies, not by speed as the collision curve is.
    TuningCurve landSoundVolumeCurve;
    TuningCurve pedalingVolumeCurve;
    TuningCurve pedalingFrequencyCurve;
    TuningCurve dirtSoundVolumeCurve;
    TuningCurve dirtSoundPitchCurve;
    TuningCurve grassSoundVolumeCurve;
    TuningCurve grassSoundPitchCurve;
    TuningCurve woodSoundVolumeCurve;
    TuningCurve woodSoundPitchCurve;
    TuningCurve brakeVolumeCurve;

    // Over the bike's speed ÷ base max, or over its time in air.
    float GetPedalingFrequency(const PlayerControllerInterface& c) const;
    float GetPedalingVolume(const PlayerControllerInterface& c) const;
    // Does not check whether a brake is applied; it gives the volume for the current speed, and
    // the caller decides if the sound plays.
    float GetBrakevolume(const PlayerControllerInterface& c) const;
    float GetEnviroWindVolume(const PlayerControllerInterface& c) const;
    float GetEnviroWindInAirVolume(const PlayerControllerInterface& c) const;
    float GetAmbientVolume(const PlayerControllerInterface& c) const;
    float GetAmbientInAirVolume(const PlayerControllerInterface& c) const;
    float GetAmbientBirdsVolume(const PlayerControllerInterface& c) const;
    float GetAmbientBirdsInAirVolume(const PlayerControllerInterface& c) const;
    float GetAmbientCrowdVolume(const PlayerControllerInterface& c) const;
    float GetAmbientCrowdInAirVolume(const PlayerControllerInterface& c) const;
    float GetBikeChainVolume(const PlayerControllerInterface& c) const;
    float GetBikeChainPitch(const PlayerControllerInterface& c) const;
    float GetBikeChainVolumeInAir(const PlayerControllerInterface& c) const;
    float GetBikeChainPitchInAir(const PlayerControllerInterface& c) const;
    float GetDirtSoundVolume(const PlayerControllerInterface& c) const;
    float GetDirtSoundPitch(const PlayerControllerInterface& c) const;
    float GetGrassSoundVolume(const PlayerControllerInterface& c) const;
    float GetGrassSoundPitch(const PlayerControllerInterface& c) const;
    float GetWoodSoundVolume(const PlayerControllerInterface& c) const;
    float GetWoodSoundPitch(const PlayerControllerInterface& c) const;
    float GetCollisionSoundvolume(const PlayerControllerInterface& c) const;
    // Takes the time as an argument instead of asking a bike, so the caller can pass the length of
    // a jump that is already over.
    float GetLandSoundvolume(float timeInAir) const { return landSoundVolumeCurve.Evaluate(timeInAir); }
};
// Every curve of the structure is listed, since none of them is computed at run time.
ENGINE_JSON_FIELDS(AudioConfigSO, enviroWindCurve, enviroWindInAirCurve, ambientCurve, ambientInAirCurve,
                   ambientBirdsCurve, ambientBirdsInAirCurve, ambientCrowdCurve, ambientCrowdInAircurve,
                   bikeChainVolumeCurve, bikeChainPitchCurve, bikeInAirChainVolumeCurve,
                   bikeInAirChainPitchCurve, collisionSoundVolumeCurve, landSoundVolumeCurve,
                   pedalingVolumeCurve, pedalingFrequencyCurve, dirtSoundVolumeCurve, dirtSoundPitchCurve,
                   grassSoundVolumeCurve, grassSoundPitchCurve, woodSoundVolumeCurve, woodSoundPitchCurve,
                   brakeVolumeCurve)
