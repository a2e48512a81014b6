#pragma once
// The render module: draws the frame after LateUpdate. Windowed, it draws and shows every
// frame that would look different from the last one shown (see skipUnchangedFrames); headless, it draws only
// when a screenshot or a capture asks (unless drawEveryHeadlessFrame), so that tests pay nothing for
// rendering they do not look at.
//
// One frame: the logical screen (Screen.h) letterboxed into the output, cleared to the main
// camera's background colour; sprites; the darkness layer of the 2D lights; world texts; the
// UI of every active canvas, by canvas sortingOrder, each in hierarchy order.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Core/Runtime.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Rect;

namespace engine {

class TextCache;
class RenderSurface;
struct PaintedQuad;
struct DrawnItem;

// A captured frame, rows from the top, 4 bytes (R, G, B, A) per pixel.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // The pixel at (x, y) from the top-left corner; transparent black outside.
    Color At(int x, int y) const;
};

// The pixels of a surface in RGBA32 order (the surface must already be in that format).
FrameImage CopyRgbaSurface(const SDL_Surface& surface);

class RenderModule : public Module {
public:
    // surface nullptr: headless, drawing on an off-screen surface of the screen's window size.
    RenderModule(Runtime& runtime, std::unique_ptr<RenderSurface> surface);
    ~RenderModule() override;

    bool drawEveryHeadlessFrame = false;
    // Windowed, a frame that would show exactly what the last one shown did (the same quads,
    // textures, colours, clips, camera, background and lights) while no input came is neither
    // drawn nor shown: the surface only keeps the frame rate. The game itself runs as ever.
    bool skipUnchangedFrames = true;
    // Real seconds after which an unchanged frame is shown anyway, so that a compositor that
    // dropped the window's contents gets them back soon.
    double idlePresentInterval = 0.25;
    // Set by the engine's assembly: true in a frame with pointer, touch or key input.
    std::function<bool()> inputActive;

    // The next windowed frame is drawn and shown whatever it holds.
    void RequestDraw() { drawRequested_ = true; }
    // Windowed frames drawn and shown, and frames left unchanged on screen, since the start.
    uint64_t framesShown() const { return framesShown_; }
    uint64_t framesSkipped() const { return framesSkipped_; }
    // Of the frames shown, those drawn only where they differ from the one before, and the
    // output pixels redrawn in them (their damage) since the start.
    uint64_t framesRedrawnInPart() const { return framesInPart_; }
    uint64_t pixelsRedrawnInPart() const { return pixelsInPart_; }
    // The pixels on screen now as the last frame shown left them (drawing nothing); empty
    // headless or on failure. For tests: a frame drawn in part must look as if drawn whole.
    FrameImage Shown();

    void Render() override;
    void OnSceneActivated(const std::string& name) override;

    // Draws the current state and saves it as a PNG; false (with an error line) on failure.
    bool SaveScreenshot(const std::string& path);
    // Draws the current state and returns its pixels (empty on failure).
    FrameImage Capture();

    // The text renderer (nullptr when no drawing surface could be made).
    TextCache* texts();
    // For benchmarks: the SDL renderer drawn on (nullptr when none could be made), and every
    // quad of the frames drawn from now on appended to `list` (nullptr stops). The light layer,
    // drawn off screen, is left out.
    SDL_Renderer* sdlRenderer();
    void RecordQuadsInto(std::vector<PaintedQuad>* list);

    // What the last drawn frame held, for tests.
    struct Stats {
        int sprites = 0;
        int lights = 0;
        int texts = 0;
        int uiImages = 0;
        int uiTexts = 0;
        bool darkness = false;
        size_t cachedTexts = 0;
        // UI labels drawn past their rectangle (object paths); empty when every label fits.
        std::vector<std::string> overflowingTexts;
    };
    const Stats& lastFrame() const { return stats_; }

private:
    struct Impl;
    bool EnsureContext();
    void DrawFrame();
    // The frame's layout and what it draws, in order; false when there is nothing to draw on.
    bool Gather();
    // Draws what Gather found or, fingerprinting, only returns the hash of what it would draw.
    // `part` (output pixels): only there, over what the output already holds.
    uint64_t Paint(bool fingerprint, const SDL_Rect* part = nullptr);
    // After the frame's last Paint: the caches' bookkeeping.
    void EndPaint();
    // Whether to show the frame; `whole` is set when it must be drawn whole (nothing on
    // screen to build on, the window exposed, a draw asked for).
    bool ShouldShow(uint64_t fingerprint, bool& whole);
    // Windowed: draws the fingerprinted frame whole or only where it changed, and shows it.
    void DrawAndShow(bool whole);
    Runtime& runtime_;
    std::unique_ptr<Impl> impl_;
    Stats stats_;
    Stats scratchStats_;  // what a fingerprinting pass counts
    Stats partStats_;     // what a frame drawn in part counts, thrown away
    bool drawRequested_ = false;
    bool shownOnce_ = false;
    uint64_t lastShown_ = 0;  // fingerprint of the frame on screen
    double lastShownAt_ = 0;  // real time it was shown
    uint64_t framesShown_ = 0;
    uint64_t framesSkipped_ = 0;
    uint64_t framesInPart_ = 0;
    uint64_t pixelsInPart_ = 0;
};

void InstallRender(Runtime& runtime, std::unique_ptr<RenderSurface> surface);
RenderModule* GetRender(Runtime& runtime);
// Screenshot of the current frame to a PNG file, windowed or headless.
bool SaveScreenshot(Runtime& runtime, const std::string& path);

}  // namespace engine
