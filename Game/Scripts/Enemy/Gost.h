#pragma once
// The ghost: chases the character at a constant speed once it is near, turning its heading
// smoothly toward it, and stands still otherwise. Disguised, it shows a key object instead of
// itself while the character is out of range. It harms nobody by itself; a lethal ghost also
// carries a DamagedObjects.

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace fakeout {

class Gost : public engine::Component {
    ENGINE_COMPONENT(Gost)
public:
    // Disguise: while the character is out of range, show `key` instead of the ghost.
    bool stopKeySprite = false;
    // The object shown as the disguise.
    engine::Handle<engine::GameObject> key;
    // Replaced at start by the object tagged "Player".
    engine::Handle<engine::GameObject> player;
    // It chases only while the character is at most this far, in world units.
    float detectionRange = 5;
    // Chase speed, in units per second.
    float moveSpeed = 3;
    // How fast the heading turns toward the character, as a blend fraction per second.
    float turnSpeed = 2;
    // First heading: right when set, left otherwise.
    bool isRight = true;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void FixedUpdate() override;

    engine::Vec2 Heading() const { return currentDirection; }

private:
    void ShowDisguise(bool disguised);

    engine::Handle<engine::Rigidbody2D> rb;
    engine::Vec2 currentDirection{1, 0};
    engine::Vec3 originalScale{1, 1, 1};
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
};

}  // namespace fakeout
