/*
 * Turns collision and trigger callbacks into the grounded flags. Touching a floor sets the flags
 * at once and cancels a pending exit delay; leaving one starts that delay, and the flags are
 * cleared only if it runs out with groundDeactiveControl still set. Because the flags are public
 * and other code may write them, a lasting contact sets them again rather than trusting the first
 * touch.
 */
#include "Game/Scripts/Player/IsGroundedController.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Physics2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Game/Scripts/Global/SoundManager.h"
#include "Game/Scripts/Global/Tags.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(IsGroundedController);

namespace {
// The tags of the objects that count as floor.
constexpr std::array<std::string_view, 4> kFloorTags = {tags::kGround, tags::kIceGround, tags::kWind,
                                                        tags::kBox};
}  // namespace

void IsGroundedController::Fields(engine::FieldVisitor& f) {
    f("infiniteJump", infiniteJump);
    f("isGround", isGround);
    f("isIceGround", isIceGround);
    f("isGroundControl", isGroundControl);
    f("groundDeactiveControl", groundDeactiveControl);
    f("groundAudioClip", groundAudioClip);
    f("iceAudioClip", iceAudioClip);
    f("boxAudioClip", boxAudioClip);
}

void IsGroundedController::GroundAcitve() {
    StopExitDelay();
    isGround = true;
    isIceGround = false;
    isGroundControl = true;
}

void IsGroundedController::GroundDeactive() {
    isGround = false;
    isIceGround = false;
    isGroundControl = false;
}

void IsGroundedController::IceGroundActive() {
    StopExitDelay();
    isGround = true;
    isIceGround = true;
}

// Leaves isGround alone, so a character that slips off ice still has its grace period while the
// ice flag is already gone.
void IsGroundedController::IceGroundDeactive() {
    isIceGround = false;
}

void IsGroundedController::Start() {
    characterBody.Reset(runtime().FindComponentWithTag<engine::Rigidbody2D>(tags::kPlayer));
}

void IsGroundedController::Update() {
    if (infiniteJump && !isGround) isGround = true;
}

void IsGroundedController::OnDisable() {
    // The flags keep their last values here; only the pending change to them is dropped.
    StopExitDelay();
}

bool IsGroundedController::IsFloor(const engine::GameObject* other) const {
    return other && std::find(kFloorTags.begin(), kFloorTags.end(), other->tag()) != kFloorTags.end();
}

void IsGroundedController::StopExitDelay() {
    exitDelayRoutine.Stop();
}

void IsGroundedController::StartExitDelay() {
    // Only the newest delay is held; an older one still running would end the grace period early.
    StopExitDelay();
    // Exits also arrive while the character is being switched off; no routine can start then.
    if (!isActiveAndEnabled()) return;
    exitDelayRoutine = StartRoutine(ExitDelay());
}

engine::Routine IsGroundedController::ExitDelay() {
    co_await engine::WaitForSeconds(kExitDelay);
    // The flag is read after the wait, which is why the exit handlers may set it after starting
    // the delay. Leaving a floor at 10.0 s clears the flags at about 10.2 s, but a touch at 10.1 s
    // stops the routine and they stay set.
    if (groundDeactiveControl) GroundDeactive();
}

void IsGroundedController::TouchFloor(const std::string& tag) {
    StopExitDelay();
    groundDeactiveControl = false;
    if (tag == tags::kIceGround)
        IceGroundActive();
    else
        GroundAcitve();
}

void IsGroundedController::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!IsFloor(collision.gameObject)) return;
    const std::string& tag = collision.gameObject->tag();
    TouchFloor(tag);
    // A floor tagged kWind matches none of the branches below, so the pointer stays null and
    // landing on it is silent.
    const engine::AudioClip* clip = nullptr;
    if (tag == tags::kGround)
        clip = &groundAudioClip;
    else if (tag == tags::kBox)
        clip = &boxAudioClip;
    else if (tag == tags::kIceGround)
        clip = &iceAudioClip;
    if (clip)
        if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlaySFX(*clip, nullptr, 1.0f);
}

void IsGroundedController::OnCollisionStay2D(const engine::Collision2D& collision) {
    if (!IsFloor(collision.gameObject)) return;
    // Standing still vertically on a second floor keeps the character grounded after it leaves
    // the first one.
    if (!characterBody) {
        log().ErrorOnce(
            this, "IsGroundedController on \"" + gameObject()->Path() +
                      "\": no Rigidbody2D on the object tagged \"Player\"; resting contacts are not counted");
        return;
    }
    // Only a contact with exactly zero vertical speed counts, so a character moving up or down
    // along a floor's side, at 3 units per second say, is not grounded by it. TouchFloor plays no
    // sound, so resting here does not repeat the landing clip.
    if (characterBody->velocity().y == 0.0f) TouchFloor(collision.gameObject->tag());
}

void IsGroundedController::OnCollisionExit2D(const engine::Collision2D& collision) {
    if (!IsFloor(collision.gameObject)) return;
    StartExitDelay();
    groundDeactiveControl = true;
    if (collision.gameObject->CompareTag(tags::kIceGround)) IceGroundDeactive();
}

void IsGroundedController::OnTriggerEnter2D(engine::Collider2D& other) {
    // A floor met as a trigger counts as ordinary floor, ice included.
    if (!IsFloor(other.gameObject())) return;
    StopExitDelay();
    groundDeactiveControl = false;
    GroundAcitve();
}

// Repeats the whole entry step, so isGround comes back on the next call if something cleared it
// inside the trigger. Unlike OnCollisionStay2D, it does not look at the vertical speed.
void IsGroundedController::OnTriggerStay2D(engine::Collider2D& other) {
    OnTriggerEnter2D(other);
}

void IsGroundedController::OnTriggerExit2D(engine::Collider2D& other) {
    if (!IsFloor(other.gameObject())) return;
    StartExitDelay();
    groundDeactiveControl = true;
}

}  // namespace fakeout
