#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/RenderBackend.h"

namespace engine::gl {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Window";
    // Tests draw into a window nobody sees; what they read is the same.
    bool hidden = false;
    // Waits after each frame so that frames follow Application::targetFrameRate (60 when
    // unset); tests step as fast as they can.
    bool paceFrames = true;
    std::filesystem::path fontFile;  // empty: DefaultFontFile()
};

// A window with an OpenGL 3.3 core context, on SDL2. It sets the engine's screen size to
// what it draws (and again whenever it is resized), turns the mouse and touches into the
// engine's pointer, keys into its keys (Escape is the back key) and the arrow keys or A/D
// into the device's tilt. Frames are drawn off screen and shown, so the last one can be
// read back whole. A minimised (0 x 0) window draws nothing until it comes back; the
// frames go on.
class GlWindow final : public RenderBackend {
public:
    // Null, with one line naming what is missing in `error`, when there is no display, no
    // OpenGL 3.3 or the context fails. Needs a current engine.
    static std::unique_ptr<GlWindow> Open(const WindowOptions& options, std::string& error);
    ~GlWindow() override;

    bool PollEvents() override;
    void Draw() override;
    bool ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

    int width() const;
    int height() const;
    std::int64_t framesDrawn() const;

private:
    struct State;
    explicit GlWindow(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// The device's acceleration (in g, as Input::acceleration() reads it) that the keyboard
// stands in for: tipped to the left, to the right, or held level when neither or both.
Vector3 KeyboardTilt(bool left, bool right);

}  // namespace engine::gl
