/*
 * Drains the SDL event queue and turns keyboard, mouse and touch events into actions, pointer
 * moves and accelerations. Pump must run before the input module polls, since the events it takes
 * are gone from the queue afterwards. Key state is kept in an array, from which the actions are
 * worked out anew at each key change, and only differences are sent on. Until Start the results
 * are injected straight into the input module; from then on they go to the replay recorder
 * instead. The public class only forwards to Impl.
 */
#include "Engine/Input/DesktopRecorder.h"

#include <SDL.h>

#include <array>

#include "Engine/Draw/Screen.h"
#include "Engine/Input/InputModule.h"

namespace engine {

class DesktopRecorder::Impl {
public:
    // recorder_ is handed replay_, so replay_ must stay declared before it: members are built in
    // declaration order.
    Impl(DesktopRecorder& owner, Runtime& runtime, InputModule& input)
        : owner_(owner), runtime_(runtime), input_(input), recorder_(input, replay_) {}

    Replay& replay() { return replay_; }
    bool recording() const { return recording_; }

    // The level is on: from now on, input is noted with its frame.
    void Start(const std::string& scene, uint32_t seed) {
        recording_ = true;
        replay_.scene = scene;
        replay_.seed = seed;
        // A run key held through the load keeps running in the new scene: note it as pressed.
        if (move_.SqrLength() > 0) {
            // move_ is tracked before recording too, so the held direction is known here. Both
            // phases are noted, as when a move leaves zero.
            recorder_.Action("Move", InputPhase::Started, move_);
            recorder_.Action("Move", InputPhase::Performed, move_);
        }
    }
    // Frames before Start are not counted, so the recording's frames begin with the level and not
    // with the loading.
    void EndFrame() {
        if (recording_) recorder_.NextFrame();
    }

    // Takes this frame's window events before the input module polls.
    void Pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e);
        // Runs after the events, so a press of keypad 5 shakes in the same frame. With 8 frames
        // and strength 3, the count falls to 7 and x is 3, then 6 and -3, and so on; at 0 the
        // reading returns to the tilt of the keys still held.
        if (shakeLeft_ > 0) {
            --shakeLeft_;
            Accel(shakeLeft_ == 0
                      ? Tilt()
                      : Vec3{(shakeLeft_ % 2) ? owner_.shakeStrength : -owner_.shakeStrength, -1, 0});
        }
    }

private:
    void Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) return;
                const SDL_Scancode sc = e.key.keysym.scancode;
                // Keeps the index inside keys_.
                if (sc < 0 || sc >= SDL_NUM_SCANCODES) return;
                const bool down = e.type == SDL_KEYDOWN;
                keys_[sc] = down;
                if (sc == SDL_SCANCODE_KP_4 || sc == SDL_SCANCODE_KP_6) Accel(Tilt());
                if (sc == SDL_SCANCODE_KP_5 && down) shakeLeft_ = owner_.shakeFrames;
                Actions();
                return;
            }
            case SDL_MOUSEMOTION:
                // SDL can also report a touch as mouse events. Those are dropped, as the finger
                // events below already cover them. Motion counts only while the left button is
                // down.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
                Mouse(Point(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), true);
                return;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
                mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
                Mouse(Point(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), mouseDown_);
                return;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // The reverse case: a touch that SDL made from the mouse, already handled as a
                // mouse event.
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
                const auto& screen = GetScreen(runtime_);
                // SDL gives finger positions as fractions of the window, so they are scaled to
                // window pixels before the mapping.
                const Vec2 pos = Point(e.tfinger.x * static_cast<float>(screen.windowWidth()),
                                       e.tfinger.y * static_cast<float>(screen.windowHeight()));
                // Folds a non-negative id into 1 to 62 and leaves 0 free: 65 gives 4.
                const int finger = 1 + static_cast<int>(e.tfinger.fingerId % 62);
                const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                         : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
                if (recording_)
                    recorder_.Touch(finger, pos, phase);
                else
                    input_.InjectTouch(finger, pos, phase);
                return;
            }
            case SDL_CONTROLLERAXISMOTION:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
            case SDL_SENSORUPDATE:
                return;  // not recorded: a recording is played with keyboard, mouse and touch
            default:
                input_.InjectEvent(e);
        }
    }

    // In a 1280x720 window the scale is 2/3, so (640, 180) becomes (960, 810): y is flipped to a
    // bottom-left origin.
    Vec2 Point(float x, float y) const { return GetScreen(runtime_).WindowToScreen({x, y}); }

    // Both keys together cancel out, leaving plain upright gravity.
    Vec3 Tilt() const {
        const bool left = keys_[SDL_SCANCODE_KP_4], right = keys_[SDL_SCANCODE_KP_6];
        return {left == right ? 0.0f : (left ? -owner_.keypadTilt : owner_.keypadTilt), -1, 0};
    }

    // The same bindings as the input module's keyboard.
    void Actions() {
        // Two keys share each direction, so pressing A while Left is held changes nothing and
        // sends nothing. W and Up feed both the move's y and the jump.
        auto key = [&](SDL_Scancode a, SDL_Scancode b) { return keys_[a] || keys_[b]; };
        auto axis = [](bool neg, bool pos) { return (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f); };
        const Vec2 move{axis(key(SDL_SCANCODE_LEFT, SDL_SCANCODE_A), key(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D)),
                        axis(key(SDL_SCANCODE_DOWN, SDL_SCANCODE_S), key(SDL_SCANCODE_UP, SDL_SCANCODE_W))};
        const bool jump = keys_[SDL_SCANCODE_SPACE] || keys_[SDL_SCANCODE_W] || keys_[SDL_SCANCODE_UP];
        const bool interact =
            keys_[SDL_SCANCODE_E] || keys_[SDL_SCANCODE_RETURN] || keys_[SDL_SCANCODE_KP_ENTER];
        if (!(move == move_)) {
            // The phase compares the new value with the old, so move_ may be updated only
            // afterwards. From rest, D gives Started with (1, 0), adding W gives Performed with
            // (1, 1), and letting both go ends in Canceled.
            const InputPhase phase = move.SqrLength() == 0    ? InputPhase::Canceled
                                     : move_.SqrLength() == 0 ? InputPhase::Started
                                                              : InputPhase::Performed;
            move_ = move;
            Action("Move", phase, move);
        }
        if (jump != jump_) {
            jump_ = jump;
            Action("Jump", jump ? InputPhase::Started : InputPhase::Canceled, {jump ? 1.0f : 0, 0});
        }
        if (interact != interact_) {
            interact_ = interact;
            Action("Interact", interact ? InputPhase::Started : InputPhase::Canceled,
                   {interact ? 1.0f : 0, 0});
        }
    }

    // This and the two methods below choose the route: one call goes either to the recorder or to
    // the input module, never to both from here.
    void Action(const char* name, InputPhase phase, Vec2 value) {
        if (recording_)
            recorder_.Action(name, phase, value);
        else
            input_.InjectAction(name, phase, value);
    }
    void Mouse(Vec2 pos, bool down) {
        if (recording_)
            recorder_.Mouse(pos, down);
        else
            input_.InjectMouse(pos, down);
    }
    void Accel(Vec3 g) {
        if (recording_)
            recorder_.Accel(g);
        else
            input_.InjectAcceleration(g);
    }

    // Held by reference, so changes to the public tilt and shake settings take effect at their
    // next use.
    DesktopRecorder& owner_;
    Runtime& runtime_;
    InputModule& input_;
    Replay replay_;
    ReplayRecorder recorder_;
    bool recording_ = false;
    // Indexed by scancode; true while the key is down.
    std::array<bool, SDL_NUM_SCANCODES> keys_{};
    // The last values sent, against which Actions finds changes.
    Vec2 move_{};
    bool jump_ = false, interact_ = false, mouseDown_ = false;
    int shakeLeft_ = 0;
};

// The cast relies on Input returning an InputModule, whose event and injection calls Impl needs.
DesktopRecorder::DesktopRecorder(Runtime& runtime)
    : impl_(std::make_unique<Impl>(*this, runtime, static_cast<InputModule&>(Input(runtime)))) {}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that class.
DesktopRecorder::~DesktopRecorder() = default;

Replay& DesktopRecorder::replay() {
    return impl_->replay();
}
bool DesktopRecorder::recording() const {
    return impl_->recording();
}
void DesktopRecorder::Start(const std::string& scene, uint32_t seed) {
    impl_->Start(scene, seed);
}
void DesktopRecorder::EndFrame() {
    impl_->EndFrame();
}
void DesktopRecorder::Pump() {
    impl_->Pump();
}

}  // namespace engine
