/*
 * Plays the code once as a coroutine begun in Start: each beep sounds, lights the signal, darkens
 * it and waits. The waits all go through Next, which measures from codeBegin, so both schedule
 * fields must be set before its first call. When the last pause is over, finished_ turns true.
 */
#include "Game/Scripts/Interact/SoundPassword.h"

#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Render/Renderers.h"
#include "Game/Scripts/Global/SoundManager.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(SoundPassword);

// The level's code: 3, 1, 4.
SoundPassword::SoundPassword() : bipCodeSequence{3, 1, 4} {}

void SoundPassword::Fields(engine::FieldVisitor& f) {
    f("bipClip", bipClip);
    f("signalSprite", signalSprite);
    f("bipDuration", bipDuration);
    f("delayBetweenBeeps", delayBetweenBeeps);
    f("delayBetweenGroups", delayBetweenGroups);
    f("bipCodeSequence", bipCodeSequence);
}

void SoundPassword::Start() {
    if (!signalSprite)
        log().Error("SoundPassword \"" + gameObject()->Path() + "\" in scene \"" +
                    runtime().ActiveSceneName() + "\": no signalSprite; the code plays without its light");
    playBipCodeRoutine = StartRoutine(PlayBipCode());
    Light(false);
}

void SoundPassword::Light(bool on) {
    if (signalSprite) signalSprite->SetEnabled(on);
}

engine::WaitForSeconds SoundPassword::Next(float seconds) {
    // If the routine wakes 2.01 s in after the 2 s lead-in, a beep of 0.2 s moves scheduled to 2.2
    // and waits 0.19 s, so the lateness is taken back.
    scheduled += seconds;
    return engine::WaitForSeconds(static_cast<float>(scheduled - (time().time - codeBegin)));
}

engine::Routine SoundPassword::PlayBipCode() {
    codeBegin = time().time;
    scheduled = 0;
    co_await Next(kLeadIn);
    for (int n : bipCodeSequence) {
        for (int i = 0; i < n; ++i) {
            if (bipClip && SoundManager::Instance) SoundManager::Instance->PlaySFX(bipClip, nullptr, 1.0f);
            Light(true);
            co_await Next(bipDuration);
            Light(false);
            co_await Next(delayBetweenBeeps);
        }
        co_await Next(delayBetweenGroups);
    }
    // With the default values this comes about 7.8 s after the start: 2 for the lead-in, 8 beeps
    // of 0.35 and 3 group pauses of 1.
    finished_ = true;
}

}  // namespace fakeout
