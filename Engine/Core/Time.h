#pragma once

#include <cstdint>

namespace engine {

// Frame and game clocks. Frame time is min(real frame time, 1/3 s) x time scale and is fixed
// for the whole frame; during physics steps deltaTime reads the fixed step.
class Time {
public:
    static constexpr float kFixedStep = 0.02f;
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;
    static constexpr int kMaxStepsPerFrame = 20;

    float deltaTime = 0;          // scaled seconds of this frame (the fixed step inside physics)
    float unscaledDeltaTime = 0;  // real seconds of this frame, capped
    double time = 0;              // scaled seconds since start
    double realtimeSinceStartup = 0;
    double fixedTime = 0;
    uint64_t frameCount = 0;
    float fixedDeltaTime = kFixedStep;
    bool inFixedStep = false;

    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

private:
    float timeScale_ = 1;
};

}  // namespace engine
