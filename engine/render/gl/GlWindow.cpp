/*
 * Opens an SDL window with an OpenGL 3.3 core context, feeds its input to the engine and shows the
 * frames. Open builds everything in dependency order: video subsystem, window, context, then the
 * passes, which need the context. After that the caller alternates PollEvents, which updates size
 * and input, with Draw, which renders into an offscreen framebuffer, copies it to the window and
 * waits for the frame's time. ReadFrame takes its pixels from that same framebuffer. All of it
 * shares the one State, whose destructor takes things down in reverse.
 */
#include "engine/render/gl/GlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Gui.h"
#include "engine/input/Input.h"
#include "engine/render/gl/GlScenePass.h"
#include "engine/render/gl/GlTextures.h"
#include "engine/render/gl/GlUiPass.h"
#include "engine/render/gl/GlyphAtlas.h"
#include "engine/render/gl/KeyMap.h"

// What the display's and driver's libraries keep until the process ends is theirs, not a
// leak of the engine's (read by the leak checker of sanitised builds).
extern "C" const char* __lsan_default_suppressions() {
    // One rule to a line, each naming a library whose leaks are left out of the report.
    return "leak:libdbus-1.so\nleak:libX11.so\nleak:libGLX_mesa.so\n";
}

namespace engine::gl {

// The result has length 1, like gravity at rest: 0.5 squared plus 0.866 squared is 1. Right gives
// (0.5, 0, -0.866).
Vector3 KeyboardTilt(bool left, bool right) {
    // Tipped by 30 degrees: half a g along the screen's x, the rest into the screen.
    constexpr float kSide = 0.5f, kDown = -0.8660254f;
    // Neither side, or both at once, means held flat.
    if (left == right) return {0.0f, 0.0f, -1.0f};
    return {left ? -kSide : kSide, 0.0f, kDown};
}

// Owns every SDL and GL object of the window. Open fills it step by step, so the destructor has to
// cope with one that is only partly filled.
struct GlWindow::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint framebuffer = 0, colour = 0, depth = 0;
    // Size the renderbuffers were last allocated with. It lags behind width and height from a
    // resize until the next EnsureTarget.
    int targetWidth = 0, targetHeight = 0;
    // Last usable drawable size in pixels; minimising leaves it as it was.
    int width = 0, height = 0;
    bool minimised = false;
    bool closed = false;
    bool pointerHeld = false;
    // Kept per key, so letting go of the arrow while the letter is still down keeps the tilt.
    bool tiltLeft[2] = {false, false};   // arrow, A
    bool tiltRight[2] = {false, false};  // arrow, D
    bool paceFrames = true;
    // Time the last paced frame was due or done, in milliseconds; 0 before the first one.
    std::uint64_t lastFrameTicks = 0;
    std::int64_t frames = 0;
    bool drewFrame = false;
    std::unique_ptr<GlTextures> textures;
    std::unique_ptr<GlScenePass> scene;
    std::unique_ptr<GlUiPass> ui;

    ~State() {
        if (context) {
            // The GL deletes below act on the current context, which may be another window's. The
            // passes are reset by hand because members are destroyed after this body, when the
            // context would already be gone.
            SDL_GL_MakeCurrent(window, context);
            ui.reset();
            scene.reset();
            textures.reset();
            if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
            if (colour) glDeleteRenderbuffers(1, &colour);
            if (depth) glDeleteRenderbuffers(1, &depth);
            SDL_GL_DeleteContext(context);
        }
        if (window) SDL_DestroyWindow(window);
        // The video subsystem stays up for the rest of the process: shutting it down unloads
        // the GL driver, whose allocations would then read as leaks of an unknown module,
        // and a second window would load it all again.
    }

    void ReadSize() {
        int w = 0, h = 0;
        // Drawable pixels, which on a high-density display outnumber the window's own units.
        SDL_GL_GetDrawableSize(window, &w, &h);
        const Uint32 flags = SDL_GetWindowFlags(window);
        minimised = (flags & SDL_WINDOW_MINIMIZED) != 0 || w <= 0 || h <= 0;
        if (minimised) return;
        width = w;
        height = h;
        // The screen the game lays its canvases out on is the window's.
        Screen::SetResolution(width, height);
    }

    // Brings the offscreen target to the current size, doing nothing if it already fits. New
    // storage discards the old picture, so a frame has to be drawn again after a resize.
    bool EnsureTarget() {
        if (framebuffer && targetWidth == width && targetHeight == height) return true;
        // The names are made once; later resizes only replace the storage behind them.
        if (!framebuffer) {
            glGenFramebuffers(1, &framebuffer);
            glGenRenderbuffers(1, &colour);
            glGenRenderbuffers(1, &depth);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        targetWidth = width;
        targetHeight = height;
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    // Window points to the engine's screen pixels (from the bottom left).
    Vector2 ScreenPoint(int x, int y) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        const float sx = ww > 0 ? static_cast<float>(width) / static_cast<float>(ww) : 1.0f;
        const float sy = wh > 0 ? static_cast<float>(height) / static_cast<float>(wh) : 1.0f;
        // The half aims at the middle of the window point, and y is flipped. In an 800 by 600
        // window with 1600 by 1200 pixels, the top left point (0, 0) becomes (1, 1199).
        return {(static_cast<float>(x) + 0.5f) * sx,
                static_cast<float>(height) - (static_cast<float>(y) + 0.5f) * sy};
    }

    void Key(SDL_Keycode sdlKey, bool down) {
        const KeyCode key = KeyFromSdl(sdlKey);
        // A key the engine has no code for is not passed on, but the tilt below still looks at it.
        if (key != KeyCode::None) down ? InputSimulator::PressKey(key) : InputSimulator::ReleaseKey(key);
        const bool wasLeft = tiltLeft[0] || tiltLeft[1], wasRight = tiltRight[0] || tiltRight[1];
        if (sdlKey == SDLK_LEFT) tiltLeft[0] = down;
        if (sdlKey == SDLK_a) tiltLeft[1] = down;
        if (sdlKey == SDLK_RIGHT) tiltRight[0] = down;
        if (sdlKey == SDLK_d) tiltRight[1] = down;
        const bool left = tiltLeft[0] || tiltLeft[1], right = tiltRight[0] || tiltRight[1];
        // Reported only when the combined state changes: pressing A while the left arrow is down
        // sends nothing new.
        if (left != wasLeft || right != wasRight) InputSimulator::SetAcceleration(KeyboardTilt(left, right));
    }

    void Pace() {
        const int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
        // Whole milliseconds: 60 frames a second gives 16. The clamp keeps the divisor above zero
        // and the period at 1 or more.
        const std::uint64_t period = 1000u / static_cast<std::uint64_t>(std::clamp(fps, 1, 1000));
        const std::uint64_t now = SDL_GetTicks64();
        const std::uint64_t due = lastFrameTicks + period;
        if (lastFrameTicks != 0 && now < due) SDL_Delay(static_cast<Uint32>(due - now));
        // A frame in time counts from when it was due, so oversleeping does not add up; a late one
        // counts from now, so no burst follows to catch up. With the last at 1000 and a period of
        // 16, arriving at 1010 waits 6 and stores 1016, while arriving at 1040 stores 1040.
        lastFrameTicks = std::max(due, now);
    }
};

GlWindow::GlWindow(std::unique_ptr<State> state) : state_(std::move(state)) {}
GlWindow::~GlWindow() = default;

// Each failure returns null with the reason in `error`, and the State made so far cleans up after
// itself.
std::unique_ptr<GlWindow> GlWindow::Open(const WindowOptions& options, std::string& error) {
    auto s = std::make_unique<State>();
    s->paceFrames = options.paceFrames;
    if (options.width <= 0 || options.height <= 0 || options.width > 16384 || options.height > 16384) {
        error =
            "cannot open a window of " + std::to_string(options.width) + "x" + std::to_string(options.height);
        return nullptr;
    }
    // The window's own sound and input threads are not wanted: sound opens its own device.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // Checked before SDL starts, so a missing display is reported plainly. A driver named in
    // SDL_VIDEODRIVER may need neither variable.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !asked) {
        error = "cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    // An earlier window leaves the subsystem running, so it is started only when it is not up yet.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: no display (") + SDL_GetError() + ")";
        return nullptr;
    }
    // Without a display SDL falls back to drawing where nobody sees it; that is no window
    // unless it was asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // Asking for "offscreen" and getting it passes; getting it after asking for nothing, or for
    // another driver, fails.
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY lead to none)";
        return nullptr;
    }
    // These must be set before the window is created, because SDL chooses its pixel format from
    // them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    s->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 options.width, options.height, flags);
    if (!s->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    s->context = SDL_GL_CreateContext(s->window);
    if (!s->context) {
        error = std::string("cannot draw: no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_GL_MakeCurrent(s->window, s->context);
    // Needs the context to be current. The version comes as major times ten plus minor, so 33 is
    // 3.3.
    if (epoxy_gl_version() < 33) {
        error = "cannot draw: OpenGL 3.3 is needed, the driver offers " +
                std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
    // The frames keep their own pace (Application::targetFrameRate), not the display's.
    SDL_GL_SetSwapInterval(0);
    // The GlTextures constructor already creates GL objects, so it cannot run before the context
    // is current.
    s->textures = std::make_unique<GlTextures>();
    s->scene = std::make_unique<GlScenePass>();
    s->ui = std::make_unique<GlUiPass>();
    std::string why;
    if (!s->scene->Init(why) ||
        !s->ui->Init(options.fontFile.empty() ? DefaultFontFile() : options.fontFile, why)) {
        error = "cannot draw: the shaders do not build (" + why + ")";
        return nullptr;
    }
    // Also tells the engine its screen size before the first frame, and EnsureTarget needs the
    // width and height read here. A window that starts minimised gets its target in a later Draw.
    s->ReadSize();
    if (!s->minimised && !s->EnsureTarget()) {
        error = "cannot draw: no frame buffer of the window's size";
        return nullptr;
    }
    return std::unique_ptr<GlWindow>(new GlWindow(std::move(s)));
}

// Empties the whole queue on each call. Once a close was asked for, this and later calls return
// false.
bool GlWindow::PollEvents() {
    State& s = *state_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                s.closed = true;
                break;
            case SDL_WINDOWEVENT:
                // Closing is only noted here; the window stays until the GlWindow is destroyed.
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) s.closed = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                    s.ReadSize();
                break;
            // A touch reaches here as the mouse (SDL turns touches into mouse events).
            case SDL_MOUSEBUTTONDOWN:
                // Other buttons are ignored, so one pointer is followed at a time.
                if (e.button.button == SDL_BUTTON_LEFT) {
                    const Vector2 point = s.ScreenPoint(e.button.x, e.button.y);
                    InputSimulator::PointerPress(point);
                    // The immediate-mode controls count from the top left.
                    GUI::PressAt({point.x, static_cast<float>(s.height) - point.y});
                    s.pointerHeld = true;
                }
                break;
            case SDL_MOUSEMOTION:
                // Movement without the button down is dropped, as a finger reports nothing while
                // it is off the screen.
                if (s.pointerHeld) InputSimulator::PointerMove(s.ScreenPoint(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && s.pointerHeld) {
                    // Moves to the release point first, so the release happens there and not at
                    // the last motion event. A release without a press seen here is ignored.
                    InputSimulator::PointerMove(s.ScreenPoint(e.button.x, e.button.y));
                    InputSimulator::PointerRelease();
                    s.pointerHeld = false;
                }
                break;
            case SDL_KEYDOWN:
                // Held keys repeat their down event; passing those on would press the key again
                // and again.
                if (!e.key.repeat) s.Key(e.key.keysym.sym, true);
                break;
            case SDL_KEYUP:
                s.Key(e.key.keysym.sym, false);
                break;
            default:
                break;
        }
    }
    return !s.closed;
}

void GlWindow::Draw() {
    State& s = *state_;
    // A minimised window neither counts a frame nor waits, so the call returns at once.
    if (s.minimised) return;
    SDL_GL_MakeCurrent(s.window, s.context);
    if (!s.EnsureTarget()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
    // Painting order: the scene, the canvases over it, the immediate-mode controls on top.
    s.scene->Draw(s.width, s.height, *s.textures);
    s.ui->Draw(s.width, s.height, *s.textures);
    s.ui->DrawGui(s.width, s.height, *s.textures);
    // After the passes, with the context still current, so copies of textures that died since the
    // last frame are freed.
    s.textures->Collect();
    // Source and destination have the same size, so each pixel is copied one to one. Only colour
    // is needed in the window.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, s.width, s.height, 0, 0, s.width, s.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(s.window);
    ++s.frames;
    s.drewFrame = true;
    if (s.paceFrames) s.Pace();
}

// Gives the last drawn frame as RGBA rows from the top down. Before the first one it returns false
// and leaves the arguments alone.
bool GlWindow::ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    State& s = *state_;
    if (!s.drewFrame || !s.framebuffer) return false;
    SDL_GL_MakeCurrent(s.window, s.context);
    // The target's own size, since the window may have been resized after the frame was drawn.
    width = s.targetWidth;
    height = s.targetHeight;
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                       4u);
    // Read from the offscreen target because the window's back buffer is undefined after a swap.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL returns the bottom row first, so the rows are turned over: with height 3, row 0 of the
    // result comes from row 2.
    const std::size_t row = static_cast<std::size_t>(width) * 4u;
    rgba.resize(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(
            bottomUp.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * row),
            row, rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
    // The screen is opaque, whatever the blending left in the alpha channel.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

int GlWindow::width() const { return state_->width; }
int GlWindow::height() const { return state_->height; }
std::int64_t GlWindow::framesDrawn() const { return state_->frames; }

}  // namespace engine::gl
