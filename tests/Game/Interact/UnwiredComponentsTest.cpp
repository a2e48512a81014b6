// Movers, turners, locks, dials and levers set up without a collaborator they need: the fault
// is met again every frame (or every tap), is written to the log once, and the component
// stays passive instead of failing.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "Engine/Input/Input.h"
#include "Game/Player/PlayerScenes.h"
#include "Interact/Lock.h"
#include "Interact/MovePlatform.h"
#include "Interact/MoveScript.h"
#include "Interact/RotationPlatform.h"
#include "Interact/Switch.h"

using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// A holder with a single waypoint, too few for a leg.
const char* kOneDot = R"({"name": "Dots", "id": "dots", "children": [{"name": "Dot0", "position": [4, 0]}]})";

// One row of the test table, filled by position in Cases(), so the order of the fields matters.
// The test loads the scene, runs the frame step thirty times, checks the log for the error and
// calls the passive check last.
struct UnwiredCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores; GoogleTest rejects other names.
    const char* name;
    std::string scene;
    // Runs while the fault is met; plain frames when empty.
    std::function<void(Harness&)> frame;
    // The error line, written once.
    const char* error;
    // The component did nothing it could not do.
    std::function<void(Harness&)> passive;
};

// GoogleTest finds this by argument lookup, so it has to stay in the same namespace as the struct.
// Without it a failure would print the raw bytes of the row instead of its name.
void PrintTo(const UnwiredCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<UnwiredCase> Cases() {
    // A nullptr in the frame position makes an empty std::function, which the test reads as "just
    // run frames". The expected texts carry the object names from the JSON, so renaming an object
    // means changing its error line too.
    return {
        {"PlatformWithOneWaypoint",
         Scene({R"({"name": "Platform", "components": [{"type": "MovePlatform", "speed": 5,
                    "moveTargetDots": "#dots"}]})",
                kOneDot}),
         nullptr,
         R"(MovePlatform on "Platform": moveTargetDots needs at least two waypoints; the platform stays put)",
         [](Harness& h) {
             // The scene gives no position, so the platform starts at 0 and exact equality is
             // right. Sixty frames at speed 5 would carry it about 5 units, and a jump to the lone
             // waypoint would put it at 4; either would show here.
             EXPECT_EQ(h.Find("Platform")->transform().position().x, 0);
             EXPECT_FALSE(h.Get<fakeout::MovePlatform>("Platform")->MoveActive());
         }},
        {"MoverWithOneWaypoint",
         Scene(
             {R"({"name": "Saw", "components": [{"type": "MoveScript", "speed": 5, "moveTargetDots": "#dots"}]})",
              kOneDot}),
         nullptr, R"(MoveScript on "Saw": moveTargetDots needs at least two waypoints; the object stays put)",
         [](Harness& h) {
             // Same reasoning as for the platform: an untouched start of exactly 0, with the only
             // waypoint away at x = 4.
             EXPECT_EQ(h.Find("Saw")->transform().position().x, 0);
             EXPECT_FALSE(h.Get<fakeout::MoveScript>("Saw")->MoveActive());
         }},
        {"TurnerOnJumpWithoutInputs",
         fakeout::test::SceneJson(R"([{"name": "Turner", "components": [{"type": "RotationPlatform",
                "jumpRotationActive": true, "angle": 90, "speed": 90}]}])"),
         nullptr,
         R"(RotationPlatform on "Turner": turns on jump but no object tagged "PlayerInputs" was found; it stays still)",
         [](Harness& h) {
             // No jump is injected; the angle must still be 0 after sixty frames, in which a turn
             // at speed 90 would be plain to see.
             EXPECT_EQ(h.Find("Turner")->transform().localEulerAngles().z, 0);
             EXPECT_FALSE(h.Get<fakeout::RotationPlatform>("Turner")->RotationActive());
             // This second complaint is a warning, so it does not add to the count of errors,
             // which must be 1.
             EXPECT_TRUE(h.log().Contains("no directionObject", engine::LogLevel::Warning));
         }},
        // An open lock sets its linked objects again every frame.
        {"LockLinkedToAnObjectWithoutAnimator",
         Scene(
             {R"({"name": "Lock", "components": [{"type": "Lock", "active": true, "deactiveObject": "#bare"}]})",
              R"({"name": "Bare", "id": "bare"})"}),
         nullptr,
         R"(Lock "Lock" in scene "TestScene": the linked object "Bare" has no Animator; it is not switched)",
         [](Harness& h) { EXPECT_TRUE(h.Find("Bare")->activeSelf()); }},
        {"DialWithoutCamera",
         Scene({R"({"name": "Dial", "components": [{"type": "BoxCollider2D", "size": [1, 1]},
                    {"type": "RotatableObject"}]})"}),
         [](Harness& h) {
             // Press and release go into separate frames so that each is seen as its own input
             // state. One call is one whole tap, and the thirty calls meet the missing camera
             // again and again.
             engine::Input(h.rt()).InjectMouse({0, 0}, true);
             h.Frames(1);
             engine::Input(h.rt()).InjectMouse({0, 0}, false);
             h.Frames(1);
         },
         R"(RotatableObject on "Dial": no main camera (tagged "MainCamera"); it cannot be tapped)",
         [](Harness& h) { EXPECT_EQ(h.Find("Dial")->transform().rotationZ(), 0); }},
        // The character stands at the lever; there is no interact button.
        {"LeverWithoutInteractButton",
         Scene({Services(), Floor("Floor", -10, 10), Player(0, 0),
                R"({"name": "Lever", "position": [0.5, 0.7], "components": [
                    {"type": "BoxCollider2D", "size": [1.4, 1.4], "isTrigger": true}, {"type": "Switch"}]})"}),
         [](Harness& h) {
             // A full press and release of the action per call, two frames long like the default
             // step, so the lever is asked thirty times.
             engine::Input(h.rt()).InjectAction("Interact", engine::InputPhase::Started, {1, 0});
             h.Frames(1);
             engine::Input(h.rt()).InjectAction("Interact", engine::InputPhase::Canceled, {0, 0});
             h.Frames(1);
         },
         R"(Switch "Lever" in scene "TestScene": no object tagged "PlayerInputs" or "InteractButton"; the lever cannot be used)",
         [](Harness& h) {
             // Shows that the lever was in reach; without this check, a lever that stayed off
             // would prove nothing, since a character standing too far away would give the same
             // result.
             auto* lever = h.Get<fakeout::Switch>("Lever");
             EXPECT_TRUE(lever->switchActive) << "the character stood at it";
             EXPECT_FALSE(lever->active);
         }},
    };
}

class Unwired : public ::testing::TestWithParam<UnwiredCase> {};

// Repeats the fault thirty times and then demands a single error in the log. A component that
// reported it per frame or per tap would fail on the count, and one that stayed silent would fail
// as well.
TEST_P(Unwired, IsLoggedOnceAndStaysPassive) {
    const UnwiredCase& c = GetParam();
    Harness h;
    h.LoadText(c.scene);
    for (int i = 0; i < 30; ++i) {
        // Calling an empty std::function throws std::bad_function_call, hence the test before the
        // call. Both branches advance two frames in the present table, 60 in all.
        if (c.frame)
            c.frame(h);
        else
            h.Frames(2);
    }
    // Counts errors from any source, so an unrelated error in a scene fails the case too. Together
    // with the next check it proves that the one error is the expected line.
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(h.log().Contains(c.error, engine::LogLevel::Error)) << c.error;
    c.passive(h);
}

// The lambda takes the row's name in place of an index, giving names such as
// Components/Unwired.IsLoggedOnceAndStaysPassive/DialWithoutCamera.
INSTANTIATE_TEST_SUITE_P(Components, Unwired, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
