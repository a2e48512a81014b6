#pragma once
// A ghost that retraces the character's path followDelay seconds behind it, from the trail of
// the PlayerTrailRecorder on `player`: it glides at a capped speed to where the character
// was, faces the way it goes and plays the character's running, rising and falling. It does
// no harm by itself; a scene makes it lethal with a DamagedObjects.

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"
#include "Game/Scripts/Player/PlayerAnimationController.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

namespace fakeout {

class PlayerTrailRecorder;

class GhostFollower : public engine::Component {
    ENGINE_COMPONENT(GhostFollower)
public:
    // The object that carries the recorder (the character's root).
    engine::Handle<engine::GameObject> player;
    // How far behind the character the ghost replays, in seconds.
    float followDelay = 1;
    // Top speed, in units per second.
    float moveSpeed = 10;

    // Speeds within these of zero count as standing still or level, in units per second.
    static constexpr float kRunSpeed = 0.1f;
    static constexpr float kFallSpeed = 0.1f;
    // Closer than this in x (world units), the ghost keeps facing the way it faced.
    static constexpr float kFacingDeadZone = 0.01f;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;

    // Sets the bools "Run", "Down" and "Up" from the ghost's own motion and the replayed
    // vertical speed and ground contact.
    void AnimationUpdate(float vy, bool grounded);

private:
    engine::Handle<PlayerTrailRecorder> recorder;
    engine::Handle<engine::Animator> animator;
    MotionFlagIds flags;
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    engine::Vec3 lastPosition{};
    bool hadRecorder = false;
};

}  // namespace fakeout
