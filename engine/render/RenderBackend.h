#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Where the frames go. A runner asks its back end, around every Engine::Step(), to bring
// the player's hands in (window events become queued input) and to show what the frame
// left in the scene and on the canvases. The headless back end, the default, shows
// nothing and never closes; a window back end draws with the graphics card.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Before a frame: hands the device's events to the engine's input. False once the
    // player has closed the display.
    virtual bool PollEvents() = 0;
    // After a frame: draws the scene through the main camera and the canvases over it.
    virtual void Draw() = 0;
    // The last frame drawn, as rows of RGBA bytes from the top; false when nothing was drawn.
    virtual bool ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
};

class HeadlessRender final : public RenderBackend {
public:
    bool PollEvents() override { return true; }
    void Draw() override {}
    bool ReadFrame(std::vector<std::uint8_t>&, int&, int&) override { return false; }
};

}  // namespace engine
