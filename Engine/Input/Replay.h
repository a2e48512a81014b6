#pragma once
// Recorded play: the input a person or a bot gave one level, frame by frame, so that the
// headless harness can play it back exactly. Recording and playback go through the same
// injection calls of InputState, applied before the frame they are stamped with.
//
// File (JSON):
//   {"scene": "L1", "seed": 7, "frameTime": 0.0166667, "frames": 900,
//    "events": [{"frame": 0, "action": "Move", "phase": "Started", "value": [1, 0]},
//               {"frame": 31, "action": "Jump", "phase": "Started"},
//               {"frame": 50, "touch": 1, "phase": "Began", "position": [1700, 140]},
//               {"frame": 52, "mouse": [960, 540], "down": true},
//               {"frame": 60, "accel": [0.5, -1, 0]}]}
// Frame 0 is the first frame after the scene named "scene" became active; at that moment the
// runtime's random numbers are seeded with "seed" and the physics step's phase is reset.
// Every frame lasts "frameTime"; "frames" is how many frames the play lasted (at least one
// past the last event).
// Events are sorted by frame; events of one frame keep their order.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Input/Input.h"

namespace engine {

struct ReplayEvent {
    enum class Kind { Action, Touch, Mouse, Accel };
    int frame = 0;
    Kind kind = Kind::Action;
    std::string action;  // Action: "Move", "Jump", "Interact"
    InputPhase phase = InputPhase::Performed;
    int fingerId = 0;  // Touch
    TouchPhase touchPhase = TouchPhase::Began;
    Vec2 value{};       // Action value, Touch and Mouse position (logical screen pixels)
    bool down = false;  // Mouse
    Vec3 accel{};       // Accel

    bool operator==(const ReplayEvent&) const = default;
};

struct Replay {
    std::string scene;
    uint32_t seed = 1;
    double frameTime = 1.0 / 60.0;
    int frames = 0;
    std::vector<ReplayEvent> events;

    int lastFrame() const { return events.empty() ? -1 : events.back().frame; }
    // The frames to play: the recorded length, and at least up to the last event.
    int length() const { return std::max(frames, lastFrame() + 1); }
    std::string ToJson() const;
    // Nullopt with a reason naming the field that is wrong.
    static std::optional<Replay> FromJson(const std::string& text, std::string& error);
    // Reading and writing files; the error names the file.
    static std::optional<Replay> Load(const std::string& path, std::string& error);
    bool Save(const std::string& path, std::string& error) const;
};

// Injects input and notes it under the current frame. Frames are counted by the owner
// (NextFrame after each runtime frame).
class ReplayRecorder {
public:
    ReplayRecorder(InputState& input, Replay& into) : input_(input), replay_(into) {}
    void Action(const std::string& action, InputPhase phase, Vec2 value = {});
    void Touch(int fingerId, Vec2 position, TouchPhase phase);
    void Mouse(Vec2 position, bool down);
    void Accel(Vec3 g);
    // Also the replay's length: the frames played so far.
    void NextFrame() { replay_.frames = ++frame_; }
    void Restart() { frame_ = 0; }
    int frame() const { return frame_; }

private:
    void Note(ReplayEvent e);
    InputState& input_;
    Replay& replay_;
    int frame_ = 0;
};

// Plays a replay back: Inject(frame) before each runtime frame.
class ReplayPlayer {
public:
    explicit ReplayPlayer(const Replay& replay) : replay_(replay) {}
    void Inject(InputState& input, int frame);
    bool done() const { return next_ >= replay_.events.size(); }

private:
    const Replay& replay_;
    size_t next_ = 0;
};

void InjectReplayEvent(InputState& input, const ReplayEvent& e);

}  // namespace engine
