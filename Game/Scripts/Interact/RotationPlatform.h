#pragma once
// A platform that turns about its own z axis in steps of `angle` degrees: always the same
// way (Adding) or swinging there and back (Loop). On some levels it turns only while jump
// is held. The character standing in its trigger area turns and moves with it.

#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Handle.h"
#include "Engine/Tween/Tween.h"

namespace fakeout {

class PlayerInputs;

class RotationPlatform : public engine::Component {
    ENGINE_COMPONENT(RotationPlatform)
public:
    enum class RotationDirection {
        Right = 0,  // clockwise: negative angles about z
        Left = 1,   // counter-clockwise: positive angles
    };
    enum class RotationType {
        Adding = 0,  // every turn adds the same angle the same way
        Loop = 1,    // turns alternate: by the angle and back
    };

    // A new turn starts only on a frame on which jump is held.
    bool jumpRotationActive = false;
    // Which way the turns go.
    RotationDirection rotationDirection = RotationDirection::Right;
    // Whether every turn goes the same way or they swing there and back.
    RotationType rotationType = RotationType::Adding;
    // Curve of every turn; the tween facility's own default unless the scene picks one.
    engine::Ease ease = engine::Ease::OutQuad;
    // Turning speed, in degrees per second; the scene sets it.
    float speed = 0;
    // Size of one turn, in degrees; the scene sets it.
    float angle = 0;
    // Wait before every turn, in seconds of game time.
    float delay = 0;
    // Direction indicator, mirrored for Left.
    engine::Handle<engine::GameObject> directionObject;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    bool RotationActive() const { return rotationActive; }

private:
    void Rotate();

    engine::Handle<PlayerInputs> playerInputs;
    bool rotationActive = false;
    // Sign of the next turn in Loop mode.
    int reverse = 1;
};

}  // namespace fakeout

template <>
struct engine::EnumNames<fakeout::RotationPlatform::RotationDirection> {
    static constexpr bool kDefined = true;
    static const std::vector<std::string>& Names() {
        static const std::vector<std::string> n = {"Right", "Left"};
        return n;
    }
};

template <>
struct engine::EnumNames<fakeout::RotationPlatform::RotationType> {
    static constexpr bool kDefined = true;
    static const std::vector<std::string>& Names() {
        static const std::vector<std::string> n = {"Adding", "Loop"};
        return n;
    }
};
