#include "Window.h"

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace engine {

namespace {

// Whether the renderer is OpenGL rasterised by the CPU (Mesa's llvmpipe or softpipe, or another
// software rasteriser); asked of the renderer's own context, current once it is made.
bool OpenGlOnTheCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString || !SDL_GL_GetCurrentContext()) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
    if (!name) return false;
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (std::strstr(name, cpu)) return true;
    return false;
}

}  // namespace

SDL_Renderer* CreateWindowRenderer(SDL_Window* window) {
    // The darkness layer draws into a texture, so the renderer must support render targets.
    SDL_Renderer* r = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (r && !(asked && *asked) && OpenGlOnTheCpu(r)) {
        SDL_DestroyRenderer(r);
        r = nullptr;
    }
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    return r;
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
    std::unique_ptr<Window> w(new Window());
    auto fail = [&](const char* what) -> std::unique_ptr<Window> {
        std::string reason = std::string(what) + ": " + SDL_GetError();
        w.reset();  // closes what was opened, which may overwrite the SDL error
        if (error) *error = reason;
        SDL_SetError("%s", reason.c_str());
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("could not start the video system");
    w->videoInit_ = true;
    // With no display SDL falls back to its off-screen driver, which shows nothing: unless
    // that driver was asked for, there is no display to play on.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
        SDL_SetError("no display found; SDL fell back to its %s video driver", driver.c_str());
        return fail("could not open the window");
    }
    // Smooth scaling of sprites and text; flat shapes carry their own soft edges.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // X11 shows a software frame through shared memory; left to itself SDL would show it through
    // an OpenGL texture, which costs as much again where OpenGL is itself drawn in software.
    if (driver == "x11") SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    w->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!w->window_) return fail("could not open the window");
    w->renderer_ = CreateWindowRenderer(w->window_);
    if (!w->renderer_) return fail("could not create a renderer");
    if (driver != "offscreen" && driver != "dummy") {
        SDL_DisplayMode mode{};
        w->pacer_.emplace(SDL_GetWindowDisplayMode(w->window_, &mode) == 0 ? mode.refresh_rate : 0);
    }
    SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    w->software_ = SDL_GetRendererInfo(w->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    w->windowId_ = SDL_GetWindowID(w->window_);
    SDL_AddEventWatch(&Window::WatchEvents, w.get());
    w->watching_ = true;
    return w;
}

Window::~Window() {
    if (watching_) SDL_DelEventWatch(&Window::WatchEvents, this);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Size(int& w, int& h) const {
    SDL_GetWindowSize(window_, &w, &h);
}

int Window::WatchEvents(void* window, SDL_Event* event) {
    auto* self = static_cast<Window*>(window);
    if (event->type != SDL_WINDOWEVENT || event->window.windowID != self->windowId_) return 0;
    switch (event->window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            self->exposed_ = true;
            break;
        default:
            break;
    }
    return 0;
}

bool Window::TakeExposed() {
    return exposed_.exchange(false);
}

void Window::Present() {
    SDL_RenderPresent(renderer_);
    Pace();
}

void Window::PresentRegion(const SDL_Rect* rects, int count) {
    // What SDL_RenderPresent does on the software renderer, for the given parts only; the whole
    // when the surface went away (a resize under way).
    if (!software_ || count <= 0 || SDL_RenderFlush(renderer_) != 0 ||
        SDL_UpdateWindowSurfaceRects(window_, rects, count) != 0)
        SDL_RenderPresent(renderer_);
    Pace();
}

void Window::SkipPresent() {
    Pace();
}

void Window::Pace() {
    if (!pacer_) return;
    double now =
        static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
    double wait = pacer_->AfterPresent(now);
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

}  // namespace engine
