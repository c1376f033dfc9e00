#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

// The runner's window: `--window` shows the run in a window of `--size` (1280x720 unless
// given) that the player can click, type and tilt into, with the machine's sound; the run
// goes on until the window is closed (or for --frames). `--screenshot FILE.png` writes the
// last frame drawn. Without --window the run stays headless and touches neither the
// display nor the graphics card.
struct WindowRunOptions {
    bool window = false;
    int width = 1280;
    int height = 720;
    bool sizeGiven = false;
    std::string screenshot;
};

// One command-line option if it belongs to the window: 0 when it does not, 1 when taken
// (its value too, by advancing `i`), -1 with `reason` when it is wrong.
int ParseWindowOption(int argc, char** argv, int& i, WindowRunOptions& options, std::string& reason);
// After every option: false with `reason` when --size or --screenshot stand without --window.
bool CheckWindowOptions(const WindowRunOptions& options, std::string& reason);
const char* WindowUsage();

class WindowRun {
public:
    using Say = std::function<void(const std::string&)>;
    WindowRun();
    ~WindowRun();

    // Opens the window (a current engine is needed) and, unless `soundTaken`, the sound
    // device. False, with one line naming what is missing in `error`, when there is no
    // display or no OpenGL 3.3; a missing sound device is said and the run stays silent.
    // From then on every frame the engine steps, whoever steps it (the boot road or a ride
    // mode), takes the player's events first and is drawn at its end.
    bool Start(const WindowRunOptions& options, bool soundTaken, const Say& say, std::string& error);
    // True once the player has closed the window.
    bool Closed() const;
    // Writes the screenshot asked for, if any; false with the reason.
    bool Finish(std::string& error);
    bool open() const { return options_.window; }

private:
    WindowRunOptions options_;
    std::shared_ptr<engine::RenderBackend> backend_;
};
