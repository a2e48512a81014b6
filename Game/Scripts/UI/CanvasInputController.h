#pragma once
// The on-screen arrows, jump and interact buttons: their press and release events (bound in
// scene data) write the shared input state, with a short vibration on each press. On levels
// with the both-arrows trick, holding both arrows asks for a jump every frame.

#include "Engine/Core/Component.h"

namespace fakeout {

class PlayerInputs;

class CanvasInputController : public engine::Component {
    ENGINE_COMPONENT(CanvasInputController)
public:
    // Holding both arrows asks for a jump every frame (the both-arrows trick), on or off.
    bool rightLeftJump = false;

    // Length of the pulse of each press, in milliseconds.
    static constexpr int kPulseMilliseconds = 50;

    void Fields(engine::FieldVisitor& f) override;
    static void DeclareMethods(engine::MethodTable<CanvasInputController>& m);

    void Start() override;
    void Update() override;

    void OnUILeftDown();
    void OnUILeftUp();
    void OnUIRightDown();
    void OnUIRightUp();
    void OnUIJumpDown();
    void OnUIJumpUp();
    void OnUIInteractDown();
    void OnUIInteractUp();

private:
    void ButtonVibrate();
    PlayerInputs* Inputs();

    bool rightActive = false;
    bool leftActive = false;
    engine::Handle<PlayerInputs> playerInputs;
};

// One press pulse when the "VibrationOn" setting reads 1 (a missing key counts as 1).
void PressVibrate(engine::Component& from, int milliseconds = CanvasInputController::kPulseMilliseconds);

}  // namespace fakeout
