#pragma once
// The character's feet: from contacts with floor objects it keeps whether the character stands
// on the ground, on ice or on ordinary floor, plays the landing sound, and keeps the character
// grounded for a moment after it leaves a floor.

#include <string>
#include <vector>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Routine.h"
#include "Engine/Physics/Rigidbody2D.h"

namespace fakeout {

class IsGroundedController : public engine::Component {
    ENGINE_COMPONENT(IsGroundedController)
public:
    // Every frame a false isGround is set back to true: jumps in mid-air.
    bool infiniteJump = false;

private:
    std::vector<std::string> allFloorObjects = {"Ground", "IceGround", "Wind", "Box"};

public:
    // Grounded; the jump clears it when it jumps.
    bool isGround = false;
    bool isIceGround = false;
    // On ordinary floor; the jump leaves it alone.
    bool isGroundControl = false;

private:
    engine::RoutineHandle exitDelayRoutine;

public:
    // A floor was left and none touched since; the exit delay acts only while it is set.
    bool groundDeactiveControl = false;

private:
    engine::Handle<engine::Rigidbody2D> characterBody;

public:
    engine::AudioClip groundAudioClip;
    engine::AudioClip iceAudioClip;
    engine::AudioClip boxAudioClip;

    // How long the character stays grounded after leaving a floor.
    static constexpr float kExitDelay = 0.2f;

    void Fields(engine::FieldVisitor& f) override;

    void GroundAcitve();
    void GroundDeactive();
    void IceGroundActive();
    void IceGroundDeactive();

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
    bool IsFloor(const engine::GameObject* other) const;
    void StopExitDelay();
    void StartExitDelay();
    void TouchFloor(const std::string& tag);
    engine::Routine ExitDelay();

    bool bodyMissingLogged = false;
};

}  // namespace fakeout
