#pragma once
// The level camera (on the object tagged "MainCamera"): after every frame it eases toward the
// character plus an offset, keeping its centre inside the rectangle of four marker children.
// It moves a fixed fraction per rendered frame, so it also moves while the game is paused.
// At the start of a level it is put straight where it would settle, so that a level start or
// a restart does not open with the camera sliding over from where the scene file left it.

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Reflection.h"

namespace fakeout {

class CameraController : public engine::Component {
    ENGINE_COMPONENT(CameraController)
public:
    bool targetPlayer = true;
    // Added to the character's position; its z is not used.
    engine::Vec3 offset{0, 0, 0};
    // Fraction of the remaining distance covered per frame, taken as 0..1.
    float smoothSpeed = 0.125f;
    // How far inside the markers the camera's centre stays.
    float xOffset = 0;
    float yOffset = 0;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void LateUpdate() override;

    // The bounds rule, in this order: below the lower bound gives the lower bound, otherwise
    // above the upper bound gives the upper bound. With lower > upper the lower bound wins
    // only for values below it.
    static float Limit(float value, float lower, float upper);

private:
    // Where the camera's centre heads: the character plus the offset, inside the markers.
    engine::Vec3 Target() const;
    engine::Handle<engine::GameObject> player;
    engine::Handle<engine::GameObject> leftLimit;
    engine::Handle<engine::GameObject> rightLimit;
    engine::Handle<engine::GameObject> topLimit;
    engine::Handle<engine::GameObject> bottomLimit;
    // Set up completely; a camera missing its character or a marker never follows.
    bool ready = false;
    bool lostLogged = false;
};

}  // namespace fakeout
