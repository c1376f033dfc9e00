#pragma once

// The state of the ride's on-screen buttons and their handlers, shared by the race
// overlay's controls and the test panel: accelerate and brake are held flags, the
// steering buttons write the own bike's steering input at once.
class RideButtons {
public:
    bool isAccelerating = false;
    bool isBraking = false;

    void OnAccelerate() { isAccelerating = true; }
    void OnStopAccelerate() { isAccelerating = false; }
    void OnBrake() { isBraking = true; }
    void OnStopBrake() { isBraking = false; }
    void OnTurnLeft() { SetSteering(-1.0f); }
    void OnTurnRight() { SetSteering(1.0f); }
    void OnTurnLeftOff() { SetSteering(0.0f); }
    void OnTurnRightOff() { SetSteering(0.0f); }

    // The own bike's steering input := value.
    static void SetSteering(float value);

protected:
    ~RideButtons() = default;
};
