#pragma once
// The character's feet: from contacts with floor objects it keeps whether the character stands
// on the ground, on ice or on ordinary floor, plays the landing sound, and keeps the character
// grounded for a moment after it leaves a floor.

#include <string>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Routine.h"

namespace engine {
class Rigidbody2D;
}  // namespace engine

namespace fakeout {

class IsGroundedController : public engine::Component {
    ENGINE_COMPONENT(IsGroundedController)
public:
    // Infinite jumps: every frame a false isGround is set back to true, so jumps work in mid-air.
    bool infiniteJump = false;
    // Landing sounds, one per kind of floor (tags "Ground", "IceGround" and "Box").
    engine::AudioClip groundAudioClip;
    engine::AudioClip iceAudioClip;
    engine::AudioClip boxAudioClip;
    // Grounded; the jump clears it when it jumps.
    bool isGround = false;
    // On ice: the driver pushes a character without input along.
    bool isIceGround = false;
    // On ordinary floor; the jump leaves it alone.
    bool isGroundControl = false;
    // A floor was left and none touched since; the exit delay acts only while it is set.
    bool groundDeactiveControl = false;

    // How long the character stays grounded after leaving a floor, in seconds.
    static constexpr float kExitDelay = 0.2f;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionStay2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    // The flag setters of the floor contacts.
    void GroundAcitve();
    void GroundDeactive();
    void IceGroundActive();
    void IceGroundDeactive();
    bool IsFloor(const engine::GameObject* other) const;
    void StopExitDelay();
    void StartExitDelay();
    void TouchFloor(const std::string& tag);
    engine::Routine ExitDelay();

    // The character's body, read for resting contacts.
    engine::Handle<engine::Rigidbody2D> characterBody;
    engine::RoutineHandle exitDelayRoutine;
};

}  // namespace fakeout
