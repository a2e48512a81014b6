#pragma once
// The drawing surface: a resizable SDL window with its renderer, or, headless, an SDL software
// renderer on an RGBA surface (same drawing code, nothing shown; screenshots still work).

#include <memory>
#include <optional>
#include <string>

#include "FramePacer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

struct WindowOptions {
    std::string title = "fakeout";
    int width = 1280;
    int height = 720;
};

class Window {
public:
    // A real window; nullptr with the reason when there is no display (the SDL error is set
    // to the same reason).
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
    // An off-screen surface of the given size in pixels.
    static std::unique_ptr<Window> Headless(int width, int height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool headless() const { return window_ == nullptr; }
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* sdlWindow() const { return window_; }
    // Size of the window in window coordinates (the coordinates of pointer events).
    void Size(int& w, int& h) const;
    // Size of what is drawn, in pixels (differs from Size on high-density displays).
    void OutputSize(int& w, int& h) const;
    // Shows the frame and holds the frame rate to the display's (see FramePacer); SDL's dummy
    // and off-screen drivers are not paced, so that tests run as fast as they can.
    void Present();
    // The pixels drawn so far this frame, as a new RGBA surface (nullptr on failure).
    SDL_Surface* ReadPixels() const;

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    bool videoInit_ = false;
    std::optional<FramePacer> pacer_;
};

}  // namespace engine
