/*
 * Opens a level through the menus and then drives it frame by frame. Open uses plain touches that
 * are not recorded, then resets the seed, the replay, the recorder and the frame counter together,
 * so it has to come before any play. Run lets a script act and advances with Step, which moves the
 * counter, the recorder and the scheduled releases on together. Play and PlayAll inject a finished
 * replay and advance with Frame alone, so they record nothing. The outcome is read by end() from
 * the tagged panels in the scene.
 */
#include "LevelBot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/UI/UI.h"
#include "Support/LevelList.h"

namespace fakeout::test {

std::string ReplayDir() {
    return FAKEOUT_REPLAY_DIR;
}

const char* LevelEndName(LevelEnd end) {
    switch (end) {
        case LevelEnd::Finished:
            return "finish";
        case LevelEnd::Died:
            return "die";
        case LevelEnd::None:
            break;
    }
    return "none";
}

namespace {

bool RunUntil(Harness& h, double seconds, const std::function<bool()>& condition) {
    // The extra frame makes up for the fraction the cast drops: 8 seconds at 1/60 give 481 frames
    // at most. The condition is tested before each frame and once more after the last.
    const int frames = static_cast<int>(seconds / h.frameTime()) + 1;
    for (int i = 0; i < frames; ++i) {
        if (condition()) return true;
        h.Frames(1);
    }
    return condition();
}

engine::Vec2 Centre(engine::GameObject* o) {
    auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    // A missing object or one without a rectangle gives the point 0, 0, so a caller that must tell
    // the difference checks the object first, as TapUi does.
    if (!rect) return {};
    auto r = rect->CanvasRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// A finger press and release on a point, outside any replay (menus).
void Touch(Harness& h, engine::Vec2 at) {
    engine::Input(h.rt()).InjectTouch(0, at, engine::TouchPhase::Began);
    h.Frames(1);
    engine::Input(h.rt()).InjectTouch(0, at, engine::TouchPhase::Ended);
    h.Frames(1);
}

}  // namespace

bool LevelBot::Open(const std::string& level, uint32_t seed) {
    const std::vector<std::string> levels = LevelScenes();
    // The size of the list stands for "not found", as no real index can reach it.
    size_t index = levels.size();
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i] == level) index = i;
    if (index == levels.size()) {
        ADD_FAILURE() << level << " is not in the level list";
        return false;
    }
    if (!h_.Load("Boot")) {
        ADD_FAILURE() << "the first scene does not load";
        return false;
    }
    auto sceneOn = [&](const std::string& name) {
        return h_.rt().ActiveSceneName() == name && h_.Tagged("Canvas") != nullptr;
    };
    if (!RunUntil(h_, openSeconds, [&] { return sceneOn("StartPage"); })) {
        ADD_FAILURE() << "the start page did not open";
        return false;
    }
    // Every level before this one finished, so that its button is the next one open.
    for (size_t i = 0; i < index; ++i) h_.prefs().SetInt(levels[i] + "Stars", 0);
    h_.Frames(2);
    Touch(h_, Centre(h_.Find("PlayButton")));
    if (!RunUntil(h_, openSeconds, [&] { return sceneOn("LevelSelect"); })) {
        ADD_FAILURE() << "the play button did not open the level list";
        return false;
    }
    h_.Frames(2);
    engine::GameObject* content = h_.Find("Content");
    // The buttons are taken to be in the order of the level list, so the level's index there is
    // also its child index here.
    if (!content || content->childCount() <= index) {
        ADD_FAILURE() << "the level list shows no button for " << level;
        return false;
    }
    Touch(h_, Centre(content->GetChild(index)));
    if (!RunUntil(h_, openSeconds, [&] { return h_.rt().ActiveSceneName() == level; })) {
        ADD_FAILURE() << "the level button did not open " << level << " (still in "
                      << h_.rt().ActiveSceneName() << ")";
        return false;
    }
    // Frame 0 of a replay is the first frame after the level became active.
    h_.rt().random().Seed(seed);
    // How far the fixed step has got depends on the frames spent in the menus. Without this reset
    // the same replay could meet its physics steps at other moments from one opening to the next.
    h_.rt().ResetFixedStepPhase();
    // The replay is emptied in place because the recorder was built on this very object; the
    // recorder restarts only once the new header is filled in.
    replay_ = engine::Replay{};
    replay_.scene = level;
    replay_.seed = seed;
    replay_.frameTime = h_.frameTime();
    recorder_.Restart();
    frame_ = 0;
    scene_ = h_.rt().ActiveScene();
    freshScene_ = false;
    held_ = 0;
    // -1 means that no release is due, which the press methods also read as "not held".
    jumpReleaseAt_ = interactReleaseAt_ = tapReleaseAt_ = -1;
    return true;
}

bool LevelBot::alive() const {
    return h_.Tagged("Player") != nullptr;
}

engine::Vec3 LevelBot::position() const {
    if (engine::GameObject* p = h_.Tagged("Player")) lastPosition_ = p->transform().position();
    return lastPosition_;
}

engine::Vec2 LevelBot::velocity() const {
    engine::GameObject* p = h_.Tagged("Player");
    auto* body = p ? p->GetComponent<engine::Rigidbody2D>() : nullptr;
    return body ? body->velocity() : engine::Vec2{};
}

void LevelBot::Frame() {
    h_.Frames(1);
    // The pointer is only compared, never followed, so it does not matter that the old scene may
    // be gone. The flag stays up for one frame after a change.
    const void* scene = h_.rt().ActiveScene();
    freshScene_ = scene != scene_;
    scene_ = scene;
}

LevelEnd LevelBot::end() const {
    // A scene's panels are put in their starting state by its own first frame.
    if (frame_ == 0 || freshScene_) return LevelEnd::None;
    // Finishing is looked for first, so it wins if both panels show.
    if (h_.Tagged("NextLevelPanel")) return LevelEnd::Finished;
    if (h_.Tagged("DeadPanel")) return LevelEnd::Died;
    return LevelEnd::None;
}

// The frame runs before the counter moves, so a release sent here is first felt in the following
// frame. A jump pressed at frame 10 with 20 hold frames is released when the counter reaches 30,
// after frames 10 to 29 ran with the button down. The releases test for equality, so a hold must
// last at least one frame.
void LevelBot::Step() {
    Frame();
    ++frame_;
    recorder_.NextFrame();
    if (frame_ == jumpReleaseAt_) ReleaseJump();
    if (frame_ == interactReleaseAt_) {
        recorder_.Action("Interact", engine::InputPhase::Canceled);
        interactReleaseAt_ = -1;
    }
    if (frame_ == tapReleaseAt_) {
        recorder_.Touch(1, tapAt_, engine::TouchPhase::Ended);
        tapReleaseAt_ = -1;
    }
}

LevelEnd LevelBot::Play(const engine::Replay& replay) {
    h_.SetFrameTime(replay.frameTime);
    engine::ReplayPlayer player(replay);
    // A replay of 600 frames at 1/60 with 3 seconds to settle gives 780 as the last frame number.
    const int last = replay.length() + static_cast<int>(settleSeconds / replay.frameTime);
    // The loop counts with the member and not a local, because end() reads it to ignore frame 0.
    for (frame_ = 0; frame_ <= last; ++frame_) {
        if (end() != LevelEnd::None) return end();
        player.Inject(engine::Input(h_.rt()), frame_);
        Frame();
    }
    return end();
}

LevelEnd LevelBot::PlayAll(const engine::Replay& replay) {
    h_.SetFrameTime(replay.frameTime);
    engine::ReplayPlayer player(replay);
    for (frame_ = 0; frame_ < replay.length(); ++frame_) {
        player.Inject(engine::Input(h_.rt()), frame_);
        Frame();
    }
    // Only the state after the last frame counts here: a panel that showed earlier and is gone by
    // now is not reported.
    return end();
}

LevelEnd LevelBot::Run(const Script& script, double maxSeconds) {
    // The limit is compared with the counter that Open sets to zero, so a second Run on the same
    // level gets only the time that is left, not a new 40 seconds.
    const int frames = static_cast<int>(maxSeconds / h_.frameTime());
    bool going = true;
    const bool trace = std::getenv("FAKEOUT_TRACE_RUN") != nullptr;
    while (frame_ < frames && end() == LevelEnd::None) {
        if (trace && frame_ % 10 == 0)
            std::fprintf(stderr, "%s frame %d x %.2f y %.2f vx %.2f vy %.2f\n",
                         h_.rt().ActiveSceneName().c_str(), frame_, position().x, position().y, velocity().x,
                         velocity().y);
        // A script that returned false is not called again, but play goes on with the direction it
        // last held until the level ends or the time is up.
        if (going) going = script(*this);
        Step();
    }
    if (trace)
        for (const char* tag : {"NextLevelPanel", "DeadPanel"})
            if (engine::GameObject* o = h_.Tagged(tag))
                std::fprintf(stderr, "%s shows at frame %d: %s\n", tag, frame_, o->Path().c_str());
    // Let a door sequence or a death that is on its way show.
    for (int f = 0; f < static_cast<int>(settleSeconds / h_.frameTime()) && end() == LevelEnd::None; ++f)
        Frame();
    // The settling frames above use Frame and not Step, so they leave the counter and the recorded
    // replay as they were when play stopped.
    return end();
}

void LevelBot::Hold(float axis) {
    if (axis == held_) return;
    // Going from 0 to 1 sends Started, from 1 straight to -1 Performed, and from either back to 0
    // Canceled.
    const engine::InputPhase phase = axis == 0    ? engine::InputPhase::Canceled
                                     : held_ == 0 ? engine::InputPhase::Started
                                                  : engine::InputPhase::Performed;
    held_ = axis;
    recorder_.Action("Move", phase, {axis, 0});
}

void LevelBot::PressJump() {
    // A press while the button is still down is dropped and does not lengthen the hold.
    if (jumpReleaseAt_ >= 0) return;
    recorder_.Action("Jump", engine::InputPhase::Started, {1, 0});
    jumpReleaseAt_ = frame_ + jumpHoldFrames;
}

void LevelBot::ReleaseJump() {
    // Both scripts and Step call this; clearing the mark after an early release keeps Step from
    // sending a second one.
    if (jumpReleaseAt_ < 0) return;
    recorder_.Action("Jump", engine::InputPhase::Canceled);
    jumpReleaseAt_ = -1;
}

void LevelBot::Accel(engine::Vec3 g) {
    recorder_.Accel(g);
}

void LevelBot::TapInteract() {
    if (interactReleaseAt_ >= 0) return;
    recorder_.Action("Interact", engine::InputPhase::Started, {1, 0});
    interactReleaseAt_ = frame_ + 1;
}

void LevelBot::Tap(engine::Vec2 screen) {
    if (tapReleaseAt_ >= 0) return;
    // Kept so that Step can lift the finger at the point where it went down.
    tapAt_ = screen;
    recorder_.Touch(1, screen, engine::TouchPhase::Began);
    tapReleaseAt_ = frame_ + 1;
}

void LevelBot::Finger(engine::Vec2 screen, engine::TouchPhase phase) {
    // Strokes have an id of their own, apart from the 1 that Tap uses, so a tap in the middle of a
    // stroke does not end it.
    recorder_.Touch(2, screen, phase);
}

void LevelBot::TapUi(const std::string& objectName) {
    engine::GameObject* o = h_.Find(objectName);
    if (!o) {
        ADD_FAILURE() << "no " << objectName << " to tap";
        return;
    }
    Tap(Centre(o));
}

}  // namespace fakeout::test
