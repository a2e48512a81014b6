#pragma once
// Holds the frame rate to the display's when presenting does not wait for it: some renderers
// report vsync and still return at once (SDL's software renderer in a window), others have
// none. After each present the interval since the last one is measured; a frame that came
// sooner than the display's period sleeps off the rest. With a present that really waits for
// the display the interval is already a period and nothing sleeps.

namespace engine {

class FramePacer {
public:
    // displayHz <= 0: unknown, taken as 60.
    explicit FramePacer(double displayHz);

    double period() const { return period_; }
    // The present just returned at `now` seconds (any steady clock); how long to sleep, in
    // seconds, before the next frame starts.
    double AfterPresent(double now);

private:
    // Shorter waits than this are the display's own jitter and are not slept.
    static constexpr double kSlack = 0.0005;
    double period_;
    double last_ = -1;  // when the previous frame was let go
};

}  // namespace engine
