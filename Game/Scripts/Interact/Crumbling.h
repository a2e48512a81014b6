#pragma once
// A floor that shakes when the character lands on it, falls away and comes back. The code
// drives the bools "Shake", "Down" and "Up" of the floor's own animation state machine and
// plays the crumble sound; the animations do the shaking, falling and return (collider
// included).

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Routine.h"

namespace engine {
class Animator;
}  // namespace engine

namespace fakeout {

class Crumbling : public engine::Component {
    ENGINE_COMPONENT(Crumbling)
public:
    // Played when the floor falls.
    engine::AudioClip audioClipCrumble;
    // Seconds of game time it shakes before falling.
    float shakeTime = 1;
    // Seconds of game time it stays down before coming back.
    float regenerationTime = 1;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;

private:
    // One run per landing; runs overlap on purpose, each raising "Up" at its own time.
    engine::Routine Delay();
    void SetState(bool shake, bool down, bool up);

    engine::Handle<engine::Animator> animator;
};

}  // namespace fakeout
