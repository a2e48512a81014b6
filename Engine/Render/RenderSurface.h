#pragma once
// What the renderer draws on: an SDL renderer with a size, shown once a frame. A window on the
// screen is one (Engine/Platform/Window.h, handed in by the engine's assembly); an off-screen
// surface, made here, is the other, so that Render never depends on the platform layer.

#include <memory>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Rect;

namespace engine {

class RenderSurface {
public:
    virtual ~RenderSurface() = default;
    // An off-screen RGBA surface of the given size in pixels (nullptr when SDL cannot make it;
    // the reason is left in the SDL error).
    static std::unique_ptr<RenderSurface> Offscreen(int width, int height);

    virtual bool headless() const = 0;
    virtual SDL_Renderer* renderer() const = 0;
    // Size in window coordinates (the coordinates of pointer events).
    virtual void Size(int& w, int& h) const = 0;
    // Size of what is drawn, in pixels (differs from Size on high-density displays).
    virtual void OutputSize(int& w, int& h) const;
    // Shows the frame drawn.
    virtual void Present() = 0;
    // Whether what was drawn stays in the renderer's output after Present, so that the next
    // frame need only redraw what changed. Not so where presenting swaps buffers.
    virtual bool KeepsFrame() const { return false; }
    // Shows the frame drawn where only `rects` (output pixels) changed since the last one
    // shown; surfaces that cannot show a part show the whole.
    virtual void PresentRegion(const SDL_Rect* rects, int count) {
        (void)rects;
        (void)count;
        Present();
    }
    // A frame with nothing new to show: keeps the frame rate Present would have kept, without
    // showing anything.
    virtual void SkipPresent() {}
    // True once after the surface lost what it showed or changed size (an exposed or resized
    // window), so that the next frame is shown even if nothing in it changed.
    virtual bool TakeExposed() { return false; }
    // The pixels drawn so far this frame, as a new RGBA surface (nullptr on failure).
    SDL_Surface* ReadPixels() const;
};

}  // namespace engine
