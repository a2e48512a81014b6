#pragma once
// Input: action-based controls (move, jump, interact) bound in scene data to component
// methods, plus touches, mouse and accelerometer. Keyboard, game controllers and the
// headless harness all feed the same state.
//
// PlayerInput component fields in scene files:
//   {"type": "PlayerInput", "onMove": [CALL], "onJump": [CALL], "onInteract": [CALL]}
// Each call receives an InputContext (methods declared as void OnMove(const InputContext&)).
//
// Actions and their phases: a button press gives Started then Performed in the same frame and
// its release Canceled; the move value gives Started (and Performed) when it leaves zero,
// Performed on every change and Canceled when it is back at zero. Bindings: move on the arrows
// and A/D (W/S and the up/down arrows give y), the left stick with a dead zone and the d-pad;
// jump on Space, W, Up and the controller's south button; interact on E, Enter and the west
// button. Of several devices the one pushed furthest gives the move value; a button action is
// held while any of its bindings is.
//
// Pointers: touches in logical screen pixels (origin bottom left). As on phones, the first
// touch also drives mouse button 0 and the mouse position. A real left mouse button (and
// InjectMouse) also acts as a touch, with the lowest free finger id (0 when no finger is
// down), so that the touch-driven puzzles and the UI play on the desktop.
//
// Accelerometer: units of standard gravity, gravity's direction (a phone standing upright in
// front of you reads (0, -1, 0)). On the desktop numeric keypad 4 and 6 tilt (x -0.5 / +0.5
// while held) and 5 gives a short shake (a few frames of large alternating x).

#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Reflection.h"
#include "Engine/EngineOptions.h"

namespace engine {

enum class InputPhase { Started, Performed, Canceled };

struct InputContext {
    std::string action;  // "Move", "Jump", "Interact"
    InputPhase phase = InputPhase::Performed;
    Vec2 value{};  // move axis; buttons read 1 while pressed, 0 on cancel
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

// What the keyboard and controllers ask of menus and panels. Up/Down/Left/Right: the arrow
// keys and the d-pad; Submit: Enter, keypad Enter, Space and the controller's south button;
// Cancel: Esc, the phone's back key and the controller's back, start and east buttons.
enum class UiCommand { Up, Down, Left, Right, Submit, Cancel };
inline constexpr int kUiCommandCount = 6;

struct Touch {
    int fingerId = 0;
    Vec2 position{};       // screen pixels, origin bottom left
    Vec2 deltaPosition{};  // movement during this frame
    // Began, Moved and Ended hold for one frame only; a touch that begins and ends within
    // one frame shows Began in that frame and Ended in the next.
    TouchPhase phase = TouchPhase::Began;
};

// The input state of the current frame: Input(runtime), or runtime.GetModule<InputModule>()
// (Engine/Input/InputModule.h) for raw SDL event injection.
class InputState {
public:
    virtual ~InputState() = default;
    virtual int touchCount() const = 0;
    virtual Touch GetTouch(int index) const = 0;
    virtual bool GetMouseButtonDown(int button) const = 0;
    virtual bool GetMouseButton(int button) const = 0;
    virtual bool GetMouseButtonUp(int button) const = 0;
    virtual Vec2 mousePosition() const = 0;
    virtual Vec3 acceleration() const = 0;  // units of standard gravity; (0, -1, 0) held upright
    virtual Vec2 moveValue() const = 0;
    virtual bool jumpHeld() const = 0;
    virtual bool interactHeld() const = 0;
    // Pressed in this frame (key repeats do not count).
    virtual bool GetUiCommandDown(UiCommand command) const = 0;
    // False only when no command can be down this frame: most frames bring no press at all.
    virtual bool MayHaveUiCommandDown() const { return true; }
    // The mouse wheel and touchpad scrolling of this frame, in wheel steps; y > 0 scrolls up
    // (away from the user).
    virtual Vec2 scrollDelta() const = 0;
    // Menu mode: while a panel or menu has the keyboard, keys and controller buttons drive the
    // UI focus and not the character's actions (a held run key is let go). Keys still held when
    // menu mode ends are ignored until released, so the key that closed a panel does not jump.
    // A scene change ends menu mode.
    virtual void SetMenuMode(bool on) = 0;
    virtual bool menuMode() const = 0;

    // Injection, for the headless harness and bots. Injected state is applied at the next
    // ProcessInput, in the order of the calls, so a press and its release may share a frame.
    // An injected action holds until its Canceled; an injected acceleration replaces the
    // sensor reading until the sensor reports again.
    virtual void InjectAction(const std::string& action, InputPhase phase, Vec2 value = {}) = 0;
    virtual void InjectTouch(int fingerId, Vec2 position, TouchPhase phase) = 0;
    virtual void InjectMouse(Vec2 position, bool down) = 0;
    virtual void InjectAcceleration(Vec3 g) = 0;
    // A wheel movement at a screen point (the mouse moves there first).
    virtual void InjectScroll(Vec2 position, Vec2 delta) = 0;
};

// The runtime's input state; a headless one is added on first use when none was installed.
InputState& Input(Runtime& runtime);

// A letter key ('a' to 'z') pressed in this frame (no repeats); false for anything else.
bool LetterKeyDown(Runtime& runtime, char letter);

// Adds the input module (and owns the SDL event pump unless headless).
void InstallInput(Runtime& runtime, const EngineOptions& options);

}  // namespace engine
