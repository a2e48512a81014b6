/*
 * Feeds injected touches, mouse states, keys and sensor events into the input module and checks
 * what can be read back from it. The fixture installs the module on a headless harness runtime.
 * From there the pattern is to inject, run a frame with h.Frames, then read, because touch phases
 * and button edges belong to a frame. Positions are compared in logical screen pixels and
 * acceleration in units of gravity.
 */
#include <gtest/gtest.h>

#include "Engine/Draw/Screen.h"
#include "Engine/Engine.h"
#include "Engine/Input/InputModule.h"
#include "Support/Harness.h"

using fakeout::test::Harness;

namespace {

using engine::TouchPhase;
using engine::Vec2;
using engine::Vec3;

class InputPointers : public ::testing::Test {
protected:
    // The member h is already built when this body runs, so the module can be installed on its
    // runtime. input() dereferences the module pointer unchecked and relies on this having
    // happened.
    InputPointers() {
        engine::EngineOptions o;
        o.headless = true;
        engine::InstallInput(h.rt(), o);
    }
    engine::InputModule& input() { return *h.rt().GetModule<engine::InputModule>(); }
    // Goes through InjectEvent, the path for SDL events, with only the type and scancode set and
    // the rest zeroed. The effect is read after the next frame.
    void Key(SDL_Scancode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = key;
        input().InjectEvent(e);
    }
    Harness h;
};

// One row is one frame: what to inject, then what must be readable after it. When count is 0 there
// is no touch to fetch, so seen is not compared.
struct TouchStep {
    TouchPhase inject;  // Stationary: nothing injected this frame
    Vec2 at;
    int count;
    TouchPhase seen;
    bool mouseDown, mouseHeld, mouseUp;
};

TEST_F(InputPointers, TouchPhasesHoldForTheirFrameAndTheFirstTouchDrivesMouseButtonZero) {
    const TouchStep steps[] = {
        {TouchPhase::Began, {100, 200}, 1, TouchPhase::Began, true, true, false},
        {TouchPhase::Stationary, {}, 1, TouchPhase::Stationary, false, true, false},
        {TouchPhase::Moved, {130, 240}, 1, TouchPhase::Moved, false, true, false},
        {TouchPhase::Stationary, {}, 1, TouchPhase::Stationary, false, true, false},
        {TouchPhase::Ended, {130, 240}, 1, TouchPhase::Ended, false, false, true},
        {TouchPhase::Stationary, {}, 0, TouchPhase::Ended, false, false, false},
    };
    int frame = 0;
    for (const auto& s : steps) {
        if (s.inject != TouchPhase::Stationary) input().InjectTouch(5, s.at, s.inject);
        h.Frames(1);
        ++frame;
        ASSERT_EQ(input().touchCount(), s.count) << "frame " << frame;
        // An ended touch still counts for the frame that reports Ended and is gone in the next, so
        // the table goes from count 1 to count 0.
        if (s.count) {
            engine::Touch t = input().GetTouch(0);
            EXPECT_EQ(t.fingerId, 5);
            EXPECT_EQ(t.phase, s.seen) << "frame " << frame;
        }
        EXPECT_EQ(input().GetMouseButtonDown(0), s.mouseDown) << "frame " << frame;
        EXPECT_EQ(input().GetMouseButton(0), s.mouseHeld) << "frame " << frame;
        EXPECT_EQ(input().GetMouseButtonUp(0), s.mouseUp) << "frame " << frame;
    }
    // The pointer stays where the last touch ended, even though no touch is left.
    EXPECT_EQ(input().mousePosition(), (Vec2{130, 240}));
}

TEST_F(InputPointers, ATapWithinOneFrameShowsBeganThenEnded) {
    input().InjectTouch(0, {10, 10}, TouchPhase::Began);
    // Both events land before one frame. The movement shows at once, 14 - 10 = 4 in x, but Ended
    // is held back a frame so that Began can be seen.
    input().InjectTouch(0, {14, 10}, TouchPhase::Ended);
    h.Frames(1);
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input().GetTouch(0).deltaPosition, (Vec2{4, 0}));
    h.Frames(1);
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input().GetMouseButtonUp(0));
    h.Frames(1);
    EXPECT_EQ(input().touchCount(), 0);
}

TEST_F(InputPointers, OnlyTheFirstOfTwoTouchesDrivesTheMouse) {
    input().InjectTouch(1, {10, 10}, TouchPhase::Began);
    input().InjectTouch(2, {500, 500}, TouchPhase::Began);
    h.Frames(1);
    EXPECT_EQ(input().touchCount(), 2);
    input().InjectTouch(2, {600, 600}, TouchPhase::Moved);
    // Finger 2 already showed Began in the previous frame, so its end is reported in this one,
    // unlike the tap above.
    input().InjectTouch(2, {600, 600}, TouchPhase::Ended);
    h.Frames(1);
    EXPECT_TRUE(input().GetMouseButton(0));
    EXPECT_FALSE(input().GetMouseButtonUp(0));
    EXPECT_EQ(input().mousePosition(), (Vec2{10, 10}));
    EXPECT_EQ(input().GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputPointers, TheMouseIsAlsoTouchZero) {
    input().InjectMouse({300, 400}, true);
    h.Frames(1);
    EXPECT_TRUE(input().GetMouseButtonDown(0));
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).fingerId, 0);
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Began);
    // Still down at a new place, so this continues the same touch as Moved instead of starting
    // another.
    input().InjectMouse({320, 400}, true);
    h.Frames(1);
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input().mousePosition(), (Vec2{320, 400}));
    input().InjectMouse({320, 400}, false);
    h.Frames(1);
    EXPECT_TRUE(input().GetMouseButtonUp(0));
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputPointers, RealMouseEventsArriveInLogicalScreenPixels) {
    engine::GetScreen(h.rt()).SetWindowSize(960, 540);  // half the logical size
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 480;
    // The window is half size, so x is 480 * 2 = 960. Logical y counts up from the bottom: 135 * 2
    // = 270 from the top of 1080 gives 810.
    e.button.y = 135;  // a quarter down from the window's top
    input().InjectEvent(e);
    h.Frames(1);
    EXPECT_TRUE(input().GetMouseButtonDown(1));
    EXPECT_EQ(input().touchCount(), 0) << "only the left button is a touch";
    EXPECT_EQ(input().mousePosition(), (Vec2{960, 810}));
}

TEST_F(InputPointers, TheAccelerometerReadsInjectedValuesAndTheKeypadTiltsAndShakes) {
    EXPECT_EQ(input().acceleration(), (Vec3{0, -1, 0})) << "upright at rest";
    input().InjectAcceleration({0.3f, -0.9f, 0.1f});
    h.Frames(1);
    EXPECT_EQ(input().acceleration(), (Vec3{0.3f, -0.9f, 0.1f}));

    // The key replaces the x reading instead of adding to it: the injected 0.3 becomes -0.5, not
    // -0.2.
    Key(SDL_SCANCODE_KP_4, true);
    h.Frames(1);
    EXPECT_FLOAT_EQ(input().acceleration().x, -0.5f);
    Key(SDL_SCANCODE_KP_4, false);
    Key(SDL_SCANCODE_KP_6, true);
    h.Frames(1);
    EXPECT_FLOAT_EQ(input().acceleration().x, 0.5f);
    Key(SDL_SCANCODE_KP_6, false);

    // Press and release come before the same frame, so the shake has to run on from the press
    // alone, without the key being held.
    Key(SDL_SCANCODE_KP_5, true);
    Key(SDL_SCANCODE_KP_5, false);
    int strong = 0;
    float lastX = 0;
    bool alternates = true;
    for (int i = 0; i < 20; ++i) {
        h.Frames(1);
        Vec3 a = input().acceleration();
        float sq = a.x * a.x + a.y * a.y + a.z * a.z;
        // Squared length against 4 means at least twice gravity. The injected reading gives 0.09 +
        // 0.81 + 0.01 = 0.91, so only shake frames count.
        if (sq >= 4) {
            // Two strong frames in a row must have x of opposite sign, which makes the product
            // negative. The first one has nothing to compare with.
            if (strong && a.x * lastX >= 0) alternates = false;
            ++strong;
            lastX = a.x;
        }
    }
    EXPECT_GE(strong, 3) << "a burst of several frames past twice gravity";
    EXPECT_LE(strong, 12) << "and a short one";
    EXPECT_TRUE(alternates);
    EXPECT_FLOAT_EQ(input().acceleration().x, 0.3f) << "back to the reading";
}

TEST_F(InputPointers, SensorEventsAreConvertedToStandardGravity) {
    SDL_Event e{};
    e.type = SDL_SENSORUPDATE;
    e.sensor.data[0] = 0;
    e.sensor.data[1] = SDL_STANDARD_GRAVITY;  // SDL: upright phone pushed up by the ground
    e.sensor.data[2] = 0;
    input().InjectEvent(e);
    h.Frames(1);
    // The sign flips as well as the unit: plus one gravity from SDL reads as -1, the same as the
    // upright rest value.
    EXPECT_NEAR(input().acceleration().y, -1, 1e-5);
}

}  // namespace
