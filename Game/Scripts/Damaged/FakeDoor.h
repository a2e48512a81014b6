#pragma once
// A door that is not one: its sprite vanishes while the character stands in its trigger area and
// comes back when it leaves. Whether it kills is up to a kill component on the same object.

#include "Engine/Core/Component.h"

namespace engine {
class SpriteRenderer;
}

namespace fakeout {

class FakeDoor : public engine::Component {
    ENGINE_COMPONENT(FakeDoor)
public:
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    void Show(bool shown);

    engine::Handle<engine::SpriteRenderer> spriteRenderer;
};

}  // namespace fakeout
