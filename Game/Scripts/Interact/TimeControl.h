#pragma once
// The time component: the whole level runs at half or double speed. The scale is set again
// every frame the game runs, so a resume at 1 is overridden on the next frame; a paused game
// (time scale 0) is left alone, and every scene load sets 1 again.

#include "Engine/Core/Component.h"

namespace fakeout {

class TimeControl : public engine::Component {
    ENGINE_COMPONENT(TimeControl)
public:
    // The level runs at kSlowScale; wins over timeFast.
    bool timeSlow = false;
    // The level runs at kFastScale.
    bool timeFast = false;

    // Time scales, game seconds per real second.
    static constexpr float kSlowScale = 0.5f;
    static constexpr float kFastScale = 2;

    void Fields(engine::FieldVisitor& f) override;
    void Update() override;
};

}  // namespace fakeout
