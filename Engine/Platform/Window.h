#pragma once
// The window on the screen: a resizable SDL window with its renderer, drawn on by the render
// module as its surface. Without a display there is none; the renderer then draws off screen.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Engine/Render/RenderSurface.h"
#include "FramePacer.h"

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowOptions {
    std::string title = "fakeout";
    int width = 1280;
    int height = 720;
};

// The renderer a window draws with: SDL's first accelerated one, unless that is OpenGL drawn
// by the CPU (a machine without a graphics driver, or a virtual display), where SDL's own
// software renderer costs a fraction for the same 2D frame and can show a part of it; SDL's
// software renderer when nothing else can be made. SDL_RENDER_DRIVER, when set, is obeyed.
SDL_Renderer* CreateWindowRenderer(SDL_Window* window);

class Window : public RenderSurface {
public:
    // A real window; nullptr with the reason when there is no display (the SDL error is set
    // to the same reason).
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool headless() const override { return false; }
    SDL_Renderer* renderer() const override { return renderer_; }
    SDL_Window* sdlWindow() const { return window_; }
    void Size(int& w, int& h) const override;
    // Shows the frame and holds the frame rate to the display's (see FramePacer); SDL's dummy
    // and off-screen drivers are not paced, so that tests run as fast as they can.
    void Present() override;
    // SDL's software renderer draws straight into the window's surface, which keeps the frame;
    // a part of it is shown by copying only that part to the screen.
    bool KeepsFrame() const override { return software_; }
    void PresentRegion(const SDL_Rect* rects, int count) override;
    void SkipPresent() override;
    bool TakeExposed() override;

private:
    Window() = default;
    void Pace();
    // Sees window events as SDL queues them, whoever pumps the queue (the input module).
    static int WatchEvents(void* window, SDL_Event* event);
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoInit_ = false;
    bool watching_ = false;
    bool software_ = false;
    uint32_t windowId_ = 0;
    std::atomic<bool> exposed_{true};  // nothing shown yet
    std::optional<FramePacer> pacer_;
};

}  // namespace engine
