#pragma once
// The input module: owns the SDL event pump (unless headless) and turns keyboard, mouse,
// touch, game controller and sensor events, and injected state, into the input state of the
// frame and the action callbacks of the PlayerInput components.

#include <SDL.h>

#include <array>
#include <map>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Input/Input.h"

namespace engine {

class InputModule : public Module, public InputState {
public:
    InputModule(Runtime& runtime, bool headless);
    ~InputModule() override;
    InputModule(const InputModule&) = delete;
    InputModule& operator=(const InputModule&) = delete;

    // Tunables.
    float stickDeadZone = 0.2f;
    float keypadTilt = 0.5f;
    float shakeStrength = 3.0f;  // |x| of the simulated shake, units of standard gravity
    int shakeFrames = 8;

    // InputState
    int touchCount() const override { return static_cast<int>(touches_.size()); }
    Touch GetTouch(int index) const override;
    bool GetMouseButtonDown(int button) const override;
    bool GetMouseButton(int button) const override;
    bool GetMouseButtonUp(int button) const override;
    Vec2 mousePosition() const override { return mousePosition_; }
    Vec3 acceleration() const override;
    Vec2 moveValue() const override { return move_; }
    bool jumpHeld() const override { return jump_; }
    bool interactHeld() const override { return interact_; }
    void InjectAction(const std::string& action, InputPhase phase, Vec2 value = {}) override;
    void InjectTouch(int fingerId, Vec2 position, TouchPhase phase) override;
    void InjectMouse(Vec2 position, bool down) override;
    void InjectAcceleration(Vec3 g) override;
    void InjectScroll(Vec2 position, Vec2 delta) override;
    bool GetUiCommandDown(UiCommand command) const override { return uiDown_[static_cast<size_t>(command)]; }
    // A command goes down only with a press, which marks the frame.
    bool MayHaveUiCommandDown() const override { return pressedThisFrame_; }
    Vec2 scrollDelta() const override { return scroll_; }
    void SetMenuMode(bool on) override;
    bool menuMode() const override { return menuMode_; }
    // Pressed in this frame (no repeats).
    bool GetKeyDown(SDL_Scancode key) const { return key >= 0 && key < SDL_NUM_SCANCODES && keyDown_[key]; }

    // A raw SDL event, handled at the next ProcessInput as if it had been polled (key,
    // controller and window events for tests; no SDL call is made for it when headless).
    void InjectEvent(const SDL_Event& event);
    bool GetKey(SDL_Scancode key) const { return key >= 0 && key < SDL_NUM_SCANCODES && keys_[key]; }

    void ProcessInput() override;
    // A run key held across a scene change keeps running the new scene's character.
    void OnSceneActivated(const std::string& name) override;

private:
    enum class SourceKind { Finger, Mouse, Injected };
    struct TouchSlot {
        SourceKind kind = SourceKind::Injected;
        int64_t device = 0;
        int64_t finger = 0;
        Touch touch;
        bool endPending = false;  // ended in the frame it began: shows Ended next frame
        bool cancelPending = false;
    };
    struct Controller {
        SDL_GameController* handle = nullptr;
        Vec2 stick{};
        bool up = false, down = false, left = false, right = false;
        bool south = false, west = false;
        // Buttons held when menu mode ended: the controller steers again once all are let go.
        bool stale = false;
    };
    struct Pending {
        enum class Kind { Action, Touch, Mouse, Accel, Scroll, Raw } kind = Kind::Action;
        std::string action;
        InputPhase phase = InputPhase::Performed;
        TouchPhase touchPhase = TouchPhase::Began;
        int fingerId = 0;
        Vec2 value{};
        Vec3 accel{};
        bool down = false;
        SDL_Event raw{};
    };

    void BeginFrame();
    void HandleEvent(const SDL_Event& e);
    void HandleWindowEvent(const SDL_WindowEvent& e);
    void SetPaused(bool paused);
    Vec2 WindowPoint(float x, float y) const;

    TouchSlot* FindSlot(SourceKind kind, int64_t device, int64_t finger);
    int FreeFingerId() const;
    void TouchDown(SourceKind kind, int64_t device, int64_t finger, Vec2 pos, int fingerId = -1);
    void TouchMove(SourceKind kind, int64_t device, int64_t finger, Vec2 pos);
    void TouchUp(SourceKind kind, int64_t device, int64_t finger, Vec2 pos, bool cancel);
    void MouseMove(Vec2 pos);
    void MouseButton(int button, bool down);
    void SyncPrimaryButton();
    void SetButtonHeld(int button, bool held);

    void UpdateActions();
    void Emit(const char* action, InputPhase phase, Vec2 value);
    void Dispatch();

    Runtime& runtime_;
    bool headless_;
    bool paused_ = false;
    std::vector<Pending> queue_;
    // What the start of every frame reads and clears, kept together at the front.
    std::vector<TouchSlot> touches_;
    std::array<bool, 3> realMouse_{};
    std::array<bool, 3> held_{};
    std::array<bool, 3> down_{};
    std::array<bool, 3> up_{};
    // Set when keyDown_ or uiDown_ got an entry since the last BeginFrame.
    bool pressedThisFrame_ = false;
    int shakeLeft_ = 0;
    Vec2 scroll_{};
    std::vector<InputContext> emitted_;

    std::array<bool, SDL_NUM_SCANCODES> keys_{};
    std::array<bool, SDL_NUM_SCANCODES> keyDown_{};
    std::array<bool, SDL_NUM_SCANCODES> staleKeys_{};
    std::array<bool, kUiCommandCount> uiDown_{};
    bool menuMode_ = false;
    std::map<SDL_JoystickID, Controller> controllers_;
    Vec2 injectedMove_{};
    bool injectedJump_ = false;
    bool injectedInteract_ = false;
    Vec2 move_{};
    bool jump_ = false;
    bool interact_ = false;

    Vec2 mousePosition_{};

    Vec3 baseAcceleration_{0, -1, 0};
    SDL_Sensor* accelerometer_ = nullptr;
    Uint32 sdlSystems_ = 0;
    bool warnedAction_ = false;
};

}  // namespace engine
