#pragma once

#include <string>

class InputController;

// The player's fingers on the race overlay's controls, through the engine's simulated
// input: the steering the hands want (-1..1) becomes a finger on the left or right
// button, a finger held on the slider at the place that gives it, or the device tilted.
// One finger only: on the schemes with an accelerate button that finger holds it, and the
// steering buttons are worked as a second finger would work them (their handlers).
class RideHands {
public:
    explicit RideHands(int scheme) : scheme_(scheme) {}

    // Once a frame, before the controls read their input.
    void Steer(float wanted, InputController& controls);
    // Lifts every finger and lays the device flat.
    void Release();
    int scheme() const { return scheme_; }

private:
    enum class Button { None, Left, Right };
    void Hold(Button button, InputController& controls);
    bool PressAt(const std::string& path);

    int scheme_;
    bool fingerDown_ = false;
    bool accelerating_ = false;
    Button held_ = Button::None;
};
