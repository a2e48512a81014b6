#pragma once
// Records a desktop play: takes the window's keyboard, mouse and touch events before the
// input module polls, turns them into the injected input that the headless harness uses, and
// notes them once the level is on (Start). Other events go on to the input module as they
// came. Keyboard bindings, keypad tilt and shake are the input module's.

#include <cstdint>
#include <memory>
#include <string>

#include "Engine/Input/Replay.h"

namespace engine {

class Runtime;

class DesktopRecorder {
public:
    // Tunables, as the input module's keypad tilt and shake.
    float keypadTilt = 0.5f;     // accelerometer x while keypad 4 or 6 is held, standard gravity
    float shakeStrength = 3.0f;  // |x| of the simulated shake, standard gravity
    int shakeFrames = 8;         // frames of one shake

    // On the runtime's input module (added, headless, when there is none).
    explicit DesktopRecorder(Runtime& runtime);
    ~DesktopRecorder();
    DesktopRecorder(const DesktopRecorder&) = delete;
    DesktopRecorder& operator=(const DesktopRecorder&) = delete;

    Replay& replay();
    bool recording() const;
    // The level is on: from now on, input is noted with its frame.
    void Start(const std::string& scene, uint32_t seed);
    // After each runtime frame.
    void EndFrame();
    // Before each runtime frame: takes this frame's window events.
    void Pump();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
