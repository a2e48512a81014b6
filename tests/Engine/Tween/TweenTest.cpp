/*
 * Checks tweens by running a small scene in fixed frames and reading transforms, callbacks and
 * handles after a known amount of game time. A test builds a TweenScene, starts tweens through the
 * static factories and their chained settings, steps the harness, and compares the result with
 * values worked out by hand. Tweens advance when the harness runs frames, not when they are
 * created, so an expectation depends on the frames stepped before it. The last test needs no
 * scene: it evaluates the ease curves directly and reads their names through the scene data codec.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Json.h"
#include "Engine/Tween/Tween.h"
#include "Support/Harness.h"

using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::Tween;
using engine::Vec3;
using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace {

// One object "Mover" at the origin, and a frame time that divides the test durations.
struct TweenScene {
    Harness h;
    GameObject* mover = nullptr;
    // A frame of 0.05 s makes Seconds(0.5) ten frames and Seconds(0.25) five, so checks fall on
    // exact fractions of a tween. The child is given no position or rotation of its own: it starts
    // at world (10, 0) with a world angle of 90, which lets tests tell local values from world
    // ones.
    TweenScene() {
        h.SetFrameTime(0.05);
        h.LoadText(SceneJson(R"([{"name": "Mover"}, {"name": "Parent", "position": [10, 0], "rotation": 90,
                                  "children": [{"name": "Child"}]}])"));
        mover = h.Find("Mover");
    }
    float x() const { return mover->transform().position().x; }
};

// The 3 s pause is longer than the whole tween, so time leaking through scale 0 would push x past
// 5. The half second after it takes x from 5 to 10, which shows that the tween kept its progress.
TEST(Tween, TimeScaleZeroHoldsATweenWhereItIs) {
    TweenScene s;
    Tween t = Tween::MoveX(*s.mover, 10, 1).SetEase(Ease::Linear);
    s.h.Seconds(0.5);
    EXPECT_NEAR(s.x(), 5, 1e-4);
    s.h.rt().SetTimeScale(0);
    s.h.Seconds(3);
    EXPECT_NEAR(s.x(), 5, 1e-4);
    EXPECT_TRUE(t.IsActive());
    s.h.rt().SetTimeScale(1);
    s.h.Seconds(0.5);
    EXPECT_NEAR(s.x(), 10, 1e-4);
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, UnscaledTweenRunsWhileTheGameIsPaused) {
    TweenScene s;
    s.h.rt().SetTimeScale(0);
    Tween::MoveY(*s.mover, 4, 1).SetEase(Ease::Linear).SetUnscaled();
    s.h.Seconds(0.5);
    EXPECT_NEAR(s.mover->transform().position().y, 2, 1e-4);
}

TEST(Tween, SpeedBasedMoveOfTenUnitsAtFivePerSecondTakesTwoSeconds) {
    TweenScene s;
    int completions = 0;
    // With SetSpeedBased the last argument is a speed and not a duration: 10 units at 5 per
    // second.
    Tween t = Tween::MoveX(*s.mover, 10, 5).SetSpeedBased().SetEase(Ease::Linear).OnComplete([&] {
        ++completions;
    });
    s.h.Seconds(1);
    EXPECT_NEAR(s.x(), 5, 1e-4);
    // Stops one frame short, at 1.95 s, where x is about 9.75. Completion must come with the frame
    // that reaches the target, not before.
    s.h.Seconds(0.95);
    EXPECT_LT(s.x(), 10);
    EXPECT_EQ(completions, 0);
    s.h.Frames(1);  // 2 s
    EXPECT_FLOAT_EQ(s.x(), 10);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, SpeedBasedTurnReadsDegreesPerSecond) {
    TweenScene s;
    // The speed is positive though the turn is negative: 90 degrees at 45 per second take 2 s, and
    // the sign of the amount sets the direction.
    Tween::RotateBy(*s.mover, -90, 45).SetSpeedBased().SetEase(Ease::Linear);
    s.h.Seconds(1);
    EXPECT_NEAR(s.mover->transform().localEulerAngles().z, -45, 1e-3);
    s.h.Seconds(1);
    EXPECT_NEAR(s.mover->transform().localEulerAngles().z, -90, 1e-3);
}

TEST(Tween, RotateToTurnsThroughTheWholeDifference) {
    TweenScene s;
    Tween::RotateTo(*s.mover, -180, 1).SetEase(Ease::Linear);
    s.h.Seconds(0.5);
    EXPECT_NEAR(s.mover->transform().rotationZ(), -90, 1e-3) << "never the short way through +90";
    s.h.Seconds(0.5);
    EXPECT_NEAR(s.mover->transform().rotationZ(), -180, 1e-3);

    // A child under a parent turned by 90: the angle is the world one.
    GameObject* child = s.h.Find("Child");
    // World 270 less the parent's 90 leaves a local angle of 180.
    Tween::RotateTo(*child, 270, 1);
    s.h.Seconds(1);
    EXPECT_NEAR(child->transform().rotationZ(), 270, 1e-3);
    EXPECT_NEAR(child->transform().localEulerAngles().z, 180, 1e-3);
}

TEST(Tween, LocalAndWorldMovesUseTheirOwnFrames) {
    TweenScene s;
    GameObject* child = s.h.Find("Child");
    // Under the turned parent this target is the local position (3, 0), so the local move below
    // starts at x = 3 and goes down to 2.
    Tween::Move(*child, {10, 3, 0}, 0.5f);  // world: the parent sits at (10, 0)
    s.h.Seconds(0.5);
    EXPECT_NEAR(child->transform().position().x, 10, 1e-4);
    EXPECT_NEAR(child->transform().position().y, 3, 1e-4);
    Tween::LocalMoveX(*child, 2, 0.5f);  // local x runs along world y under the turned parent
    s.h.Seconds(0.5);
    EXPECT_NEAR(child->transform().localPosition().x, 2, 1e-4);
    EXPECT_NEAR(child->transform().position().y, 2, 1e-4);
    EXPECT_NEAR(child->transform().localPosition().y, 0, 1e-4) << "the other axes stay";
}

TEST(Tween, YoyoLoopsComeBack) {
    TweenScene s;
    int completions = 0;
    Tween::MoveX(*s.mover, 4, 1).SetEase(Ease::OutSine).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
        ++completions;
    });
    s.h.Seconds(1);
    EXPECT_NEAR(s.x(), 4, 1e-4);
    s.h.Seconds(0.25);
    // Backwards the ease is mirrored: the way back starts slowly.
    EXPECT_GT(s.x(), 4 * (1 - 0.25f) + 0.1f);
    s.h.Seconds(0.75);
    EXPECT_NEAR(s.x(), 0, 1e-4);
    // Both loops belong to one tween: completion comes after the last leg, not at the turn.
    EXPECT_EQ(completions, 1);

    // Endless: there and back for ever, and never complete.
    Tween endless =
        Tween::MoveX(*s.mover, 2, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
    s.h.Seconds(0.5);
    EXPECT_NEAR(s.x(), 2, 1e-4);
    s.h.Seconds(0.5);
    EXPECT_NEAR(s.x(), 0, 1e-4);
    // A round trip is two legs of 0.5 s, so 10 s are ten whole trips and end at 0 again.
    s.h.Seconds(10);
    EXPECT_NEAR(s.x(), 0, 1e-4);
    EXPECT_TRUE(endless.IsActive());
    EXPECT_EQ(completions, 1);
}

TEST(Tween, RestartAndIncrementalLoops) {
    TweenScene s;
    Tween::MoveX(*s.mover, 1, 1).SetEase(Ease::Linear).SetLoops(3, LoopType::Restart);
    // Half way through the second loop, which began at 0 again.
    s.h.Seconds(1.5);
    EXPECT_NEAR(s.x(), 0.5, 1e-4);
    s.h.Seconds(1.5);
    EXPECT_NEAR(s.x(), 1, 1e-4);

    GameObject* child = s.h.Find("Child");
    Tween::RotateBy(*child, 30, 0.5f).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
    // Incremental loops build on each other: 1.25 s are two and a half loops of 30, so 75. The
    // third loop ends at 1.5 s with 90, and the rest of the next second adds nothing.
    s.h.Seconds(1.25);
    EXPECT_NEAR(child->transform().localEulerAngles().z, 75, 1e-3);
    s.h.Seconds(1);
    EXPECT_NEAR(child->transform().localEulerAngles().z, 90, 1e-3);
}

TEST(Tween, OutBackOvershootsPastTheTarget) {
    TweenScene s;
    Tween::MoveX(*s.mover, 10, 1).SetEase(Ease::OutBack);
    float highest = 0;
    // The peak lies inside the tween, so x is sampled on each of its 20 frames. The curve rises
    // about a tenth past the target, near 11, and must still land on 10.
    for (int i = 0; i < 20; ++i) {
        s.h.Frames(1);
        highest = std::max(highest, s.x());
    }
    EXPECT_GT(highest, 10.5f);
    EXPECT_LT(highest, 11.2f);
    EXPECT_FLOAT_EQ(s.x(), 10);
}

TEST(Tween, DelayTakesTheStartValueWhenTheTweenStarts) {
    TweenScene s;
    Tween::MoveX(*s.mover, 10, 1).SetDelay(1).SetEase(Ease::Linear);
    s.h.Seconds(0.5);
    EXPECT_FLOAT_EQ(s.x(), 0) << "nothing moves during the delay";
    // Moved in the middle of the delay. The next second spends 0.5 s on the rest of the delay and
    // 0.5 s on the tween, so x is 4 + 6 / 2 = 7; a start value taken at creation would give 5.
    s.mover->transform().SetPosition(Vec3{4, 0, 0});
    s.h.Seconds(1);
    EXPECT_NEAR(s.x(), 7, 1e-4) << "half way from 4, where the object was after the delay";
}

TEST(Tween, CompletionIsCalledOnceFromTheUpdateAndMayStartTheNextTween) {
    TweenScene s;
    int first = 0, second = 0;
    // Even a duration of 0 waits for the next update to set the value and complete. The callback
    // starts two MoveY tweens with a Kill between them, and only the later one lives to complete,
    // so second ends at 1 and not 2.
    Tween::MoveX(*s.mover, 3, 0).OnComplete([&] {
        ++first;
        Tween::MoveY(*s.mover, 2, 0.5f).OnComplete([&] { ++second; });
        Tween::Kill(*s.mover);  // killing from inside the callback must not upset the pass
        Tween::MoveY(*s.mover, 2, 0.5f).OnComplete([&] { ++second; });
    });
    EXPECT_EQ(first, 0) << "never from the call that made the tween";
    s.h.Frames(1);
    EXPECT_EQ(first, 1);
    EXPECT_FLOAT_EQ(s.x(), 3);
    s.h.Seconds(2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(s.mover->transform().position().y, 2);
}

TEST(Tween, KillStopsWhereItIsOrCompletes) {
    TweenScene s;
    int completions = 0;
    Tween t = Tween::MoveX(*s.mover, 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    s.h.Seconds(0.5);
    // Without the flag, Kill leaves the object where it is and drops the completion callback.
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    s.h.Seconds(1);
    EXPECT_NEAR(s.x(), 5, 1e-4);
    EXPECT_EQ(completions, 0);

    Tween a = Tween::MoveX(*s.mover, -2, 1).OnComplete([&] { ++completions; });
    Tween b = Tween::ScaleTo(*s.mover, {2, 2, 1}, 1).SetDelay(5);
    Tween other = Tween::MoveX(*s.h.Find("Child"), 1, 1);
    s.h.Frames(2);
    EXPECT_EQ(Tween::CountOn(*s.mover), 2);
    // The count covers the running move and the delayed scale, but not the child's tween. Both
    // jump to their end values, and completions is 1 because only the move has a callback.
    EXPECT_EQ(Tween::Kill(*s.mover, true), 2);
    EXPECT_FLOAT_EQ(s.x(), -2);
    EXPECT_FLOAT_EQ(s.mover->transform().localScale().x, 2) << "completing a delayed tween still ends it";
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(other.IsActive());
    s.h.Frames(2);
    EXPECT_EQ(completions, 1);
}

TEST(Tween, TweenDiesWithItsDestroyedTarget) {
    TweenScene s;
    int calls = 0;
    Tween move = Tween::MoveX(*s.mover, 10, 1).OnComplete([&] { ++calls; });
    Tween value = Tween::Value(*s.mover, 0, 1, 1, [&](float) { ++calls; });
    // Another object's tween runs on through the destruction, before and after it.
    GameObject* child = s.h.Find("Child");
    Tween other = Tween::LocalMoveX(*child, 5, 1);
    s.h.Frames(1);
    // The value tween's setter counts as a call too, so the frame just run has raised the count.
    calls = 0;
    s.h.rt().Destroy(s.mover);
    s.h.Frames(1);  // destroyed at the end of this frame
    calls = 0;
    Tween later = Tween::LocalMoveY(*child, 3, 1);
    // Long enough for both of the child's tweens, so their handles are inactive because they
    // finished, as the final 5 and 3 show. The mover's two ended without a callback.
    s.h.Seconds(2);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(value.IsActive());
    EXPECT_FALSE(other.IsActive());
    EXPECT_FALSE(later.IsActive());
    EXPECT_FLOAT_EQ(child->transform().localPosition().x, 5);
    EXPECT_FLOAT_EQ(child->transform().localPosition().y, 3);
    move.SetEase(Ease::Linear).Kill(true);  // a dead handle is inert
    EXPECT_EQ(calls, 0);
}

TEST(Tween, ValueTweenDrivesTheSetter) {
    TweenScene s;
    // Outside the tween's range of 2 to 4, so a setter that never ran could not pass.
    float seen = -1;
    Tween::Value(*s.mover, 2, 4, 1, [&](float v) { seen = v; }).SetEase(Ease::Linear);
    s.h.Seconds(0.5);
    EXPECT_NEAR(seen, 3, 1e-4);
    s.h.Seconds(0.5);
    EXPECT_FLOAT_EQ(seen, 4);
}

TEST(Tween, TweensSharingAnEaseEachFollowTheirOwnClock) {
    // Bursts ask one ease at one fraction many times in a pass, and the module keeps the last
    // result of each ease: a tween of the same ease at another fraction, or of another ease at
    // the same fraction, must still get its own value.
    TweenScene s;
    // Against the first case, the second shares the fraction but not the ease, the third has the
    // same ease at half the fraction, and the fourth has it one frame behind.
    struct Case {
        Ease ease;
        float duration;
        int startFrame;
        float seen = -1;
    } cases[] = {
        {Ease::OutCubic, 1, 0}, {Ease::InQuad, 1, 0}, {Ease::OutCubic, 2, 0}, {Ease::OutCubic, 1, 1}};
    for (int frame = 0; frame < 10; ++frame) {
        // By reference, because the setter captures c: it must write to the array's own element,
        // which outlives the frames, and not to a copy that ends with the loop step.
        for (auto& c : cases)
            if (c.startFrame == frame)
                Tween::Value(*s.mover, 0, 1, c.duration, [&c](float v) { c.seen = v; }).SetEase(c.ease);
        s.h.Frames(1);
        for (const auto& c : cases) {
            // Frames this tween has run. After frame 4 the first case has 5 steps, a fraction of
            // 0.25, while the third is at 0.125 and the fourth, with 4 steps, at 0.2.
            const int steps = frame + 1 - c.startFrame;
            if (steps <= 0) continue;
            EXPECT_NEAR(c.seen, engine::Evaluate(c.ease, steps * 0.05f / c.duration), 1e-5)
                << "frame " << frame << ", tween started on frame " << c.startFrame;
        }
    }
}

TEST(Ease, EveryEaseRunsFromZeroToOneAndIsNamedInSceneData) {
    const auto& names = engine::EnumNames<Ease>::Names();
    for (size_t i = 0; i < names.size(); ++i) {
        // A name's place in the list is the value of its enumerator, so one index serves for both.
        auto e = static_cast<Ease>(i);
        EXPECT_NEAR(engine::Evaluate(e, 0), 0, 1e-5) << names[i];
        EXPECT_NEAR(engine::Evaluate(e, 1), 1, 1e-5) << names[i];
        engine::FieldContext ctx;
        Ease read = Ease::Linear;
        engine::FieldCodec<Ease>::Read(engine::Json(names[i]), read, ctx);
        EXPECT_EQ(read, e);
    }
    // Known midpoints of the standard curves.
    struct Case {
        Ease ease;
        float t, value;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::OutSine, 0.5f, 0.70711f},   {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutExpo, 0.5f, 0.96875f},   {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::InOutQuad, 0.25f, 0.125f},
    };
    // The values follow from the formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and OutExpo is
    // 1 - 1/32 = 0.96875. The Back curves leave the range of 0 to 1, InBack below it and OutBack,
    // its mirror image, above.
    for (const auto& c : cases)
        EXPECT_NEAR(engine::Evaluate(c.ease, c.t), c.value, 1e-4) << names[static_cast<size_t>(c.ease)];
}

}  // namespace
