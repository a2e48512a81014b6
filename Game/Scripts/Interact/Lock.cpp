#include "Interact/Lock.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(Lock);

void Lock::Fields(engine::FieldVisitor& f) {
    f("active", active);
    f("activeObject", activeObject);
    f("deactiveObject", deactiveObject);
    f("animator", animator);
}

void Lock::Start() {
    SetActiveBool(activeObject, false);
    SetActiveBool(deactiveObject, true);
}

void Lock::Update() {
    // One delayed switch a frame for as long as the lock is open: the linked objects take their
    // open look 0.1 s after the key arrived and are set to it again from then on.
    if (active) StartRoutine(TimeFinishDelay());
}

engine::Routine Lock::TimeFinishDelay() {
    co_await engine::WaitForSeconds(kFinishDelay);
    SetActiveBool(activeObject, true);
    SetActiveBool(deactiveObject, false);
}

void Lock::SetActiveBool(const engine::Handle<engine::GameObject>& target, bool value) {
    engine::GameObject* o = target.Get();
    if (!o) return;
    if (auto* a = o->GetComponent<engine::Animator>()) {
        a->SetBool("Active", value);
    } else {
        log().ErrorOnce(this, "Lock \"" + gameObject()->Path() + "\" in scene \"" +
                                  runtime().ActiveSceneName() + "\": the linked object \"" + o->Path() +
                                  "\" has no Animator; it is not switched");
    }
}

}  // namespace fakeout
