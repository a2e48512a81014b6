// The replay file: what it keeps survives writing and reading, bad files are refused with the
// field named, and played back it gives the same input as recorded.
#include <gtest/gtest.h>

#include <string>

#include "Engine/Input/Replay.h"
#include "Support/Harness.h"

using engine::Replay;
using engine::ReplayEvent;

namespace {

// Builds a replay with every event kind the tests here read back, using values that are easy to
// lose: the largest 32-bit unsigned seed, a frame time with no exact binary form, and negative and
// fractional coordinates.
Replay Sample() {
    Replay r;
    r.scene = "L3";
    r.seed = 4294967295u;
    r.frameTime = 1.0 / 30.0;
    ReplayEvent move;
    move.kind = ReplayEvent::Kind::Action;
    move.action = "Move";
    move.phase = engine::InputPhase::Started;
    move.value = {-0.3f, 0.1f};
    // Copying keeps the kind and the action name, so only the frame, phase and value differ from
    // the press.
    ReplayEvent release = move;
    release.frame = 4;
    release.phase = engine::InputPhase::Canceled;
    release.value = {};
    ReplayEvent touch;
    touch.frame = 4;
    touch.kind = ReplayEvent::Kind::Touch;
    touch.fingerId = 3;
    touch.touchPhase = engine::TouchPhase::Moved;
    touch.value = {1700.25f, 140.5f};
    ReplayEvent mouse;
    mouse.frame = 9;
    mouse.kind = ReplayEvent::Kind::Mouse;
    mouse.value = {960, 540};
    mouse.down = true;
    ReplayEvent tilt;
    tilt.frame = 12;
    tilt.kind = ReplayEvent::Kind::Accel;
    tilt.accel = {0.5f, -1, 0.25f};
    // Events must be listed in frame order, since the reader refuses one that goes back in time.
    // Sharing a frame is allowed, as release and touch do at frame 4.
    r.events = {move, release, touch, mouse, tilt};
    r.frames = 20;
    return r;
}

TEST(Replay, WritesAndReadsBackEverything) {
    const Replay r = Sample();
    std::string error;
    const auto back = Replay::FromJson(r.ToJson(), error);
    // Stops here on failure, because the lines below dereference the result.
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->scene, r.scene);
    EXPECT_EQ(back->seed, r.seed);
    EXPECT_DOUBLE_EQ(back->frameTime, r.frameTime);
    EXPECT_EQ(back->frames, 20);
    EXPECT_EQ(back->events, r.events);
}

// The length is the larger of the stored frame count and the last event's frame plus one. With
// frames at 0 the tilt at frame 12 gives 13; with 50 the stored count wins. No events and no
// frames give 0.
TEST(Replay, TheLengthCoversTheLastEvent) {
    Replay r = Sample();
    r.frames = 0;
    EXPECT_EQ(r.length(), 13);
    r.frames = 50;
    EXPECT_EQ(r.length(), 50);
    EXPECT_EQ(Replay{}.length(), 0);
}

struct BadFile {
    const char* text;
    // Field names are matched with their quotes, so an error about "frames" or "frameTime" does
    // not pass for one about "frame".
    const char* mentions;  // the error names this
};

class BadReplay : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadReplay, IsRefusedNamingTheField) {
    std::string error;
    EXPECT_FALSE(Replay::FromJson(GetParam().text, error));
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

// Cases are kept valid apart from the fault under test, so the error can only be about that. The
// touch 99 event, for example, has a proper phase and position, leaving the finger number as the
// reason for refusal. A new case should likewise break one thing.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadReplay,
    ::testing::Values(
        BadFile{R"([])", "object"}, BadFile{R"({"events": []})", "\"scene\""},
        BadFile{R"({"scene": "", "events": []})", "\"scene\""}, BadFile{R"({"scene": "L1"})", "\"events\""},
        BadFile{R"({"scene": "L1", "seed": -1, "events": []})", "\"seed\""},
        BadFile{R"({"scene": "L1", "frameTime": 0, "events": []})", "\"frameTime\""},
        BadFile{R"({"scene": "L1", "frames": 1.5, "events": []})", "\"frames\""},
        BadFile{R"({"scene": "L1", "events": [{"action": "Move", "phase": "Started"}]})", "\"frame\""},
        BadFile{R"({"scene": "L1", "events": [{"frame": 0, "action": "Fly", "phase": "Started"}]})",
                "\"action\""},
        BadFile{R"({"scene": "L1", "events": [{"frame": 0, "action": "Jump", "phase": "Held"}]})",
                "\"phase\""},
        BadFile{R"({"scene": "L1", "events": [{"frame": 0, "touch": 99, "phase": "Began",
                                   "position": [1, 2]}]})",
                "\"touch\""},
        BadFile{R"({"scene": "L1", "events": [{"frame": 0, "touch": 1, "phase": "Began"}]})", "\"position\""},
        BadFile{R"({"scene": "L1", "events": [{"frame": 0, "mouse": [1, 2]}]})", "\"down\""},
        BadFile{R"({"scene": "L1", "events": [{"frame": 0, "accel": [1, 2]}]})", "\"accel\""},
        BadFile{R"({"scene": "L1", "events": [{"frame": 0}]})", "one of"},
        BadFile{R"({"scene": "L1", "events": [{"frame": 5, "accel": [0, -1, 0]},
                                   {"frame": 2, "accel": [0, -1, 0]}]})",
                "back in time"},
        BadFile{R"({"scene": "L1", "events": [)", ""}));

TEST(Replay, AMissingFileIsNamed) {
    std::string error;
    // Load reports through the same error string as FromJson, and the text has to include the path
    // that could not be read.
    EXPECT_FALSE(Replay::Load("/nonexistent/replay.json", error));
    EXPECT_NE(error.find("/nonexistent/replay.json"), std::string::npos) << error;
}

// The recorder injects what it notes; the player injects the same at the same frames.
TEST(Replay, RecordedInputPlaysBackAtTheSameFrames) {
    // Declared outside the block because the recorder fills it there and the player reads it after
    // the first harness is gone.
    Replay recorded;
    std::vector<engine::Vec2> seen, replayed;
    {
        // The first harness is destroyed before the second is created, so the playback run starts
        // from a fresh runtime and can only get its input from the recording.
        fakeout::test::Harness h;
        h.LoadText(fakeout::test::SceneJson("[]"));
        engine::ReplayRecorder rec(engine::Input(h.rt()), recorded);
        for (int f = 0; f < 10; ++f) {
            // Noted before the frame runs, so the press is already in effect in the value read
            // after frame 2. The release works the same way at frame 6.
            if (f == 2) rec.Action("Move", engine::InputPhase::Started, {1, 0});
            if (f == 6) rec.Action("Move", engine::InputPhase::Canceled);
            h.Frames(1);
            // Called once after each frame, which moves later notes on to the next frame number.
            // Ten calls give the recorded length of 10.
            rec.NextFrame();
            seen.push_back(engine::Input(h.rt()).moveValue());
        }
    }
    EXPECT_EQ(recorded.frames, 10);
    fakeout::test::Harness h;
    h.LoadText(fakeout::test::SceneJson("[]"));
    engine::ReplayPlayer player(recorded);
    for (int f = 0; f < 10; ++f) {
        // Injects before the frame, the same point at which the recorder acted. Injecting after it
        // would shift the replayed values by one frame.
        player.Inject(engine::Input(h.rt()), f);
        h.Frames(1);
        replayed.push_back(engine::Input(h.rt()).moveValue());
    }
    EXPECT_TRUE(player.done());
    // Equal sizes must hold before the loop indexes both lists. The values are then compared
    // exactly, without a tolerance.
    ASSERT_EQ(seen.size(), replayed.size());
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i] == replayed[i]) << "frame " << i;
    // Two runs with no input at all would also match, so these check that something happened:
    // frame 3 lies within the hold from 2 to 5, and frame 7 comes after the release.
    EXPECT_FLOAT_EQ(seen[3].x, 1);
    EXPECT_FLOAT_EQ(seen[7].x, 0);
}

}  // namespace
