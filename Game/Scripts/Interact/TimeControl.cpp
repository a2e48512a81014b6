/*
 * Applies the chosen time scale again on every running frame.
 */
#include "Game/Scripts/Interact/TimeControl.h"

#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(TimeControl);

void TimeControl::Fields(engine::FieldVisitor& f) {
    f("timeSlow", timeSlow);
    f("timeFast", timeFast);
}

void TimeControl::Update() {
    // Setting a scale on a paused frame would end the pause.
    if (time().deltaTime == 0) return;
    if (timeSlow) {
        runtime().SetTimeScale(kSlowScale);
    } else if (timeFast) {
        runtime().SetTimeScale(kFastScale);
    }
}

}  // namespace fakeout
