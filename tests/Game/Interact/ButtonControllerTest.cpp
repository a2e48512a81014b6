/*
 * Teleports weightless bodies on and off a floor button and checks its pressed state, its count of
 * pressing bodies, its animator bool and its sounds, then box growth and the store and exit
 * options. Make loads the services, the button and the given bodies at one physics step a frame,
 * and returns a Plate for moving and reading them. A move takes effect in the next frame, so each
 * check follows one. Sounds are counted from the shared SoundManager pool while they play, so
 * Quiet must separate two sound checks. One test uses the real walking character instead.
 */
#include <gtest/gtest.h>

#include "Engine/Animation/Animator.h"
#include "Engine/App/App.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Game/Player/PlayerScenes.h"
#include "Global/SoundManager.h"
#include "Interact/ButtonController.h"

using fakeout::ButtonController;
using fakeout::test::Harness;
using fakeout::test::SceneJson;
using namespace fakeout::test::scenes;

namespace {

// A floor button at the origin (trigger 2 x 1) with its look; `options` adds fields.
std::string FloorButton(const std::string& options = "") {
    const std::string animator = R"({"type": "Animator", "controller": "Animations/FloorButton.json"},)";
    return R"({"name": "Button", "components": [{"type": "BoxCollider2D", "size": [2, 1], "isTrigger": true},)" +
           animator + R"({"type": "ButtonController", "audioClipSwitch": "Sounds/switch.wav")" +
           (options.empty() ? "" : ", " + options) +
           R"(}], "children": [{"name": "Plate", "components": [{"type": "SpriteRenderer", "sprite": "shape:rect"}]}]})";
}

// A floating body (no gravity) parked at x with the given tag and scale.
std::string Body(const std::string& name, const std::string& tag, float x, const std::string& scale = "1") {
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" + Num(x) +
           R"(, 0], "scale": )" + scale +
           R"(, "components": [{"type": "Rigidbody2D", "gravityScale": 0, "freezeRotation": true},
              {"type": "BoxCollider2D", "size": [0.4, 0.4]}]})";
}

// Looks objects up by name on each call and keeps only the harness, so the scene must be loaded
// before its methods are used.
struct Plate {
    Harness& h;
    ButtonController* button() { return h.Get<ButtonController>("Button"); }
    bool look() { return h.Find("Button")->GetComponent<engine::Animator>()->GetBool("Active"); }
    // Teleports a body onto the button (x = 0) or back to its parking place; one physics step.
    void Move(const std::string& name, float x) {
        h.Find(name)->GetComponent<engine::Rigidbody2D>()->SetPosition({x, 0});
    }
    // Counts sources that are playing right now, not starts since the last call: a sound from an
    // earlier press is counted again until it has ended. Empty pool slots are skipped.
    int SwitchSounds() {
        int n = 0;
        for (const auto& s : fakeout::SoundManager::Instance->Pool())
            if (s && s->isPlaying() && s->clip.path == "Sounds/switch.wav") ++n;
        return n;
    }
    // Lets every switch sound end (0.2 s long) so the next check counts only new ones.
    void Quiet() { h.Seconds(0.3); }
};

Plate Make(Harness& h, const std::string& options, std::initializer_list<std::string> bodies) {
    h.SetFrameTime(0.02);  // one physics step a frame
    std::string objects = Services() + ", " + FloorButton(options);
    for (const auto& b : bodies) objects += ", " + b;
    h.LoadText(SceneJson("[" + objects + "]"));
    // Lets the scene start and the bodies settle in their parking places before the test moves
    // one.
    h.Frames(2);
    return Plate{h};
}

TEST(FloorButton, CharacterAndBoxTogetherStayPressedUntilTheLastLeaves) {
    Harness h;
    Plate p = Make(h, "", {Body("Hero", "Player", -20), Body("Crate", "Box", 20)});
    EXPECT_FALSE(p.button()->active);
    EXPECT_FALSE(p.look());

    // The bodies are 0.4 wide, so at -0.5 and 0.5 both lie within the trigger's -1 to 1 with a gap
    // of 0.6 between them and do not push each other off.
    p.Move("Hero", -0.5f);
    p.Move("Crate", 0.5f);
    h.Frames(1);
    EXPECT_TRUE(p.button()->active);
    EXPECT_TRUE(p.look());
    EXPECT_EQ(p.button()->PressingCount(), 2);
    EXPECT_EQ(p.SwitchSounds(), 2) << "every counting arrival plays the switch";

    // Without this pause the two arrival sounds would still be playing and the check for silence
    // below would count them.
    p.Quiet();
    p.Move("Hero", -20);
    h.Frames(1);
    EXPECT_TRUE(p.button()->active) << "the box still holds it";
    EXPECT_TRUE(p.look());
    EXPECT_EQ(p.SwitchSounds(), 0);

    p.Move("Crate", 20);
    h.Frames(1);
    EXPECT_FALSE(p.button()->active);
    EXPECT_FALSE(p.look());
    EXPECT_EQ(p.button()->PressingCount(), 0);
    // Only the departure that empties the button makes a sound; the character's leaving, with the
    // box still there, was silent.
    EXPECT_EQ(p.SwitchSounds(), 1);
}

class FloorButtonIgnores : public ::testing::TestWithParam<const char*> {};

// The parameter is the tag of the body under test. It is tried alone first, then beside a
// character who really presses, so both its arrival and its departure are covered.
TEST_P(FloorButtonIgnores, NeitherPressesNorReleases) {
    Harness h;
    Plate p = Make(h, "", {Body("Other", GetParam(), -20), Body("Hero", "Player", 20)});
    p.Move("Other", 0);
    h.Frames(1);
    EXPECT_FALSE(p.button()->active);
    EXPECT_EQ(p.button()->PressingCount(), 0);
    EXPECT_EQ(p.SwitchSounds(), 0);

    // The ignored body still stands at 0 and reaches to 0.2, while this one begins at 0.3, so both
    // fit on the button without touching.
    p.Move("Hero", 0.5f);
    h.Frames(1);
    // The character's own press sound has to end, or it would be taken for one made by the other
    // body leaving.
    p.Quiet();
    p.Move("Other", -20);
    h.Frames(1);
    EXPECT_TRUE(p.button()->active) << "its leaving does not release the button";
    EXPECT_EQ(p.button()->PressingCount(), 1);
    EXPECT_EQ(p.SwitchSounds(), 0);
}

// The last argument names each case after its tag, which works because these tags consist of
// letters only, as test names require.
INSTANTIATE_TEST_SUITE_P(Tags, FloorButtonIgnores,
                         ::testing::Values("IsGroundedController", "Enemy", "Untagged"),
                         [](const auto& info) { return std::string(info.param); });

// The real character walks over the button: its ground sensor touches it too, but only the
// body counts, so one walk is one press and one release.
TEST(FloorButton, TheCharacterWalkingOverPressesOnce) {
    Harness h;
    h.SetFrameTime(0.02);
    // The trigger spans x from 2.4 to 3.6, in the path of a character who starts at 0 and walks
    // right.
    std::string button = R"({"name": "Button", "position": [3, 0.2], "components": [
        {"type": "BoxCollider2D", "size": [1.2, 0.4], "isTrigger": true},
        {"type": "Animator", "controller": "Animations/FloorButton.json"},
        {"type": "ButtonController", "audioClipSwitch": "Sounds/switch.wav"}]})";
    h.LoadText(Scene({Services(), Floor("Floor", -10, 20), Player(0, 0), button}));
    Character hero(h);
    auto* b = h.Get<ButtonController>("Button");
    hero.Hold(1);
    ASSERT_TRUE(RunUntil(h, 3, [&] { return b->active; }));
    EXPECT_EQ(b->PressingCount(), 1);
    ASSERT_TRUE(RunUntil(h, 3, [&] { return !b->active; }));
    // Being past 3.5 at the release shows that he left over the far edge and did not slip back off
    // the near one.
    EXPECT_GT(hero.position().x, 3.5f);
    EXPECT_EQ(b->PressingCount(), 0);
}

// The scale is JSON text pasted into the body, so it may be one number for all axes or a list.
struct GrowthCase {
    const char* name;
    const char* scale;   // the box's scale when it arrives
    engine::Vec3 first;  // after the step made on arrival
};

class FloorButtonGrowth : public ::testing::TestWithParam<GrowthCase> {};

// The step adds 0.05 to each axis while x is below 5, so 1 becomes 1.05. From 5 upwards all three
// axes are set to 0.5 instead, whatever y and z were.
TEST_P(FloorButtonGrowth, TheFirstStepRunsOnArrival) {
    Harness h;
    Plate p = Make(h, R"("boxScale": true)", {Body("Crate", "Box", 20, GetParam().scale)});
    p.Move("Crate", 0);
    // A single frame is enough, and is also the limit: a longer wait could let a second step in.
    h.Frames(1);
    const engine::Vec3 s = h.Find("Crate")->transform().localScale();
    EXPECT_FLOAT_EQ(s.x, GetParam().first.x);
    EXPECT_FLOAT_EQ(s.y, GetParam().first.y);
    EXPECT_FLOAT_EQ(s.z, GetParam().first.z);
}

INSTANTIATE_TEST_SUITE_P(Scales, FloorButtonGrowth,
                         ::testing::Values(GrowthCase{"Uniform", "1", {1.05f, 1.05f, 1.05f}},
                                           // Each axis grows by the same step; only x decides the set-back.
                                           GrowthCase{"NonUniform", "[1, 6, 0.2]", {1.05f, 6.05f, 0.25f}},
                                           GrowthCase{"AtTheLargestX", "[5, 1]", {0.5f, 0.5f, 0.5f}},
                                           GrowthCase{
                                               "BeyondTheLargestX", "[7, 0.3, 2]", {0.5f, 0.5f, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FloorButton, AGrowingBoxCyclesBetweenItsSmallestAndLargestSize) {
    Harness h;
    Plate p = Make(h, R"("boxScale": true)", {Body("Crate", "Box", 20)});
    p.Move("Crate", 0);
    h.Frames(1);
    engine::Transform& t = h.Find("Crate")->transform();
    // The first step has just been made, so times measured from here count the intervals between
    // steps, not the steps.
    const double arrival = h.rt().time().time;
    ASSERT_FLOAT_EQ(t.localScale().x, 1.05f);
    // 80 steps take it from 1 to just above 5; the 81st, 8 s after the first, sets it back.
    ASSERT_TRUE(RunUntil(h, 10, [&] { return t.localScale().x < 1; }));
    // Steps are 0.1 s apart, so the 81st comes 80 intervals later, at 8.0 s. The tolerance allows
    // for one frame of 0.02 s.
    EXPECT_NEAR(h.rt().time().time - arrival, 8.0, 0.03);
    EXPECT_FLOAT_EQ(t.localScale().x, 0.5f);
    EXPECT_TRUE(p.button()->IsGrowing());
    // One more interval proves that growth goes on after the set-back: 0.5 + 0.05 = 0.55.
    h.Seconds(0.1);
    EXPECT_NEAR(t.localScale().x, 0.55f, 1e-5);
}

TEST(FloorButton, OnlyTheFirstBoxGrowsAndAnyBoxLeavingStopsIt) {
    Harness h;
    Plate p = Make(h, R"("boxScale": true)", {Body("First", "Box", 20), Body("Second", "Box", -20)});
    p.Move("First", 0.5f);
    h.Seconds(0.5);
    p.Move("Second", -0.5f);
    h.Seconds(0.5);
    EXPECT_FLOAT_EQ(h.Find("Second")->transform().localScale().x, 1) << "a running growth is not restarted";
    const float grown = h.Find("First")->transform().localScale().x;
    // A second after arrival about ten steps of 0.05 have been made, roughly 1.5 in all; 1.4
    // leaves room for a step falling just outside.
    EXPECT_GT(grown, 1.4f);

    p.Move("Second", -20);
    h.Frames(1);
    EXPECT_FALSE(p.button()->IsGrowing());
    EXPECT_TRUE(p.button()->active) << "the first box still presses it";
    // Read after the growth has stopped, because one more step may fall in the frame in which the
    // second box leaves. That is why the last check allows it to exceed the earlier size.
    const float kept = h.Find("First")->transform().localScale().x;
    // A growth still running would make about ten more steps in this time.
    h.Seconds(1);
    EXPECT_FLOAT_EQ(h.Find("First")->transform().localScale().x, kept) << "the grown box keeps its size";
    EXPECT_GE(kept, grown);
}

TEST(FloorButton, ABoxOnAPlainButtonDoesNotGrow) {
    Harness h;
    Plate p = Make(h, "", {Body("Crate", "Box", 20)});
    p.Move("Crate", 0);
    // Long enough for several growth steps, had the option been on.
    h.Seconds(0.5);
    EXPECT_TRUE(p.button()->active);
    EXPECT_FLOAT_EQ(h.Find("Crate")->transform().localScale().x, 1);
}

TEST(FloorButton, TheStoreOptionOpensTheStorePageOnEveryPress) {
    Harness h;
    engine::AppServices& app = engine::App(h.rt());
    // The prefix must be in place before the first press, since the page address is this prefix
    // followed by the app id.
    app.SetStoreUrlPrefix("https://store.example/details?id=");
    Plate p =
        Make(h, R"("googlePlayButtonActive": true)", {Body("Hero", "Player", -20), Body("Crate", "Box", 20)});
    p.Move("Hero", -0.5f);
    h.Frames(1);
    // The character stays on the button, so this is a second arrival on one that is already down.
    p.Move("Crate", 0.5f);
    h.Frames(1);
    ASSERT_EQ(app.openedUrls().size(), 2u) << "a second object arriving opens it again";
    EXPECT_EQ(app.openedUrls()[0], "https://store.example/details?id=com.fakeout.game");
    EXPECT_FALSE(h.rt().QuitRequested());
}

TEST(FloorButton, WithoutAStorePrefixThePageIsRefusedWithOneError) {
    Harness h;
    Plate p = Make(h, R"("googlePlayButtonActive": true)", {Body("Hero", "Player", -20)});
    // Drops whatever start-up logged, so that the error count below belongs to the press alone.
    h.log().Clear();
    p.Move("Hero", 0);
    h.Frames(1);
    EXPECT_TRUE(p.button()->active) << "the press itself still works";
    EXPECT_TRUE(engine::App(h.rt()).openedUrls().empty());
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(h.log().Contains("com.fakeout.game", engine::LogLevel::Error));
}

TEST(FloorButton, TheExitOptionQuitsOnTheFirstPress) {
    Harness h;
    Plate p =
        Make(h, R"("gameExitButtonActive": true)", {Body("Other", "Enemy", -20), Body("Hero", "Player", 20)});
    // An ignored body goes first, to show that the quit request needs a counting press and not
    // just contact.
    p.Move("Other", 0);
    h.Frames(1);
    EXPECT_FALSE(h.rt().QuitRequested());
    p.Move("Hero", 0.5f);
    h.Frames(1);
    // The quit is only a request that can be read here; the frame still returns and the test
    // carries on.
    EXPECT_TRUE(h.rt().QuitRequested());
}

}  // namespace
