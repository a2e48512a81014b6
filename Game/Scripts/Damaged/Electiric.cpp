#include "Game/Scripts/Damaged/Electiric.h"

#include <string>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/Renderers.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(Electiric);

void Electiric::Fields(engine::FieldVisitor& f) {
    f("startDuration", startDuration);
    f("invisibleDuration", invisibleDuration);
    f("transparentDuration", transparentDuration);
    f("visibleDuration", visibleDuration);
}

void Electiric::Start() {
    audioSource.Reset(gameObject()->GetComponent<engine::AudioSource>());
    spriteRenderer.Reset(gameObject()->GetComponent<engine::SpriteRenderer>());
    objCollider.Reset(gameObject()->GetComponent<engine::Collider2D>());
    if (!spriteRenderer || !objCollider) {
        log().Error("Electiric \"" + gameObject()->Path() + "\" in scene \"" + runtime().ActiveSceneName() +
                    "\": SpriteRenderer veya Collider2D eksik!");
        return;
    }
    // The hum is only decoration: without its source the barrier still cycles.
    if (!audioSource)
        log().Warning("Electiric \"" + gameObject()->Path() + "\" in scene \"" + runtime().ActiveSceneName() +
                      "\" has no AudioSource; it cycles silently");
    cycleRoutine = StartRoutine(Cycle());
}

engine::Routine Electiric::Cycle() {
    // Each wait aims at the phase's place in the schedule, so frame rounding never piles up
    // over a long-lived cycle.
    const double begin = time().time;
    double scheduled = startDuration;
    auto until = [&]() {
        return engine::WaitForSeconds(static_cast<float>(scheduled - (time().time - begin)));
    };
    co_await until();
    for (;;) {
        Enter(Phase::Off);
        scheduled += invisibleDuration;
        co_await until();
        Enter(Phase::Warning);
        scheduled += transparentDuration;
        co_await until();
        Enter(Phase::Live);
        scheduled += visibleDuration;
        co_await until();
    }
}

void Electiric::Enter(Phase phase) {
    phase_ = phase;
    // Parts removed at run time leave the rest of the barrier cycling.
    engine::SpriteRenderer* sprite = spriteRenderer.Get();
    engine::Collider2D* collider = objCollider.Get();
    auto paint = [sprite](float alpha) {
        if (sprite) sprite->color = engine::Color(1, 1, 1, alpha);
    };
    // The colour written replaces any tint: only the alpha tells the phases apart.
    switch (phase) {
        case Phase::Off:
            paint(kOffAlpha);
            SetAudio(false);
            if (collider) collider->SetEnabled(false);
            break;
        case Phase::Warning:
            if (sprite) sprite->SetEnabled(true);
            paint(kWarningAlpha);
            SetAudio(true);
            break;
        case Phase::Live:
            paint(kLiveAlpha);
            SetAudio(true);
            if (collider) collider->SetEnabled(true);
            break;
        case Phase::Setup:
            break;
    }
}

void Electiric::SetAudio(bool on) {
    // The scene sets the source to loop and play when switched on.
    if (audioSource) audioSource->SetEnabled(on);
}

}  // namespace fakeout
