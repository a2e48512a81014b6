/*
 * Makes an in-memory surface for SDL's software renderer to draw on, and lets any surface report
 * its pixel size and hand out a copy of its pixels. Offscreen returns the object only once Make
 * has succeeded, so both SDL pointers are set whenever a caller holds one. ReadPixels takes its
 * size from the virtual OutputSize, which falls back on Size.
 */
#include "RenderSurface.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {

// Nothing shown: a software renderer on a surface in memory (screenshots still work).
class OffscreenSurface : public RenderSurface {
public:
    ~OffscreenSurface() override {
        // The renderer draws into the surface, so it goes first; either may be null after a failed
        // Make.
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool Make(int width, int height) {
        // The pixel layout of a desktop window, so that off-screen frames take SDL's same blitters.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) return false;
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) return false;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return true;
    }
    bool headless() const override { return true; }
    SDL_Renderer* renderer() const override { return renderer_; }
    void Size(int& w, int& h) const override {
        w = surface_->w;
        h = surface_->h;
    }
    void Present() override { SDL_RenderPresent(renderer_); }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace

std::unique_ptr<RenderSurface> RenderSurface::Offscreen(int width, int height) {
    auto s = std::make_unique<OffscreenSurface>();
    if (!s->Make(width, height)) return nullptr;
    return s;
}

void RenderSurface::OutputSize(int& w, int& h) const {
    if (SDL_GetRendererOutputSize(renderer(), &w, &h) != 0) Size(w, h);
}

// The caller owns the returned surface and must free it with SDL_FreeSurface.
SDL_Surface* RenderSurface::ReadPixels() const {
    int w = 0, h = 0;
    OutputSize(w, h);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    if (SDL_RenderReadPixels(renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

}  // namespace engine
