#pragma once
// The game's screen: a fixed logical resolution (the canvases' reference size) drawn scaled
// and letterboxed into the window. Game code sees logical pixels with the origin at the
// bottom left; window pixels (origin top left) are mapped back through WindowToScreen.

#include "Engine/Core/Math.h"
#include "Engine/Core/Runtime.h"

namespace engine {

class Screen : public Module {
public:
    static constexpr int kLogicalWidth = 1920;
    static constexpr int kLogicalHeight = 1080;

    int width() const { return kLogicalWidth; }
    int height() const { return kLogicalHeight; }
    Vec2 size() const { return {static_cast<float>(kLogicalWidth), static_cast<float>(kLogicalHeight)}; }

    int windowWidth() const { return windowW_; }
    int windowHeight() const { return windowH_; }
    void SetWindowSize(int w, int h) {
        windowW_ = w > 0 ? w : 1;
        windowH_ = h > 0 ? h : 1;
    }
    // Scale and offset of the letterboxed logical screen inside the window.
    float scale() const {
        return std::min(static_cast<float>(windowW_) / kLogicalWidth,
                        static_cast<float>(windowH_) / kLogicalHeight);
    }
    Vec2 offset() const {
        float s = scale();
        return {(windowW_ - kLogicalWidth * s) * 0.5f, (windowH_ - kLogicalHeight * s) * 0.5f};
    }
    Vec2 WindowToScreen(Vec2 windowTopLeft) const {
        float s = scale();
        Vec2 o = offset();
        return {(windowTopLeft.x - o.x) / s, kLogicalHeight - (windowTopLeft.y - o.y) / s};
    }
    Vec2 ScreenToWindow(Vec2 screen) const {
        float s = scale();
        Vec2 o = offset();
        return {screen.x * s + o.x, (kLogicalHeight - screen.y) * s + o.y};
    }

private:
    int windowW_ = 1280;
    int windowH_ = 720;
};

// The runtime's screen; added on first use.
inline Screen& GetScreen(Runtime& runtime) {
    if (auto* s = runtime.GetModule<Screen>()) return *s;
    return runtime.AddModule<Screen>();
}

}  // namespace engine
