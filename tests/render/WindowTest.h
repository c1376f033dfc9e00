#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/gl/GlWindow.h"
#include "tests/support/EngineTest.h"

namespace testing_support {

// A drawn pixel, 0..255 per channel.
struct Pixel {
    int r = 0, g = 0, b = 0;
    bool Near(engine::Color c, int tolerance = 24) const;
};

// A fresh engine with a hidden window of 320 x 240 on it, drawing as fast as it can. The
// window needs a display (Xvfb in CI); without one the test is skipped, unless
// KORDAVIN_RENDER_TESTS_REQUIRED is set, as scripts/test.sh sets it, and then it fails.
class WindowTest : public EngineTest {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;
    void SetUp() override;
    void TearDown() override;

    // One frame: the window's events, the engine's step, the drawing, then the pixels read back.
    void Frame(int frames = 1);
    // The pixel at engine screen coordinates (from the bottom left).
    Pixel At(int x, int y) const;
    // Pixels of the last frame that differ from `background` inside / outside a rectangle.
    int CountDiffering(engine::Color background, int x0, int y0, int x1, int y1, bool inside) const;
    engine::gl::GlWindow& window() { return *window_; }
    const std::vector<std::uint8_t>& frame() const { return pixels_; }
    // Changes the window's options before it opens (hidden, 320 x 240, unpaced by default).
    virtual void ConfigureWindow(engine::gl::WindowOptions&) {}

private:
    engine::gl::WindowOptions options_;
    std::unique_ptr<engine::gl::GlWindow> window_;
    std::vector<std::uint8_t> pixels_;
    int width_ = 0, height_ = 0;
};

// A screen-space camera looking along +z from the origin, clearing to `background`.
void AddMainCamera(engine::Color background);

}  // namespace testing_support
