#include "Game/Scripts/Interact/Lamb.h"

#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Render/Renderers.h"
#include "Game/Scripts/Damaged/DamagedObjects.h"
#include "Game/Scripts/Global/Tags.h"
#include "Game/Scripts/Player/PlayerInputs.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(Lamb);

void Lamb::Fields(engine::FieldVisitor& f) {
    f("inverse", inverse);
    f("close", close);
    f("green", green);
    f("red", red);
    f("lightOnDuration", lightOnDuration);
    f("lightOffDuration", lightOffDuration);
    f("warningBlinks", warningBlinks);
    f("blinkInterval", blinkInterval);
}

void Lamb::Start() {
    deadActive = false;
    spriteRenderer.Reset(gameObject()->GetComponent<engine::SpriteRenderer>());
    if (!playerInputs) playerInputs.Reset(runtime().FindComponentWithTag<PlayerInputs>(tags::kPlayerInputs));
    damagedObjects.Reset(gameObject()->GetComponent<DamagedObjects>());
    // Built only when there is something to report: a lamb may start in the middle of play.
    auto where = [&] {
        return "Lamb \"" + gameObject()->Path() + "\" in scene \"" + runtime().ActiveSceneName() + "\"";
    };
    if (!playerInputs)
        log().Error(where() +
                    ": no active object tagged \"PlayerInputs\" with a PlayerInputs; it never kills");
    if (!damagedObjects) log().Error(where() + ": no DamagedObjects on its own object; it never kills");
    lightCycleRoutine = StartRoutine(LightCycle());
}

engine::WaitForSeconds Lamb::Next(float seconds) {
    scheduled += seconds;
    return engine::WaitForSeconds(static_cast<float>(scheduled - (time().time - cycleBegin)));
}

void Lamb::Show(const engine::Sprite& sprite) {
    if (spriteRenderer) spriteRenderer->sprite = sprite;
}

engine::Routine Lamb::LightCycle() {
    cycleBegin = time().time;
    scheduled = 0;
    for (;;) {
        for (bool endingGo : {false, true}) {
            warningBlink = true;
            engine::RoutineHandle warning = StartRoutine(WarningBlink(endingGo));
            // With no flashes the warning is over already; waiting would cost a frame.
            if (warning.IsRunning()) co_await engine::WaitForRoutine(warning);
            // The last dark interval is waited here, on the schedule: a finished routine is
            // noticed only a frame later, and the phase must not start late.
            if (warningBlinks > 0) co_await Next(blinkInterval);
            warningBlink = false;
            // After the stop colour's warning comes the go phase, and the other way round.
            const bool go = !endingGo;
            Show(go != inverse ? green : red);
            isLightOn = go;
            co_await Next(go ? lightOnDuration : lightOffDuration);
        }
    }
}

engine::Routine Lamb::WarningBlink(bool _isLightOn) {
    // Flashes the colour of the phase that ends; the caller waits out the last dark interval.
    for (int i = 0; i < warningBlinks; ++i) {
        Show(_isLightOn != inverse ? green : red);
        co_await Next(blinkInterval);
        Show(close);
        if (i + 1 < warningBlinks) co_await Next(blinkInterval);
    }
}

void Lamb::Update() {
    if (!playerInputs || !damagedObjects) return;
    if (playerInputs->MoveInput() != 0 && !isLightOn && !warningBlink && !deadActive) {
        deadActive = true;
        damagedObjects->Dead();
    }
}

}  // namespace fakeout
