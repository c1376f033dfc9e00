/*
 * Runs the engine behind a hidden GL window and keeps a copy of the drawn picture for tests to
 * examine. SetUp opens the window after the base fixture is ready, Frame polls, steps, draws and
 * refills the copy, and At and CountDiffering read only that copy.
 */
#include "tests/render/WindowTest.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace testing_support {

bool Pixel::Near(engine::Color c, int tolerance) const {
    // Clamps before scaling, so values beyond 1 compare as 255; 0.5 becomes 128.
    auto channel = [](float v) {
        return static_cast<int>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f));
    };
    return std::abs(r - channel(c.r)) <= tolerance && std::abs(g - channel(c.g)) <= tolerance &&
           std::abs(b - channel(c.b)) <= tolerance;
}

void WindowTest::SetUp() {
    EngineTest::SetUp();
    options_.width = kWidth;
    options_.height = kHeight;
    options_.hidden = true;
    options_.paceFrames = false;
    // Runs after the defaults are set, so an override can replace any of them.
    ConfigureWindow(options_);
    std::string error;
    window_ = engine::gl::GlWindow::Open(options_, error);
    if (!window_) {
        // FAIL() returns from SetUp, so the skip below is not reached.
        if (std::getenv("KORDAVIN_RENDER_TESTS_REQUIRED")) FAIL() << error;
        GTEST_SKIP() << error;
    }
}

void WindowTest::TearDown() {
    // The window closes before the base fixture is torn down, the reverse of SetUp.
    window_.reset();
    EngineTest::TearDown();
}

void WindowTest::Frame(int frames) {
    for (int i = 0; i < frames; ++i) {
        window_->PollEvents();
        Step();
        window_->Draw();
    }
    // Only the last frame is read back, along with its actual size, which may differ from kWidth x
    // kHeight after a resize.
    ASSERT_TRUE(window_->ReadFrame(pixels_, width_, height_));
}

Pixel WindowTest::At(int x, int y) const {
    // A point outside the frame reads as black, and so does any point before the first Frame().
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    // Rows are stored from the top, four bytes a pixel. At 320 x 240 the pixel (0, 0) starts at
    // 239 * 320 * 4 = 305920.
    const std::size_t at = (static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(width_) +
                            static_cast<std::size_t>(x)) *
                           4u;
    return {pixels_[at], pixels_[at + 1], pixels_[at + 2]};
}

int WindowTest::CountDiffering(engine::Color background, int x0, int y0, int x1, int y1, bool inside) const {
    int count = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
            if (in == inside && !At(x, y).Near(background, 8)) ++count;
        }
    return count;
}

void AddMainCamera(engine::Color background) {
    auto& object = engine::GameObject::Create("Main Camera");
    object.SetTag("MainCamera");
    auto* camera = object.AddComponent<engine::Camera>();
    camera->SetClearFlags(engine::Camera::ClearFlags::SolidColor);
    camera->SetBackgroundColor(background);
}

}  // namespace testing_support
