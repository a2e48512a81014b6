#pragma once
// The level camera (on the object tagged "MainCamera"): after every frame it eases toward the
// character plus an offset, keeping its centre inside the rectangle of four marker children.
// It moves a fixed fraction per rendered frame, so it also moves while the game is paused.
// At the start of a level it is put straight where it would settle, so that a level start or
// a restart does not open with the camera sliding over from where the scene file left it.

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Math.h"

namespace fakeout {

class CameraController : public engine::Component {
    ENGINE_COMPONENT(CameraController)
public:
    // Follows the character; off, the camera stays where the scene put it.
    bool targetPlayer = true;
    // Added to the character's position, in world units; its z is not used.
    engine::Vec3 offset{0, 0, 0};
    // Fraction of the remaining distance covered per frame, 0..1 (clamped).
    float smoothSpeed = 0.125f;
    // How far inside the left and right markers the camera's centre stays, in world units.
    float xOffset = 0;
    // How far inside the top and bottom markers the camera's centre stays, in world units.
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
    engine::Vec2 Target(const engine::GameObject& followed, const engine::GameObject& left,
                        const engine::GameObject& right, const engine::GameObject& top,
                        const engine::GameObject& bottom) const;
    engine::Handle<engine::GameObject> player;
    engine::Handle<engine::GameObject> leftLimit;
    engine::Handle<engine::GameObject> rightLimit;
    engine::Handle<engine::GameObject> topLimit;
    engine::Handle<engine::GameObject> bottomLimit;
    // What the five handles above give, kept until the runtime next lets something go.
    struct Followed {
        const engine::GameObject* player = nullptr;
        const engine::GameObject* left = nullptr;
        const engine::GameObject* right = nullptr;
        const engine::GameObject* top = nullptr;
        const engine::GameObject* bottom = nullptr;
    };
    engine::KeptFromHandles<Followed> followed_;
    // Set up completely; a camera missing its character or a marker never follows.
    bool ready = false;
};

}  // namespace fakeout
