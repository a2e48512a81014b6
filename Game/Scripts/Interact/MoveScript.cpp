#include "Interact/MoveScript.h"

#include "Engine/Core/Runtime.h"
#include "Global/SoundManager.h"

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
    engine::GameObject* holder = moveTargetDots.Get();
    const int count = holder ? static_cast<int>(holder->childCount()) : 0;
    if (count < 2) {
        if (!setupLogged)
            log().Error("MoveScript on \"" + gameObject()->Path() +
                        "\": moveTargetDots needs at least two waypoints; the object stays put");
        setupLogged = true;
        return false;
    }
    if (activeDot < 0 || activeDot >= count) activeDot = 0;
    const engine::Vec3 dot = holder->GetChild(static_cast<size_t>(activeDot))->transform().position();
    const engine::Vec3 target{dot.x, dot.y, transform().position().z};
    engine::Handle<MoveScript> self(this);
    engine::Tween::Move(*gameObject(), target, speed)
        .SetSpeedBased()
        .SetDelay(dotDelayTime)
        .SetEase(ease)
        .OnComplete([self] {
            if (self) self->Arrive();
        });
    return true;
}

void MoveScript::Arrive() {
    if (audioClipMove && SoundManager::Instance)
        SoundManager::Instance->PlaySFX(audioClipMove, &transform(), 1.0f);
    engine::GameObject* holder = moveTargetDots.Get();
    const int count = holder ? static_cast<int>(holder->childCount()) : 0;
    activeDot += reverse ? -1 : 1;
    if (activeDot >= count || activeDot < 0) {
        switch (rotationType) {
            case RotationType::Loop:
                activeDot = 0;
                break;
            case RotationType::Teleportation:
                if (count > 0) transform().SetPosition(holder->GetChild(0)->transform().position());
                activeDot = 1;
                break;
            case RotationType::StartEnd:
                reverse = !reverse;
                activeDot = reverse ? count - 2 : 1;
                break;
        }
    }
    moveActive = false;
}

}  // namespace fakeout
