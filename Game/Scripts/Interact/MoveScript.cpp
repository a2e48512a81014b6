#include "Interact/MoveScript.h"

#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Global/SoundManager.h"
#include "Interact/WaypointTravel.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(MoveScript);

void MoveScript::Fields(engine::FieldVisitor& f) {
    f("audioClipMove", audioClipMove);
    f("rotationType", rotationType);
    f("ease", ease);
    f("dotDelayTime", dotDelayTime);
    f("speed", speed);
    f("moveTargetDots", moveTargetDots);
    f("startDelayTime", startDelayTime);
}

void MoveScript::Start() {
    if (moveTargetDots) moveTargetDots->SetParent(nullptr, true);
}

// Every frame asks for a leg start startDelayTime later; once the first ask falls due one is
// always falling due, so a leg follows the last one on the frame after its arrival.
void MoveScript::Update() {
    const double now = time().time;
    if (askedOnce && now == lastStartTime) return;
    askedOnce = true;
    lastStartTime = now;
    StartRoutine(StartDelay());
}

engine::Routine MoveScript::StartDelay() {
    co_await engine::WaitForSeconds(startDelayTime);
    if (!moveActive && Move()) moveActive = true;
}

bool MoveScript::Move() {
    engine::Handle<MoveScript> self(this);
    return StartWaypointLeg(*this, {moveTargetDots.Get(), speed, dotDelayTime, ease}, activeDot, "object",
                            [self] {
                                if (self) self->Arrive();
                            });
}

void MoveScript::Arrive() {
    if (audioClipMove && SoundManager::Instance)
        SoundManager::Instance->PlaySFX(audioClipMove, &transform(), 1.0f);
    NextWaypoint(*this, moveTargetDots.Get(), activeDot, reverse, rotationType);
    moveActive = false;
}

}  // namespace fakeout
