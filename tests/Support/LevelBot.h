#pragma once
// The level bot: boots the game from its first scene, opens a level through the level list as
// a player does (tapping the level's button) and plays it, from a replay file or from a small
// script that reacts to the character. Every input the bot gives goes through a recorder, so
// a script's play can be written out as a replay and played back frame for frame.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Input/Replay.h"
#include "Support/Harness.h"
#include "Support/LevelList.h"

namespace fakeout::test {

// The tests' replay folder (tests/Replays).
std::string ReplayDir();

enum class LevelEnd { None, Finished, Died };

class LevelBot {
public:
    // Tunables.
    double openSeconds = 8;    // boot, start page and level list, then the level's load
    int jumpHoldFrames = 20;   // a full jump: the button held for a third of a second
    double settleSeconds = 3;  // after the last event of a replay, for the door or death to show

    explicit LevelBot(Harness& h) : h_(h), recorder_(engine::Input(h.rt()), replay_) {}

    // Boots and opens the level from the level list, with every level before it finished so
    // that its button is open. Reseeds the runtime's random numbers with the seed when the
    // level is on, as the desktop recorder does. False (with a failure) when it did not open.
    bool Open(const std::string& level, uint32_t seed = 1);

    // Plays a replay from its first frame, stopping when the level is finished or lost (or
    // after settleSeconds beyond its last event).
    LevelEnd Play(const engine::Replay& replay);
    // Plays every recorded frame and no more, whatever happens, as the desktop played it.
    LevelEnd PlayAll(const engine::Replay& replay);

    // Runs a script: called before every frame until it returns false, the level ends, or
    // maxSeconds have passed. Its input is recorded (see recorded()).
    using Script = std::function<bool(LevelBot&)>;
    LevelEnd Run(const Script& script, double maxSeconds = 40);

    // --- what a script sees
    int frame() const { return frame_; }
    double seconds() const { return frame_ * h_.frameTime(); }
    bool alive() const;
    engine::Vec3 position() const;  // of the character; the last known after it is gone
    engine::Vec2 velocity() const;
    Harness& harness() { return h_; }
    LevelEnd end() const;

    // --- what a script does (each recorded, each sent only when it changes something)
    void Hold(float axis);
    void PressJump();  // released by itself after jumpHoldFrames
    void ReleaseJump();
    void TapInteract();                                          // pressed for one frame
    void Tap(engine::Vec2 screen);                               // a finger for one frame
    void Finger(engine::Vec2 screen, engine::TouchPhase phase);  // finger 2, for strokes
    void TapUi(const std::string& objectName);
    void Accel(engine::Vec3 g);  // the phone's acceleration from now on, in g (tilt, shake)

    // The input given so far, as a replay of the opened level.
    const engine::Replay& recorded() const { return replay_; }

private:
    void Step();
    void Frame();
    Harness& h_;
    const void* scene_ = nullptr;
    bool freshScene_ = false;  // the active scene changed in the last frame
    engine::Replay replay_;
    engine::ReplayRecorder recorder_;
    int frame_ = 0;
    float held_ = 0;
    int jumpReleaseAt_ = -1;
    int interactReleaseAt_ = -1;
    int tapReleaseAt_ = -1;
    engine::Vec2 tapAt_{};
    mutable engine::Vec3 lastPosition_{};
};

// For a replay's file name and messages.
const char* LevelEndName(LevelEnd end);

}  // namespace fakeout::test
