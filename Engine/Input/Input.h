#pragma once
// Input: action-based controls (move, jump, interact) bound in scene data to component
// methods, plus touches, mouse and accelerometer. Keyboard, game controllers and the
// headless harness all feed the same state.
//
// PlayerInput component fields in scene files:
//   {"type": "PlayerInput", "onMove": [CALL], "onJump": [CALL], "onInteract": [CALL]}
// Each call receives an InputContext (methods declared as void OnMove(const InputContext&)).

#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Reflection.h"

namespace engine {

enum class InputPhase { Started, Performed, Canceled };

struct InputContext {
    std::string action;  // "Move", "Jump", "Interact"
    InputPhase phase = InputPhase::Performed;
    Vec2 value{};        // move axis; buttons read 1 while pressed, 0 on cancel
    bool started() const { return phase == InputPhase::Started; }
    bool performed() const { return phase == InputPhase::Performed; }
    bool canceled() const { return phase == InputPhase::Canceled; }
    Vec2 ReadVec2() const { return value; }
    float ReadFloat() const { return value.x; }
};

class PlayerInput : public Component {
    ENGINE_COMPONENT(PlayerInput)
public:
    Event onMove;
    Event onJump;
    Event onInteract;
    void Fields(FieldVisitor& f) override;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{};       // screen pixels, origin bottom left
    Vec2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
};

// The input state of the current frame: runtime.GetModule<InputModule>() or Input(runtime).
class InputState {
public:
    virtual ~InputState() = default;
    virtual int touchCount() const = 0;
    virtual Touch GetTouch(int index) const = 0;
    virtual bool GetMouseButtonDown(int button) const = 0;
    virtual bool GetMouseButton(int button) const = 0;
    virtual bool GetMouseButtonUp(int button) const = 0;
    virtual Vec2 mousePosition() const = 0;
    virtual Vec3 acceleration() const = 0;  // units of standard gravity; (0, -1, 0) lying flat upright
    virtual Vec2 moveValue() const = 0;

    // Injection, for the headless harness and bots.
    virtual void InjectAction(const std::string& action, InputPhase phase, Vec2 value = {}) = 0;
    virtual void InjectTouch(int fingerId, Vec2 position, TouchPhase phase) = 0;
    virtual void InjectMouse(Vec2 position, bool down) = 0;
    virtual void InjectAcceleration(Vec3 g) = 0;
};

InputState& Input(Runtime& runtime);

}  // namespace engine
