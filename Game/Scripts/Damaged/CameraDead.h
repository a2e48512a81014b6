#pragma once
// A watch zone: inside its trigger area the character is drawn faint and dies the moment it has
// any velocity at all.

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/Render/Renderers.h"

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
    bool missingLogged = false;
    bool deadObjectMissingLogged = false;
};

}  // namespace fakeout
