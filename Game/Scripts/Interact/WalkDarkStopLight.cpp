/*
 * Sets the light's intensity from the move input each frame, using the two handles that Start
 * fills.
 */
#include "Game/Scripts/Interact/WalkDarkStopLight.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Render/Renderers.h"
#include "Game/Scripts/Global/Tags.h"
#include "Game/Scripts/Player/PlayerInputs.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(WalkDarkStopLight);

void WalkDarkStopLight::Start() {
    playerInputs.Reset(runtime().FindComponentWithTag<PlayerInputs>(tags::kPlayerInputs));
    myLight.Reset(gameObject()->GetComponent<engine::Light2D>());
    if (!playerInputs) log().Error("PlayerInputs not found. Make sure it's tagged correctly.");
    if (!myLight)
        log().Error(
            "WalkDarkStopLight \"" + gameObject()->Path() +
            "\": no Light2D on its object; this component belongs on the object that carries the 2D light.");
}

void WalkDarkStopLight::Update() {
    // Start has already logged a missing light or input, so the frame is skipped without another
    // message.
    if (!playerInputs || !myLight) return;
    // The test is for nonzero, so negative input darkens the light just as positive input does.
    myLight->intensity = playerInputs->MoveInput() != 0 ? kDark : kLit;
}

}  // namespace fakeout
