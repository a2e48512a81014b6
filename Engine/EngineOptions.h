#pragma once
// How a runtime is presented; the platform modules read it when they are installed.

namespace engine {

struct EngineOptions {
    bool headless = true;  // no window, no audio device: same state, nothing shown or heard
    int windowWidth = 1280;
    int windowHeight = 720;
};

}  // namespace engine
