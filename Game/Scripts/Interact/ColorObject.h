#pragma once
// A platform of one colour of the colour-jump trick: tinted from the character's colour
// list, solid only while the character has the same colour.

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Player/PlayerJumpController.h"

namespace engine {
class BoxCollider2D;
class SpriteRenderer;
}  // namespace engine

namespace fakeout {

class ColorObject : public engine::Component {
    ENGINE_COMPONENT(ColorObject)
public:
    // The platform's colour: its tint is that entry of the character's colour list, and it is
    // solid while the character has this colour.
    ColorType colorType = ColorType::Red;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    // After every Update, so a colour change made by the jump this frame counts before the
    // next physics step, whatever the update order of the objects.
    void LateUpdate() override;

private:
    engine::Handle<PlayerJumpController> playerJumpController;
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    engine::Handle<engine::BoxCollider2D> boxCollider;
    // A character was found at start: only then is its going away worth a warning.
    bool followsCharacter = false;
};

}  // namespace fakeout
