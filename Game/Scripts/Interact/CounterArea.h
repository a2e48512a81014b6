#pragma once
// A digit block: a solid block with a world-space digit on it. Each new bump of the character
// counts it up by one, from 9 back to 0. The code lock reads `counter`.

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace engine {
class TextMesh;
}  // namespace engine

namespace fakeout {

class CounterArea : public engine::Component {
    ENGINE_COMPONENT(CounterArea)
public:
    // The world-space label that shows the digit.
    engine::Handle<engine::TextMesh> counterText;
    // The digit shown (0..9); the scene may start it anywhere, the block only counts it up.
    int counter = 0;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    void ShowCounter();
};

}  // namespace fakeout
