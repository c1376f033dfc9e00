/*
 * Shows a run in a window: the options are parsed one by one, checked together and handed to
 * Start, which opens the window and hooks it into the engine's frames. The render backend is
 * shared by WindowRun and the frame system, so Finish can read back the last picture that system
 * drew. Whether the window was closed is kept in the frame system alone, and Closed looks it up
 * through the current engine.
 */
#include "app/kordavin/WindowRun.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/render/gl/GlWindow.h"
#include "engine/render/gl/ImageFiles.h"
#include "engine/render/gl/SdlAudio.h"

namespace {

// "1280x720": two whole numbers from 64 to the largest picture side.
bool ParseSize(std::string_view text, int& width, int& height) {
    // The split is at the first x; a second one, as in 640x480x2, stays in the height text and
    // fails the full-length check below.
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    auto number = [](std::string_view t, int& out) {
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
        // The parse stops at the first character that is no digit, so 720p gives 720 with its end
        // short of the text and is refused.
        return !t.empty() && ec == std::errc() && end == t.data() + t.size() && out >= 64 &&
               out <= engine::gl::kMaxImageSide;
    };
    return number(text.substr(0, x), width) && number(text.substr(x + 1), height);
}

// Hooks the window into every engine frame: its events before the input system reads the
// frame's input, its drawing once the frame is over. A closed window is neither polled nor
// drawn again.
class WindowFrames : public engine::EngineSystem {
public:
    using engine::EngineSystem::EngineSystem;
    int order() const override { return -2000; }
    void OnFrameStart() override {
        // Tested left to right: nothing happens until Start has set a backend, a closed window is
        // not polled, and PollEvents answering false marks the close.
        if (!backend || closed || backend->PollEvents()) return;
        // Closing the window is leaving the game: a mode's frames end there too.
        closed = true;
        engine::Application::Quit();
    }
    void OnEndOfFrame() override {
        // The frame in which the window closes is not drawn, so the last picture is an earlier
        // frame's.
        if (backend && !closed) backend->Draw();
    }

    std::shared_ptr<engine::RenderBackend> backend;
    bool closed = false;
};

}  // namespace

int ParseWindowOption(int argc, char** argv, int& i, WindowRunOptions& options, std::string& reason) {
    const std::string_view arg = argv[i];
    if (arg == "--window") {
        options.window = true;
        return 1;
    }
    if (arg == "--size") {
        // A refused size can still have changed the options: 800x10 leaves width 800 and height
        // 10, so the caller has to stop on -1.
        if (i + 1 >= argc || !ParseSize(argv[i + 1], options.width, options.height)) {
            reason = "--size needs WIDTHxHEIGHT, each from 64 to " +
                     std::to_string(engine::gl::kMaxImageSide) + " pixels (1280x720)";
            return -1;
        }
        ++i;
        options.sizeGiven = true;
        return 1;
    }
    if (arg == "--screenshot") {
        // An empty name is refused because an empty screenshot field means that none was asked
        // for.
        if (i + 1 >= argc || !*argv[i + 1]) {
            reason = "--screenshot needs a file";
            return -1;
        }
        options.screenshot = argv[++i];
        return 1;
    }
    return 0;
}

bool CheckWindowOptions(const WindowRunOptions& options, std::string& reason) {
    if (!options.window && (options.sizeGiven || !options.screenshot.empty())) {
        // With both options given, --size is the one named.
        reason = std::string(options.sizeGiven ? "--size" : "--screenshot") + " belongs to --window";
        return false;
    }
    return true;
}

const char* WindowUsage() {
    return "window:\n"
           "  --window                   show the run in a window (click, type, Escape is back, the\n"
           "                             arrow keys or A/D tilt); it runs until the window is closed,\n"
           "                             or for --frames when given, and plays its sound on the\n"
           "                             machine's device unless --audio-out takes it\n"
           "  --size WxH                 the window's size in pixels (default 1280x720)\n"
           "  --screenshot FILE.png      write the last frame drawn to FILE.png\n"
           "  exit status 4 when there is no display or no OpenGL 3.3 to draw with\n";
}

// The headless backend stands in until a window opens, so Finish has a backend to ask even without
// one.
WindowRun::WindowRun() : backend_(std::make_unique<engine::HeadlessRender>()) {}
WindowRun::~WindowRun() = default;

bool WindowRun::Start(const WindowRunOptions& options, bool soundTaken, const Say& say, std::string& error) {
    options_ = options;
    if (!options.window) return true;
    engine::gl::WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.title = "Kordavin";
    auto opened = engine::gl::GlWindow::Open(window, error);
    if (!opened) return false;
    backend_ = std::move(opened);
    // This hands the window to the frame system; without it the window would be neither polled nor
    // drawn.
    engine::Engine::Current().GetSystem<WindowFrames>().backend = backend_;
    if (!soundTaken) {
        std::string why;
        // A missing sound device does not fail the start: its reason goes to say, and error is
        // left to the window.
        if (auto sound = engine::gl::SdlAudio::Open(why))
            engine::Engine::Current().GetSystem<engine::AudioSystem>().SetBackend(std::move(sound));
        else
            say("no sound: " + why + "; the run stays silent");
    }
    return true;
}

bool WindowRun::Closed() const {
    engine::Engine* game = engine::Engine::TryCurrent();
    const WindowFrames* frames = game ? game->FindSystem<WindowFrames>() : nullptr;
    // No engine, or no frame system in it, counts as not closed.
    return frames && frames->closed;
}

bool WindowRun::Finish(std::string& error) {
    if (options_.screenshot.empty()) return true;
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    // A run that ended before its first drawing has no picture, which is reported as a failure.
    if (!backend_->ReadFrame(rgba, width, height)) {
        error = "no frame was drawn for the screenshot";
        return false;
    }
    return engine::gl::WritePng(options_.screenshot, rgba, width, height, error);
}
