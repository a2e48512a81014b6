#include "Window.h"

#include <SDL.h>

namespace engine {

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
    w->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!w->window_) return fail("could not open the window");
    // The darkness layer draws into a texture, so the renderer must support render targets.
    w->renderer_ = SDL_CreateRenderer(
        w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!w->renderer_)
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!w->renderer_) return fail("could not create a renderer");
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(w->renderer_, &info) == 0)
        w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
    return w;
}

std::unique_ptr<Window> Window::Headless(int width, int height) {
    std::unique_ptr<Window> w(new Window());
    w->surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                 SDL_PIXELFORMAT_RGBA32);
    if (!w->surface_) return nullptr;
    w->renderer_ = SDL_CreateSoftwareRenderer(w->surface_);
    if (!w->renderer_) return nullptr;
    SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
    return w;
}

Window::~Window() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Size(int& w, int& h) const {
    if (window_) {
        SDL_GetWindowSize(window_, &w, &h);
    } else {
        w = surface_->w;
        h = surface_->h;
    }
}

void Window::OutputSize(int& w, int& h) const {
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) Size(w, h);
}

void Window::Present() {
    SDL_RenderPresent(renderer_);
    if (!window_ || vsync_) return;
    // No vsync (software fallback): sleep off the rest of a 60 Hz frame instead of spinning.
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 frame = freq / 60;
    Uint64 now = SDL_GetPerformanceCounter();
    if (lastPresent_ != 0 && now - lastPresent_ < frame) {
        Uint32 ms = static_cast<Uint32>((frame - (now - lastPresent_)) * 1000 / freq);
        if (ms > 0) SDL_Delay(ms);
        now = SDL_GetPerformanceCounter();
    }
    lastPresent_ = now;
}

SDL_Surface* Window::ReadPixels() const {
    int w = 0, h = 0;
    OutputSize(w, h);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

}  // namespace engine
