// The stand-still countdown: the door shows after the character stood still for the whole
// countdown; any move or held jump starts it again from full.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Input/Input.h"
#include "Engine/UI/UI.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scripts/Interact/Wait.h"

using fakeout::Wait;
using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// The "?" is a text the countdown does not write, so a label that was never updated cannot pass
// for a digit. The id has to match the "#label" reference in WaitScene.
const std::string kLabel =
    R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
         {"name": "Countdown", "id": "label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "?"}]}]})";

// waitFields is pasted in straight after a comma, so it needs at least one field and no comma at
// its end, or the JSON breaks. Without a door, an empty entry takes its place in the list.
std::string WaitScene(const std::string& waitFields = R"("countdownText": "#label")", bool door = true) {
    return Scene({Services(), Floor("Floor", -10, 10), Player(0, 0),
                  door ? R"({"name": "ExitDoor", "tag": "Door", "position": [5, 1]})" : "", kLabel,
                  R"({"name": "StandStill", "components": [{"type": "Wait", )" + waitFields + "}]}"});
}

// Keeps a reference to the harness, so the harness must outlive it. The accessors look their
// objects up again on each call, so a test reads the state of the current frame.
struct Level {
    explicit Level(Harness& h) : h(h), hero(h) {}
    Harness& h;
    Character hero;
    Wait* wait() { return h.Get<Wait>("StandStill"); }
    std::string label() { return h.Find("Countdown")->GetComponent<engine::Text>()->text; }
    // Relies on Find not returning a hidden object. In a scene without a door this stays false,
    // which is why the missing-door test asks Wait::DoorShown() instead.
    bool doorShown() { return h.Find("ExitDoor") != nullptr; }
};

TEST(Wait, StandingStillFromTheStartCountsDownAndShowsTheDoorWithZeroAfterFiveSeconds) {
    Harness h;
    h.LoadText(WaitScene());
    Level level(h);
    std::vector<std::string> shown;
    double doorAt = -1;
    // Runs two seconds past the end of the count, so a label that changed again after "0" would
    // add an entry to the list.
    for (int frame = 0; frame < 60 * 7; ++frame) {
        h.Frames(1);
        if (frame == 0) {
            EXPECT_FALSE(level.doorShown()) << "the door is hidden as the level starts";
        }
        // Stores the label only when it changes. A skipped digit or a count that jumps back would
        // therefore alter the list compared below.
        if (shown.empty() || shown.back() != level.label()) shown.push_back(level.label());
        // The negative start value marks "not yet seen", so only the first frame with the door is
        // kept.
        if (doorAt < 0 && level.doorShown()) doorAt = h.rt().time().time;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    EXPECT_NEAR(doorAt, 5.0, 1.0 / 60 + 1e-4);
    EXPECT_TRUE(level.wait()->DoorShown());
    EXPECT_FALSE(level.wait()->Counting());
}

TEST(Wait, AHeldJumpKeepsTheCountFullAndItsReleaseLetsItRun) {
    Harness h;
    h.LoadText(WaitScene());
    Level level(h);
    h.Seconds(3);
    EXPECT_EQ(level.label(), "2");
    level.hero.PressJump();
    // Three seconds before the press and four while it is held make seven, more than the full
    // count, so the door would be out by now if the jump did not keep restarting it.
    h.Seconds(4);
    EXPECT_EQ(level.label(), "5") << "held for longer than the countdown";
    EXPECT_FALSE(level.doorShown());
    level.hero.ReleaseJump();
    // 4.5 seconds from full leave 0.5, which the label rounds up to "1"; the 0.6 after that brings
    // the total to 5.1 and shows the door.
    h.Seconds(4.5);
    EXPECT_EQ(level.label(), "1");
    EXPECT_FALSE(level.doorShown());
    h.Seconds(0.6);
    EXPECT_TRUE(level.doorShown());
}

// A slight tilt under tilt control moves the axis a little; any value but 0 restarts it.
TEST(Wait, AnyMoveValueRestartsTheCountdown) {
    // One value per direction, both small, so a dead zone or a check for positive values only
    // would be caught.
    for (float tilt : {0.01f, -0.2f}) {
        SCOPED_TRACE(tilt);
        Harness h;
        h.LoadText(WaitScene());
        Level level(h);
        h.Frames(1);
        level.hero.inputs()->tiltControlActive = true;
        h.Seconds(4);
        ASSERT_EQ(level.label(), "1");
        engine::Input(h.rt()).InjectAcceleration({tilt, -1, 0});
        h.Frames(2);
        EXPECT_NE(level.hero.inputs()->MoveInput(), 0);
        EXPECT_EQ(level.label(), "5");
        // The tilt is still applied here, yet the value is not exactly 5: the restart sets the
        // full time and the same frame is then taken off, leaving about 4.983.
        EXPECT_NEAR(level.wait()->Remaining(), 5 - 1.0f / 60, 1e-4f) << "started again from full this frame";
        engine::Input(h.rt()).InjectAcceleration({0, -1, 0});
        // About 4.983 seconds were left when the tilt ended, so 4.9 more fall just short and the
        // following 0.2 pass the end.
        h.Seconds(4.9);
        EXPECT_FALSE(level.doorShown());
        h.Seconds(0.2);
        EXPECT_TRUE(level.doorShown());
    }
}

TEST(Wait, ThePausedGameHoldsTheCountAndTheShownDoorIgnoresAllInput) {
    Harness h;
    h.LoadText(WaitScene());
    Level level(h);
    h.Seconds(2.5);
    // 2.5 seconds are left, shown as "3". Exact equality is fine after the pause, because a frame
    // with zero game time takes nothing off.
    const float left = level.wait()->Remaining();
    h.rt().SetTimeScale(0);
    h.Seconds(10);
    EXPECT_EQ(level.wait()->Remaining(), left);
    EXPECT_EQ(level.label(), "3");
    EXPECT_FALSE(level.doorShown());
    h.rt().SetTimeScale(1);
    h.Seconds(2.6);
    ASSERT_TRUE(level.doorShown());
    EXPECT_EQ(level.label(), "0");
    // Before the door shows, this move would restart the count and put "5" on the label;
    // afterwards the label must stay at "0" and the door in place.
    level.hero.Hold(1);
    h.Seconds(1);
    EXPECT_EQ(level.label(), "0");
    EXPECT_TRUE(level.doorShown());
    EXPECT_FALSE(level.wait()->Counting());
}

TEST(Wait, TheBoundOperationsStopAndRestartTheCountdown) {
    Harness h;
    h.LoadText(WaitScene());
    Level level(h);
    h.Seconds(2);
    // Stops the count, blanks the label and puts the remaining time back to 5. The six idle
    // seconds that follow exceed a full count, so a countdown still running would show the door.
    level.wait()->ResetCountdown();
    EXPECT_EQ(level.label(), "");
    h.Seconds(6);
    EXPECT_FALSE(level.doorShown()) << "a stopped countdown stays stopped while nothing moves";
    EXPECT_EQ(level.wait()->Remaining(), 5);
    level.wait()->StartCountdown();
    h.Seconds(1);
    level.wait()->StartCountdown();  // running: nothing changes
    EXPECT_EQ(level.label(), "4");
    // 1 + 4.1 seconds is just past 5. Had the second StartCountdown begun again from full, 0.9
    // would be left and the door still hidden, so this is what proves that the call changed
    // nothing.
    h.Seconds(4.1);
    EXPECT_TRUE(level.doorShown());
}

TEST(Wait, MissingLabelOrDoorIsNamedAndTheLevelRunsOn) {
    Harness h;
    // Leaves out both the label reference and the door. The count of 1 second lets the two seconds
    // of the test run past its end, where both would be used.
    h.LoadText(WaitScene(R"("countdownTime": 1)", false));
    h.Seconds(2);
    EXPECT_TRUE(h.log().Contains("countdownText", engine::LogLevel::Error));
    EXPECT_TRUE(h.log().Contains("\"Door\"", engine::LogLevel::Error));
    // DoorShown() tells that the countdown has finished, not that a door exists: it is true here
    // in a scene that has none.
    EXPECT_TRUE(h.Get<Wait>("StandStill")->DoorShown());
}

}  // namespace
