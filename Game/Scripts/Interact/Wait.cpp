/*
 * Counts down in Update while no input arrives, then shows the door. Start finds the door and the
 * input state, hides the door and begins the first count; each later frame either refills the
 * count or lets it run on. ShowDoor sets showDoorOnce, which ends Update at its first line from
 * then on.
 */
#include "Game/Scripts/Interact/Wait.h"

#include <cmath>
#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/UI/UI.h"
#include "Game/Scripts/Global/Tags.h"
#include "Game/Scripts/Player/PlayerInputs.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(Wait);

void Wait::Fields(engine::FieldVisitor& f) {
    f("countdownText", countdownText);
    f("countdownTime", countdownTime);
}

void Wait::DeclareMethods(engine::MethodTable<Wait>& m) {
    m("StartCountdown", &Wait::StartCountdown);
    m("ResetCountdown", &Wait::ResetCountdown);
}

void Wait::Start() {
    playerInputs.Reset(runtime().FindComponentWithTag<PlayerInputs>(tags::kPlayerInputs));
    // Only an active door is found, so the scene holds it shown and it is hidden here.
    door.Reset(runtime().FindWithTag(tags::kDoor));
    const std::string where =
        "Wait \"" + gameObject()->Path() + "\" in scene \"" + runtime().ActiveSceneName() + "\"";
    if (!countdownText) log().Error(where + ": no countdownText; the countdown runs unseen");
    if (!door) log().Error(where + ": no active object tagged \"Door\"; the countdown reveals nothing");
    if (!playerInputs)
        log().Error(where +
                    ": no active object tagged \"PlayerInputs\" with a PlayerInputs; no input restarts it");
    currentTime = countdownTime;
    ShowLabel("");
    if (door) door->SetActive(false);
    StartCountdown();
}

void Wait::ShowLabel(const std::string& text) {
    if (countdownText) countdownText->text = text;
}

void Wait::StartCountdown() {
    if (isCountingDown) return;
    currentTime = countdownTime;
    isCountingDown = true;
}

void Wait::ResetCountdown() {
    isCountingDown = false;
    currentTime = countdownTime;
    ShowLabel("");
}

void Wait::Update() {
    if (showDoorOnce) return;
    if (playerInputs && (playerInputs->MoveInput() != 0 || playerInputs->isKeyCombinationJump)) {
        // The reset has to come first: StartCountdown returns early during a running count and
        // would not refill it. Control then falls through to the subtraction, so under held input
        // the label stays near full: 5 less a 0.02 frame is 4.98, shown as 5.
        ResetCountdown();
        StartCountdown();
    } else if (!isCountingDown) {
        return;
    }
    currentTime -= time().deltaTime;
    ShowLabel(std::to_string(static_cast<int>(std::ceil(currentTime))));
    if (currentTime <= 0) {
        // The last frame can overshoot, for example to -1.2, which rounds up to -1, so the label
        // is set to 0 outright.
        ShowLabel("0");
        isCountingDown = false;
        ShowDoor();
    }
}

void Wait::ShowDoor() {
    showDoorOnce = true;
    if (door) door->SetActive(true);
}

}  // namespace fakeout
