/*
 * Opens an SDL window with an OpenGL 3.3 core context and gives access to its sizes, refresh rate,
 * full-screen state and buffer swap. The constructor goes in a fixed order: pointer hints, SDL
 * video, a check of the driver SDL chose, context attributes, window, context, version and sync. A
 * constructor that throws gets no destructor call, so each failure after SDL's start undoes by
 * hand what was made so far.
 */
#include "app/Window.h"

#include <stdexcept>

#include <epoxy/gl.h>

namespace Vitrok::App {

namespace {

std::runtime_error SdlFailure(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError());
}

// A plain framebuffer: the renderer multisamples by itself (see MultisampleTarget).
void AskForCoreContext() {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

// SDL falls back to drivers that show nothing when it finds no display; a window there would be
// a game nobody sees, so it is refused unless that driver was asked for by name.
bool ShowsNothingUnasked() {
    const char* const driver = SDL_GetCurrentVideoDriver();
    if (!driver || (SDL_strcmp(driver, "offscreen") != 0 && SDL_strcmp(driver, "dummy") != 0)) {
        return false;
    }
    // SDL_GetHint also sees the SDL_VIDEODRIVER environment variable. With the driver "offscreen",
    // no hint gives true (refused), while the hint "offscreen" gives false.
    const char* const asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return !asked || SDL_strcasecmp(asked, driver) != 0;
}

}  // namespace

void DeliverPointersOnce() {
    // With both hints off, SDL makes no mouse events from touches and no touches from the mouse,
    // so one press is not delivered twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

Window::Window(const std::string& title, WindowSize size, bool visible) {
    DeliverPointersOnce();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw SdlFailure("cannot start SDL video");
    }
    if (ShowsNothingUnasked()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error(
            "no display to show the game on (no video device could be opened; is DISPLAY or "
            "WAYLAND_DISPLAY set?). To play without a window: vitrok --headless --autoplay "
            "--levels 5");
    }
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    // SDL reads these attributes when it creates the window and context, so they must be set
    // first.
    AskForCoreContext();
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               size.width, size.height, flags);
    _context = _window ? SDL_GL_CreateContext(_window) : nullptr;
    if (!_context) {
        // The message is taken before the clean-up, whose own SDL calls could replace the error
        // text.
        const std::runtime_error failure = SdlFailure("cannot open an OpenGL 3.3 core window");
        if (_window) {
            SDL_DestroyWindow(_window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw failure;
    }
    // Epoxy gives the version as ten times major plus minor, so 3.3 is 33. It asks the current
    // context, which SDL_GL_CreateContext has just made current.
    if (epoxy_gl_version() < 33) {
        SDL_GL_DeleteContext(_context);
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("the display offers no OpenGL 3.3");
    }
    // Adaptive sync where it exists, else plain sync; without either, frames are paced by time.
    _syncs = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

Window::~Window() {
    // The context goes before its window, and SDL's count is given back last.
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

WindowSize Window::DrawableSize() const {
    WindowSize size;
    SDL_GL_GetDrawableSize(_window, &size.width, &size.height);
    return size;
}

WindowSize Window::LogicalSize() const {
    WindowSize size;
    SDL_GetWindowSize(_window, &size.width, &size.height);
    return size;
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(_window);
    // SDL reports a rate of 0 when it is unknown; that, like a failed query, ends in the fallback
    // of 60.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return mode.refresh_rate;
    }
    return 60;
}

bool Window::IsFullscreen() const {
    // The desktop flag includes the bit of SDL_WINDOW_FULLSCREEN, so either kind of full screen
    // counts.
    return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::SetFullscreen(bool fullscreen) {
    SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::Present() {
    SDL_GL_SwapWindow(_window);
}

}  // namespace Vitrok::App
