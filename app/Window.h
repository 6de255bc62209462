#pragma once

#include <string>

#include <SDL.h>

#include "app/CommandLine.h"

namespace Vitrok::App {

// The SDL video subsystem, one resizable window and its OpenGL 3.3 core context, current on
// this thread while the window lives. Throws std::runtime_error when any of it cannot be had,
// and when the only video driver there is shows nothing and was not asked for (SDL_VIDEODRIVER
// names it): a window nobody can see.
class Window {
public:
    Window(const std::string& title, WindowSize size, bool visible = true);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return _window; }
    // The size of the window's image in pixels (on high-density screens more than its size).
    WindowSize DrawableSize() const;
    WindowSize LogicalSize() const;
    // Frames per second of the display the window is on; 60 when the display does not say.
    int RefreshRate() const;
    // Whether the swap waits for the display.
    bool SyncsToDisplay() const { return _syncs; }

    // Fullscreen at the desktop's resolution, or back to the window it was.
    bool IsFullscreen() const;
    void SetFullscreen(bool fullscreen);

    void Present();

private:
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    bool _syncs = false;
};

// Asks SDL to deliver every pointer once: touches as touches and the mouse as a mouse, without
// the synthetic copies of each as the other. Call before SDL_Init.
void DeliverPointersOnce();

}  // namespace Vitrok::App
