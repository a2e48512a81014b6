/*
 * Keeps a floor button pressed while at least one player or box is on it. Trigger entries and
 * exits move a counter that decides the pressed state, the animation and the release sound. An
 * entry can also quit the game, open the store page or start a routine that keeps rescaling the
 * box. Other code, such as ButtonComboSequence, reads the state from the active flag.
 */
#include "Interact/ButtonController.h"

#include "Engine/Animation/Animator.h"
#include "Engine/App/App.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider2D.h"
#include "Global/SoundManager.h"
#include "Global/Tags.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(ButtonController);

void ButtonController::DeclareMethods(engine::MethodTable<ButtonController>& m) {
    m("OpenPlayStorePage", &ButtonController::OpenPlayStorePage);
}

void ButtonController::Fields(engine::FieldVisitor& f) {
    f("audioClipSwitch", audioClipSwitch);
    f("active", active);
    f("gameExitButtonActive", gameExitButtonActive);
    f("googlePlayButtonActive", googlePlayButtonActive);
    f("boxScale", boxScale);
    f("minScale", minScale);
    f("maxScale", maxScale);
    f("scaleStep", scaleStep);
    f("scaleInterval", scaleInterval);
}

void ButtonController::Start() {
    animator.Reset(gameObject()->GetComponent<engine::Animator>());
}

// Entry and exit must use this same test, or the counter would drift and the button would stick or
// release early.
bool ButtonController::Counts(const engine::GameObject& object) const {
    return object.CompareTag(tags::kPlayer) || object.CompareTag(tags::kBox);
}

void ButtonController::SetAnimatorActive(bool value) {
    if (animator) {
        animator->SetBool("Active", value);
    } else {
        // The state still works without a look; say once why nothing moves.
        log().ErrorOnce(this, "ButtonController \"" + gameObject()->Path() + "\" in scene \"" +
                                  runtime().ActiveSceneName() +
                                  "\": no Animator on its object; its pressed look is not shown");
    }
}

void ButtonController::PlaySwitch() {
    if (SoundManager::Instance) SoundManager::Instance->PlaySFX(audioClipSwitch, nullptr, 1.0f);
}

void ButtonController::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject& entering = *other.gameObject();
    if (!Counts(entering)) return;
    SetAnimatorActive(true);
    // ButtonComboSequence::Update polls this flag and takes it as a step of its puzzle.
    active = true;
    ++objectCount;
    PlaySwitch();
    // Both actions run at each counted entry, so a box pushed onto the button sets them off as
    // well as the player.
    if (gameExitButtonActive) QuitGame();
    if (googlePlayButtonActive) OpenPlayStorePage();
    // One loop runs at a time: a second box arriving meanwhile presses the button but is not
    // scaled.
    if (entering.CompareTag(tags::kBox) && !scaleBoxLoopRoutine.IsRunning() && boxScale)
        scaleBoxLoopRoutine = StartRoutine(ScaleBoxLoop(engine::Handle<engine::GameObject>(&entering)));
}

void ButtonController::OnTriggerExit2D(engine::Collider2D& other) {
    engine::GameObject& leaving = *other.gameObject();
    if (!Counts(leaving)) return;
    --objectCount;
    // With the player and a box on the button the count is 2; the player leaving makes it 1 and
    // the button stays down, and the box leaving makes it 0 and releases it. The switch sound
    // therefore plays at each entry but only at the last exit.
    if (objectCount <= 0) {
        SetAnimatorActive(false);
        active = false;
        PlaySwitch();
    }
    // Any box leaving ends the growth; the grown box keeps its size.
    if (leaving.CompareTag(tags::kBox) && scaleBoxLoopRoutine.IsRunning() && boxScale) {
        StopRoutine(scaleBoxLoopRoutine);
        // Emptied so that the IsRunning test in OnTriggerEnter2D lets the next box start a new
        // loop.
        scaleBoxLoopRoutine = engine::RoutineHandle();
    }
}

std::string ButtonController::PlayStoreUrl() const {
    engine::AppServices& app = engine::App(runtime());
    return app.storeUrlPrefix() + app.identifier();
}

void ButtonController::OpenPlayStorePage() {
    engine::App(runtime()).OpenURL(PlayStoreUrl());
}

void ButtonController::QuitGame() {
    engine::App(runtime()).Quit();
}

// Endless by design: it ends when the box is gone or when OnTriggerExit2D stops it.
engine::Routine ButtonController::ScaleBoxLoop(engine::Handle<engine::GameObject> boxTransform) {
    for (;;) {
        // A box destroyed on the button reports its exit; this only guards the frame between.
        engine::GameObject* box = boxTransform.Get();
        if (!box) co_return;
        engine::Transform& t = box->transform();
        // Only x is compared with the limit, while all three axes grow. With minScale 1, maxScale
        // 2 and scaleStep 0.5, a box at 1 goes to 1.5, then 2, then back to 1. A start of 1.8
        // reaches 2.3 before it wraps, so maxScale can be passed by less than one step.
        engine::Vec3 s = t.localScale();
        if (s.x < maxScale.x)
            t.SetLocalScale({s.x + scaleStep, s.y + scaleStep, s.z + scaleStep});
        else
            t.SetLocalScale(minScale);
        co_await engine::WaitForSeconds(scaleInterval);
    }
}

}  // namespace fakeout
