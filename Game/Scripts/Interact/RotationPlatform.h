#pragma once
// A platform that turns about its own z axis in steps of `angle` degrees: always the same
// way (Adding) or swinging there and back (Loop). On some levels it turns only while jump
// is held. The character standing in its trigger area turns and moves with it.

#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Reflection.h"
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

private:
    std::vector<std::string> allFloorObjects{"Player"};

public:
    // A new turn starts only on a frame on which jump is held.
    bool jumpRotationActive = false;
    RotationDirection rotationDirection = RotationDirection::Right;
    RotationType rotationType = RotationType::Adding;
    // Curve of every turn; the tween facility's own default unless the scene picks one.
    engine::Ease ease = engine::Ease::OutQuad;
    // Degrees per second; the scene sets it.
    float speed = 0;
    // Size of one turn in degrees; the scene sets it.
    float angle = 0;
    // Wait before every turn, in seconds of game time.
    float delay = 0;

private:
    engine::Handle<PlayerInputs> playerInputs;

public:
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
    bool IsFloorObject(const engine::GameObject& o) const;

    bool rotationActive = false;
    // Sign of the next turn in Loop mode.
    int reverse = 1;
    bool inputsMissingLogged = false;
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
