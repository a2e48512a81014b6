#include "FramePacer.h"

namespace engine {

FramePacer::FramePacer(double displayHz) : period_(1.0 / (displayHz > 0 ? displayHz : 60.0)) {}

double FramePacer::AfterPresent(double now) {
    double wait = last_ < 0 ? 0 : period_ - (now - last_);
    if (wait <= kSlack) {
        last_ = now;
        return 0;
    }
    // Counting from the planned wake-up, a sleep that overruns is made up in the next frame.
    last_ = now + wait;
    return wait;
}

}  // namespace engine
