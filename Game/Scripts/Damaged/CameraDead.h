#pragma once
// A watch zone: inside its trigger area the character is drawn faint and dies the moment it has
// any velocity at all.

#include "Engine/Core/Component.h"

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace fakeout {

class CameraDead : public engine::Component {
    ENGINE_COMPONENT(CameraDead)
public:
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    void Watch(engine::Collider2D& other);
    void SetSpriteAlpha(float alpha);

    engine::Handle<engine::Rigidbody2D> playerRb2d;
    engine::Handle<engine::SpriteRenderer> playerSprite;
};

}  // namespace fakeout
