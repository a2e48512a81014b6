/*
 * Turns SDL events and injected input into the state other code polls during a frame, and into
 * callbacks on PlayerInput components. ProcessInput drives it: last frame's touches and press
 * flags are aged, queued injections are replayed in order, SDL is polled unless headless, and the
 * collected action events go out last. Fingers and mouse feed each other, since a first finger
 * also holds mouse button 0 and the left mouse button also makes a touch. Move, Jump and Interact
 * are worked out afresh from all held state after a change, and only differences are queued for
 * sending.
 */
#include "Engine/Input/InputModule.h"

#include <algorithm>
#include <optional>

#include "Engine/Draw/Screen.h"

namespace engine {

namespace {

// SDL numbers mouse buttons 1 left, 2 middle, 3 right; the game reads 0 left, 1 right, 2 middle.
int GameMouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// The negative side of Sint16 reaches one further than the positive: -32768 / 32767 is just below
// -1, so the clamp keeps the result within -1 to 1.
float Axis(Sint16 v) {
    return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f);
}

// W, A, S and D steer the Move action but give no UI command. Keys without a command return
// nullopt, so the caller marks nothing.
std::optional<UiCommand> KeyCommand(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_UP:
            return UiCommand::Up;
        case SDL_SCANCODE_DOWN:
            return UiCommand::Down;
        case SDL_SCANCODE_LEFT:
            return UiCommand::Left;
        case SDL_SCANCODE_RIGHT:
            return UiCommand::Right;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
        case SDL_SCANCODE_SPACE:
            return UiCommand::Submit;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return UiCommand::Cancel;
        default:
            return std::nullopt;
    }
}

std::optional<UiCommand> ControllerCommand(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return UiCommand::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return UiCommand::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return UiCommand::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return UiCommand::Right;
        case SDL_CONTROLLER_BUTTON_A:
            return UiCommand::Submit;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
        case SDL_CONTROLLER_BUTTON_START:
            return UiCommand::Cancel;
        default:
            return std::nullopt;
    }
}

// An ended touch stays in the list until the next BeginFrame, so being in touches_ does not mean
// the finger is still down; callers test the phase with this.
bool Ends(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

}  // namespace

InputModule::InputModule(Runtime& runtime, bool headless) : runtime_(runtime), headless_(headless) {
    // Made now: adding a module while the frame loop walks them would invalidate its walk.
    GetScreen(runtime_);
    if (headless_) return;
    // The accelerometer is read through the sensor API; as a joystick it would show up as a
    // game controller candidate on phones.
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
    // A bit is set only for a subsystem that really started. The destructor quits exactly those,
    // and ProcessInput and the controller code test the same bits before calling SDL.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0)
        sdlSystems_ |= SDL_INIT_EVENTS;
    else
        runtime_.log().Warning(std::string("Input: could not start SDL events: ") + SDL_GetError());
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) sdlSystems_ |= SDL_INIT_GAMECONTROLLER;
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        sdlSystems_ |= SDL_INIT_SENSOR;
        // Stops at the first accelerometer that opens. If opening one fails the pointer stays null
        // and the next sensor is tried.
        for (int i = 0; i < SDL_NumSensors() && !accelerometer_; ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer_ = SDL_SensorOpen(i);
    }
}

// Devices are closed before the subsystems they belong to are shut down. A controller entry can
// have a null handle, because axis and button events create entries without opening a device.
InputModule::~InputModule() {
    for (auto& [id, c] : controllers_)
        if (c.handle) SDL_GameControllerClose(c.handle);
    if (accelerometer_) SDL_SensorClose(accelerometer_);
    for (Uint32 sys : {SDL_INIT_SENSOR, SDL_INIT_GAMECONTROLLER, SDL_INIT_EVENTS})
        if (sdlSystems_ & sys) SDL_QuitSubSystem(sys);
}

// --- state queries ------------------------------------------------------------------------

Touch InputModule::GetTouch(int index) const {
    // An index outside the list gives a default Touch instead of reading past the end.
    if (index < 0 || index >= touchCount()) return Touch{};
    return touches_[static_cast<size_t>(index)].touch;
}

// True only in the frame of the press. A mouse click that starts and ends within one frame sets
// both the down and the up flag, while GetMouseButton already reads false.
bool InputModule::GetMouseButtonDown(int button) const {
    return button >= 0 && button < 3 && down_[button];
}
bool InputModule::GetMouseButton(int button) const {
    return button >= 0 && button < 3 && held_[button];
}
bool InputModule::GetMouseButtonUp(int button) const {
    return button >= 0 && button < 3 && up_[button];
}

// Later sources override x only; y and z stay those of the sensor or the last injection. Both
// keypad keys together cancel out. With shakeFrames at 8 the counter reads 8, 7, ... 1 on
// successive frames, so x goes -3, +3, -3 and so on for eight frames, then the tilt or base value
// returns.
Vec3 InputModule::acceleration() const {
    Vec3 a = baseAcceleration_;
    bool left = keys_[SDL_SCANCODE_KP_4];
    bool right = keys_[SDL_SCANCODE_KP_6];
    if (left != right) a.x = left ? -keypadTilt : keypadTilt;
    if (shakeLeft_ > 0) a.x = (shakeLeft_ % 2) ? shakeStrength : -shakeStrength;
    return a;
}

// --- injection ----------------------------------------------------------------------------

void InputModule::InjectAction(const std::string& action, InputPhase phase, Vec2 value) {
    // Injections are only queued here and take effect in the next ProcessInput, in the order they
    // were made across all kinds.
    Pending p;
    p.kind = Pending::Kind::Action;
    p.action = action;
    p.phase = phase;
    p.value = value;
    queue_.push_back(std::move(p));
}

void InputModule::InjectTouch(int fingerId, Vec2 position, TouchPhase phase) {
    Pending p;
    p.kind = Pending::Kind::Touch;
    p.fingerId = fingerId;
    p.value = position;
    p.touchPhase = phase;
    queue_.push_back(std::move(p));
}

void InputModule::InjectMouse(Vec2 position, bool down) {
    Pending p;
    p.kind = Pending::Kind::Mouse;
    p.value = position;
    p.down = down;
    queue_.push_back(std::move(p));
}

void InputModule::InjectAcceleration(Vec3 g) {
    Pending p;
    p.kind = Pending::Kind::Accel;
    p.accel = g;
    queue_.push_back(std::move(p));
}

void InputModule::InjectScroll(Vec2 position, Vec2 delta) {
    Pending p;
    p.kind = Pending::Kind::Scroll;
    p.value = position;
    // The scroll delta travels in the accel field, because value already holds the position;
    // ProcessInput reads x and y back out.
    p.accel = Vec3(delta, 0);
    queue_.push_back(std::move(p));
}

void InputModule::SetMenuMode(bool on) {
    // Setting the same mode again must do nothing: a second switch-off would mark keys stale that
    // were pressed for the game after the first.
    if (menuMode_ == on) return;
    menuMode_ = on;
    if (!on) {
        // Keys down at this moment are ignored by actions until released. Without this, the Return
        // that confirmed a menu entry would at once count as Interact.
        staleKeys_ = keys_;
        for (auto& [id, c] : controllers_) c.stale = c.south || c.west || c.up || c.down || c.left || c.right;
    }
    // Recomputing here sends Canceled for a move or button held by keys or controllers when the
    // menu opens. Injected actions are not masked by menu mode.
    UpdateActions();
}

void InputModule::InjectEvent(const SDL_Event& event) {
    Pending p;
    p.kind = Pending::Kind::Raw;
    p.raw = event;
    queue_.push_back(std::move(p));
}

// --- the frame ----------------------------------------------------------------------------

void InputModule::ProcessInput() {
    // Has to run before any event is handled, since it clears the one-frame flags that the events
    // below set again.
    BeginFrame();
    // The batch is moved out first, so anything injected while it is being handled lands in queue_
    // for the next frame instead of growing the vector being walked.
    auto queue = std::move(queue_);
    queue_.clear();
    for (auto& p : queue) {
        switch (p.kind) {
            case Pending::Kind::Action:
                if (p.action == "Move") {
                    // The value is latched: one injected Move of (1, 0) keeps steering on later
                    // frames until another value or a Canceled replaces it. Jump and Interact stay
                    // held in the same way.
                    injectedMove_ = p.phase == InputPhase::Canceled ? Vec2{} : p.value;
                } else if (p.action == "Jump") {
                    injectedJump_ = p.phase != InputPhase::Canceled;
                } else if (p.action == "Interact") {
                    injectedInteract_ = p.phase != InputPhase::Canceled;
                } else if (!warnedAction_) {
                    // Only the first unknown name is logged, so a script that repeats it each
                    // frame does not flood the log.
                    warnedAction_ = true;
                    runtime_.log().Warning("Input: unknown action \"" + p.action +
                                           "\" (Move, Jump, Interact)");
                }
                UpdateActions();
                break;
            case Pending::Kind::Touch: {
                TouchSlot* s = FindSlot(SourceKind::Injected, 0, p.fingerId);
                // A touch waiting to show its end counts as over, even though its phase still
                // reads Began.
                bool live = s && !Ends(s->touch.phase) && !s->endPending && !s->cancelPending;
                switch (p.touchPhase) {
                    case TouchPhase::Began:
                        // The injected id serves both as the key of the source and as the visible
                        // fingerId; a negative one is replaced by a free id in TouchDown.
                        TouchDown(SourceKind::Injected, 0, p.fingerId, p.value, p.fingerId);
                        break;
                    case TouchPhase::Moved:
                    case TouchPhase::Stationary:
                        // Moved or Stationary without a live touch starts one, so an injected
                        // sequence need not open with Began.
                        if (!live)
                            TouchDown(SourceKind::Injected, 0, p.fingerId, p.value, p.fingerId);
                        else if (p.touchPhase == TouchPhase::Moved)
                            TouchMove(SourceKind::Injected, 0, p.fingerId, p.value);
                        break;
                    case TouchPhase::Ended:
                    case TouchPhase::Canceled:
                        TouchUp(SourceKind::Injected, 0, p.fingerId, p.value,
                                p.touchPhase == TouchPhase::Canceled);
                        break;
                }
                break;
            }
            case Pending::Kind::Mouse:
                MouseMove(p.value);
                // down is a state and not an edge: injecting true on several frames is a single
                // press with a drag. The move comes first so that the press lands at the new
                // position.
                if (p.down != realMouse_[0]) MouseButton(0, p.down);
                break;
            case Pending::Kind::Accel:
                baseAcceleration_ = p.accel;
                break;
            case Pending::Kind::Scroll:
                MouseMove(p.value);
                scroll_ = scroll_ + Vec2{p.accel.x, p.accel.y};
                break;
            case Pending::Kind::Raw:
                HandleEvent(p.raw);
                break;
        }
    }
    // Real events follow the injected ones, so when both set the same thing in a frame, such as
    // the mouse position, the real one stands.
    if (!headless_ && (sdlSystems_ & SDL_INIT_EVENTS)) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleEvent(e);
    }
    // Callbacks run after all events of the frame are in, so a listener that polls this module
    // sees the finished state.
    Dispatch();
}

void InputModule::BeginFrame() {
    down_.fill(false);
    up_.fill(false);
    // Most frames bring no key press: the long per-key list is cleared only after one did.
    if (pressedThisFrame_) {
        keyDown_.fill(false);
        uiDown_.fill(false);
        pressedThisFrame_ = false;
    }
    scroll_ = {};
    // Ended and canceled touches have been visible for a frame by now and are dropped.
    if (!touches_.empty()) std::erase_if(touches_, [](const TouchSlot& s) { return Ends(s.touch.phase); });
    // Ages the touches that remain. A tap that starts and ends in frame 1 shows Began there, Ended
    // in frame 2 and is gone in frame 3.
    for (auto& s : touches_) {
        s.touch.deltaPosition = {};
        if (s.endPending)
            s.touch.phase = TouchPhase::Ended;
        else if (s.cancelPending)
            s.touch.phase = TouchPhase::Canceled;
        else if (s.touch.phase == TouchPhase::Began || s.touch.phase == TouchPhase::Moved)
            s.touch.phase = TouchPhase::Stationary;
        s.endPending = s.cancelPending = false;
    }
    // Needs the cleared up_ and the aged phases: the release of such a tap is noticed here. If the
    // first touch was just dropped and another finger is still down, that finger is now at the
    // front and presses button 0 anew.
    SyncPrimaryButton();
    if (shakeLeft_ > 0) --shakeLeft_;
}

// --- SDL events ---------------------------------------------------------------------------

void InputModule::HandleEvent(const SDL_Event& e) {
    Screen& screen = GetScreen(runtime_);
    switch (e.type) {
        case SDL_QUIT:
            runtime_.Quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(e.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped so that GetKeyDown and the UI commands fire once per physical
            // press.
            if (e.key.repeat) break;
            SDL_Scancode sc = e.key.keysym.scancode;
            if (sc < 0 || sc >= SDL_NUM_SCANCODES) break;
            bool down = e.type == SDL_KEYDOWN;
            if (down && sc == SDL_SCANCODE_KP_5) shakeLeft_ = shakeFrames;
            keys_[sc] = down;
            if (down) {
                keyDown_[sc] = true;
                pressedThisFrame_ = true;
                // UI commands are recorded in and out of menu mode; only the actions are masked by
                // it.
                if (auto c = KeyCommand(sc)) uiDown_[static_cast<size_t>(*c)] = true;
            } else {
                // Letting go ends the stale state, so the next press of this key counts as an
                // action again.
                staleKeys_[sc] = false;
            }
            UpdateActions();
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            // Touchpads give fractional steps; the position comes with the event since 2.26.
            MouseMove(WindowPoint(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY)));
            scroll_ = scroll_ + Vec2{e.wheel.preciseX, e.wheel.preciseY} * sign;
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // our own touches drive the mouse
            MouseMove(WindowPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int b = GameMouseButton(e.button.button);
            if (b < 0) break;
            MouseMove(WindowPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse becomes a touch here
            // SDL gives finger positions as fractions of the window. They are scaled to window
            // units first, for example 0.5 in a window 800 wide becomes 400, and then converted
            // like mouse positions.
            Vec2 pos = WindowPoint(e.tfinger.x * static_cast<float>(screen.windowWidth()),
                                   e.tfinger.y * static_cast<float>(screen.windowHeight()));
            if (e.type == SDL_FINGERDOWN)
                TouchDown(SourceKind::Finger, e.tfinger.touchId, e.tfinger.fingerId, pos);
            else if (e.type == SDL_FINGERMOTION)
                TouchMove(SourceKind::Finger, e.tfinger.touchId, e.tfinger.fingerId, pos);
            else
                TouchUp(SourceKind::Finger, e.tfinger.touchId, e.tfinger.fingerId, pos, false);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            if (headless_ || !(sdlSystems_ & SDL_INIT_GAMECONTROLLER)) break;
            SDL_GameController* gc = SDL_GameControllerOpen(e.cdevice.which);
            if (!gc) break;
            // For an added device the event carries a device index, while the later removal, axis
            // and button events carry the instance id. The map is keyed by the instance id, so it
            // is read from the opened controller.
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
            auto& c = controllers_[id];
            if (c.handle && c.handle != gc) SDL_GameControllerClose(c.handle);
            c.handle = gc;
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = controllers_.find(e.cdevice.which);
            if (it == controllers_.end()) break;
            if (it->second.handle) SDL_GameControllerClose(it->second.handle);
            controllers_.erase(it);
            // With the entry gone, whatever this controller alone was holding is canceled instead
            // of staying pressed for good.
            UpdateActions();
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // An unknown id creates an entry with a null handle, which lets injected controller
            // events work without a device.
            auto& c = controllers_[e.caxis.which];
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                c.stick.x = Axis(e.caxis.value);
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                c.stick.y = -Axis(e.caxis.value);  // SDL: down is +
            UpdateActions();
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto& c = controllers_[e.cbutton.which];
            bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            if (auto cmd = ControllerCommand(e.cbutton.button); cmd && down) {
                uiDown_[static_cast<size_t>(*cmd)] = true;
                pressedThisFrame_ = true;
            }
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A:
                    c.south = down;
                    break;
                case SDL_CONTROLLER_BUTTON_X:
                    c.west = down;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    c.up = down;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    c.down = down;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    c.left = down;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    c.right = down;
                    break;
                default:
                    break;
            }
            // Only the buttons tracked here decide: once all six are up, the controller steers
            // again, stick included.
            if (!(c.south || c.west || c.up || c.down || c.left || c.right)) c.stale = false;
            UpdateActions();
            break;
        }
        case SDL_SENSORUPDATE: {
            if (accelerometer_ && e.sensor.which != SDL_SensorGetInstanceID(accelerometer_)) break;
            // SDL reports the reaction to gravity in m/s^2 along the device's portrait axes; the
            // game reads gravity's direction in g along the screen's axes.
            Vec3 d{-e.sensor.data[0] / SDL_STANDARD_GRAVITY, -e.sensor.data[1] / SDL_STANDARD_GRAVITY,
                   -e.sensor.data[2] / SDL_STANDARD_GRAVITY};
            // Held upright in portrait, the sensor gives about +9.81 on y, so d is (0, -1, 0), the
            // same as the default. In landscape with the reading on +x, d starts as (-1, 0, 0) and
            // is turned to (0, -1, 0), so gravity again points down the screen.
            SDL_DisplayOrientation o = headless_ ? SDL_ORIENTATION_UNKNOWN : SDL_GetDisplayOrientation(0);
            if (o == SDL_ORIENTATION_LANDSCAPE)
                d = {-d.y, d.x, d.z};
            else if (o == SDL_ORIENTATION_LANDSCAPE_FLIPPED)
                d = {d.y, -d.x, d.z};
            else if (o == SDL_ORIENTATION_PORTRAIT_FLIPPED)
                d = {-d.x, -d.y, d.z};
            baseAcceleration_ = d;
            break;
        }
        default:
            break;
    }
}

void InputModule::HandleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            GetScreen(runtime_).SetWindowSize(e.data1, e.data2);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            SetPaused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            SetPaused(false);
            break;
        default:
            break;
    }
}

void InputModule::SetPaused(bool paused) {
    // Minimizing and losing focus can both arrive for one user action; only a real change reaches
    // the runtime. It is a single flag and no count, so the first resume event ends the pause.
    if (paused_ == paused) return;
    paused_ = paused;
    runtime_.SetPaused(paused);
}

Vec2 InputModule::WindowPoint(float x, float y) const {
    return GetScreen(runtime_).WindowToScreen({x, y});
}

// --- touches and mouse --------------------------------------------------------------------

InputModule::TouchSlot* InputModule::FindSlot(SourceKind kind, int64_t device, int64_t finger) {
    // Ended touches are found too, so callers check the phase. The pointer goes into the vector
    // and is invalid once touches_ grows or shrinks.
    for (auto& s : touches_)
        if (s.kind == kind && s.device == device && s.finger == finger) return &s;
    return nullptr;
}

// Returns the lowest id not in the list: with 0 and 2 taken it is 1. Ended touches keep their id
// until they are dropped, so no two touches on show share an assigned one.
int InputModule::FreeFingerId() const {
    for (int id = 0;; ++id) {
        bool used = std::any_of(touches_.begin(), touches_.end(),
                                [&](const TouchSlot& s) { return s.touch.fingerId == id; });
        if (!used) return id;
    }
}

void InputModule::TouchDown(SourceKind kind, int64_t device, int64_t finger, Vec2 pos, int fingerId) {
    // A press from a source that is already down is treated as a move, so a repeated press never
    // makes a second slot.
    if (TouchSlot* s = FindSlot(kind, device, finger)) {
        if (!Ends(s->touch.phase) && !s->endPending && !s->cancelPending) {
            TouchMove(kind, device, finger, pos);
            return;
        }
        // A new press from the same source replaces the ended touch still on show.
        std::erase_if(touches_, [&](const TouchSlot& t) { return &t == s; });
    }
    TouchSlot slot;
    slot.kind = kind;
    slot.device = device;
    slot.finger = finger;
    slot.touch.fingerId = fingerId >= 0 ? fingerId : FreeFingerId();
    slot.touch.position = pos;
    slot.touch.phase = TouchPhase::Began;
    touches_.push_back(slot);
    // Only the first touch moves the mouse position. Mouse touches are left out because MouseMove
    // has already set it.
    if (touches_.size() == 1 && kind != SourceKind::Mouse) mousePosition_ = pos;
    SyncPrimaryButton();
}

void InputModule::TouchMove(SourceKind kind, int64_t device, int64_t finger, Vec2 pos) {
    TouchSlot* s = FindSlot(kind, device, finger);
    if (!s || Ends(s->touch.phase) || s->endPending || s->cancelPending) return;
    if (pos == s->touch.position) return;
    // Adds up all moves of the frame: going from (10, 10) to (14, 10) and then (15, 12) gives a
    // delta of (5, 2). BeginFrame resets it.
    s->touch.deltaPosition += pos - s->touch.position;
    s->touch.position = pos;
    // Began is kept even if the finger moves in the same frame, so code that polls once per frame
    // cannot miss the start.
    if (s->touch.phase != TouchPhase::Began) s->touch.phase = TouchPhase::Moved;
    if (s == &touches_.front() && kind != SourceKind::Mouse) mousePosition_ = pos;
}

void InputModule::TouchUp(SourceKind kind, int64_t device, int64_t finger, Vec2 pos, bool cancel) {
    TouchSlot* s = FindSlot(kind, device, finger);
    if (!s || Ends(s->touch.phase) || s->endPending || s->cancelPending) return;
    // The last position is applied while the touch is still live, since TouchMove ignores ended
    // ones.
    TouchMove(kind, device, finger, pos);
    // A touch that began this frame keeps its Began for this frame; it ends in the next.
    if (s->touch.phase == TouchPhase::Began)
        (cancel ? s->cancelPending : s->endPending) = true;
    else
        s->touch.phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
    SyncPrimaryButton();
}

void InputModule::MouseMove(Vec2 pos) {
    mousePosition_ = pos;
    // The mouse has a touch only while its left button is down; plain hovering just moves the
    // position.
    if (realMouse_[0]) TouchMove(SourceKind::Mouse, 0, 0, pos);
}

void InputModule::MouseButton(int button, bool down) {
    realMouse_[button] = down;
    if (button == 0) {
        if (down)
            TouchDown(SourceKind::Mouse, 0, 0, mousePosition_);
        else
            TouchUp(SourceKind::Mouse, 0, 0, mousePosition_, false);
        // TouchDown and TouchUp can return before their own sync, so the button is settled here in
        // any case. Doing it twice is harmless, as SetButtonHeld reacts to changes only.
        SyncPrimaryButton();
    } else {
        SetButtonHeld(button, down);
    }
}

// Mouse button 0 is held while the real left button is, or while the first touch is a finger
// that has not lifted (the phone platforms' mouse emulation).
void InputModule::SyncPrimaryButton() {
    // A mouse touch is excluded because after a click within one frame it still reads Began, which
    // would keep the button held though realMouse_ is already false.
    bool finger = !touches_.empty() && touches_.front().kind != SourceKind::Mouse &&
                  !Ends(touches_.front().touch.phase);
    SetButtonHeld(0, realMouse_[0] || finger);
}

void InputModule::SetButtonHeld(int button, bool held) {
    // The edge flags come from comparing with the stored state, so held_ must be updated last.
    if (held && !held_[button]) down_[button] = true;
    if (!held && held_[button]) up_[button] = true;
    held_[button] = held;
}

// --- actions ------------------------------------------------------------------------------

void InputModule::UpdateActions() {
    // In menu mode the keys belong to the UI; a key held over the end of it counts once let go.
    auto held = [&](SDL_Scancode k) { return keys_[k] && !staleKeys_[k] && !menuMode_; };
    auto key = [&](SDL_Scancode a, SDL_Scancode b) { return held(a) || held(b); };
    // Opposite directions held together give 0. Two keys at right angles give (1, 1), which is not
    // normalized.
    auto axis = [](bool neg, bool pos) { return (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f); };
    Vec2 move{axis(key(SDL_SCANCODE_LEFT, SDL_SCANCODE_A), key(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D)),
              axis(key(SDL_SCANCODE_DOWN, SDL_SCANCODE_S), key(SDL_SCANCODE_UP, SDL_SCANCODE_W))};
    bool jump = held(SDL_SCANCODE_SPACE) || held(SDL_SCANCODE_W) || held(SDL_SCANCODE_UP) || injectedJump_;
    bool interact =
        held(SDL_SCANCODE_E) || held(SDL_SCANCODE_RETURN) || held(SDL_SCANCODE_KP_ENTER) || injectedInteract_;
    // The longest vector wins and sources are never added up. On a tie the earlier one stays:
    // keyboard first, then controllers in id order, then the injected move.
    auto consider = [&](Vec2 v) {
        if (v.SqrLength() > move.SqrLength()) move = v;
    };
    for (auto& [id, c] : controllers_) {
        if (menuMode_ || c.stale) continue;
        Vec2 pad{axis(c.left, c.right), axis(c.down, c.up)};
        // A pressed D-pad hides the stick of the same controller.
        if (pad.SqrLength() > 0) {
            consider(pad);
        } else {
            float len = c.stick.Length();
            // Rescales the range beyond the dead zone so that movement starts from 0 without a
            // jump: with 0.2, a length of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. Diagonals longer than
            // 1 are capped at 1. The formula expects stickDeadZone from 0 up to but not including
            // 1, which also keeps len above 0 for the division.
            if (len > stickDeadZone)
                consider(c.stick / len * std::min(1.0f, (len - stickDeadZone) / (1.0f - stickDeadZone)));
        }
        jump = jump || c.south;
        interact = interact || c.west;
    }
    consider(injectedMove_);

    if (!(move == move_)) {
        Vec2 old = move_;
        move_ = move;
        // From rest, listeners get Started and then Performed with the same value; a change of
        // direction gives Performed alone, and a return to zero gives Canceled.
        if (old.SqrLength() == 0) {
            Emit("Move", InputPhase::Started, move);
            Emit("Move", InputPhase::Performed, move);
        } else if (move.SqrLength() == 0) {
            Emit("Move", InputPhase::Canceled, move);
        } else {
            Emit("Move", InputPhase::Performed, move);
        }
    }
    // Same pattern for on/off actions. As this runs per event and the results are queued, a press
    // and release within one frame still deliver Started, Performed and Canceled.
    auto button = [&](const char* name, bool now, bool& state) {
        if (now == state) return;
        state = now;
        if (now) {
            Emit(name, InputPhase::Started, {1, 0});
            Emit(name, InputPhase::Performed, {1, 0});
        } else {
            Emit(name, InputPhase::Canceled, {});
        }
    };
    button("Jump", jump, jump_);
    button("Interact", interact, interact_);
}

void InputModule::OnSceneActivated(const std::string&) {
    // Each scene's own UI decides about menu mode; the key that loaded it stays let go.
    SetMenuMode(false);
    // Actions are sent on change only; the new scene's listeners have seen none of the
    // current move. Buttons are not repeated: a held jump must not jump on arrival.
    if (move_.SqrLength() > 0) {
        // These are only queued; the next Dispatch looks up the PlayerInput components that exist
        // by then.
        Emit("Move", InputPhase::Started, move_);
        Emit("Move", InputPhase::Performed, move_);
    }
}

void InputModule::Emit(const char* action, InputPhase phase, Vec2 value) {
    emitted_.push_back(InputContext{action, phase, value});
}

void InputModule::Dispatch() {
    if (emitted_.empty()) return;
    // Moved out before any callback runs, so actions emitted by a listener, for instance by
    // switching menu mode, wait for the next Dispatch.
    auto contexts = std::move(emitted_);
    emitted_.clear();
    // Handles are kept because a callback may destroy or disable a player; each one is checked
    // again before every call. Players created by a callback are not in this list and miss the
    // current batch.
    std::vector<Handle<PlayerInput>> players;
    for (auto* p : runtime_.FindObjectsOfType<PlayerInput>())
        if (p->isActiveAndEnabled()) players.emplace_back(p);
    for (const auto& ctx : contexts) {
        for (auto& h : players) {
            PlayerInput* p = h.Get();
            if (!p || !p->isActiveAndEnabled()) continue;
            // Every name other than Move and Jump goes to onInteract. That holds for the three
            // names emitted here; a new action needs its own branch.
            const Event& ev = ctx.action == "Move"   ? p->onMove
                              : ctx.action == "Jump" ? p->onJump
                                                     : p->onInteract;
            ev.Invoke(EventArgs::With(ctx));
        }
    }
}

// --- installation -------------------------------------------------------------------------

InputState& Input(Runtime& runtime) {
    // Without an installed module a headless one is made. InstallInput keeps whatever module it
    // finds, so it has to run before the first call here if real devices are wanted.
    if (auto* m = runtime.GetModule<InputModule>()) return *m;
    return runtime.AddModule<InputModule>(runtime, true);
}

bool LetterKeyDown(Runtime& runtime, char letter) {
    if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
    if (letter < 'a' || letter > 'z') return false;
    // Unlike Input, this creates no module; without one the answer is false. For 'c' the offset is
    // 2, giving the scancode of C. Scancodes name physical keys by their US position, so on other
    // layouts the printed letter can differ.
    auto* m = runtime.GetModule<InputModule>();
    // SDL numbers the letter keys in alphabetical order.
    return m && m->GetKeyDown(static_cast<SDL_Scancode>(SDL_SCANCODE_A + (letter - 'a')));
}

void InstallInput(Runtime& runtime, const EngineOptions& options) {
    // A repeated call changes nothing, and its options are ignored.
    if (runtime.GetModule<InputModule>()) return;
    runtime.AddModule<InputModule>(runtime, options.headless);
}

}  // namespace engine
