#pragma once
// The tilt platform: turns about z with the phone's sideways tilt, up to maxRotationAngle
// either way, and swings back upright while the phone is held level. Tilting right (the
// direction that steers the character right) turns it clockwise.

#include "Engine/Core/Component.h"

namespace fakeout {

class TiltRotation : public engine::Component {
    ENGINE_COMPONENT(TiltRotation)
public:
    // Sideways acceleration, in g, below which the object swings back upright.
    float tiltThreshold = 0.1f;
    // The largest turn either way, in degrees.
    float maxRotationAngle = 30;

    // How fast the swing back closes the remaining turn, as a share of it per second.
    static constexpr float kReturnRate = 5;

    void Fields(engine::FieldVisitor& f) override;
    void Update() override;

    // The z angle reached from `fromDegrees` by a normalised linear interpolation of the two
    // rotations towards upright by t (0..1).
    static float TowardsUpright(float fromDegrees, float t);
};

}  // namespace fakeout
