// Picking up and moving an object with a finger or the mouse.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Engine/Input/Input.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/Render/Renderers.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scripts/Interact/DraggableObject.h"

using fakeout::DraggableObject;
using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// A crate resting on a floor (top at y = 0) at depth 0.5; with a body it falls at twice the
// normal rate.
std::string CrateScene(bool body) {
    std::string crate = R"({"name": "Crate", "position": [0, 0.5, 0.5], "components": [
                            {"type": "BoxCollider2D", "size": [1, 1]}, {"type": "DraggableObject"})";
    if (body) crate += R"(, {"type": "Rigidbody2D", "gravityScale": 2, "freezeRotation": true})";
    crate += "]}";
    return Scene({R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -10],
                      "components": [{"type": "Camera", "orthographicSize": 5}]})",
                  Floor("Floor", -10, 10), crate});
}

enum class Pointer { Finger, Mouse };

struct Hand {
    Harness& h;
    Pointer pointer;
    void At(engine::Vec2 world, engine::TouchPhase phase) {
        const engine::Vec2 screen = engine::Camera::main(h.rt())->WorldToScreenPoint(world);
        if (pointer == Pointer::Finger)
            engine::Input(h.rt()).InjectTouch(0, screen, phase);
        else
            engine::Input(h.rt()).InjectMouse(screen, phase != engine::TouchPhase::Ended);
        h.Frames(1);
    }
};

struct DragCase {
    const char* name;
    Pointer pointer;
    bool body;
};

void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

class Dragging : public ::testing::TestWithParam<DragCase> {};

// Picked off-centre, the crate keeps that offset and its depth while it moves, floats while
// held, and once let go falls at the normal rate.
TEST_P(Dragging, KeepsThePickOffsetAndFallsWhenLetGo) {
    const DragCase& c = GetParam();
    Harness h;
    h.LoadText(CrateScene(c.body));
    h.Seconds(0.5);
    engine::GameObject* crate = h.Find("Crate");
    auto* drag = crate->GetComponent<DraggableObject>();
    const engine::Vec3 rest = crate->transform().position();
    Hand hand{h, c.pointer};
    hand.At({rest.x + 0.3f, rest.y + 0.2f}, engine::TouchPhase::Began);
    ASSERT_TRUE(drag->Dragging());
    for (int i = 1; i <= 20; ++i)
        hand.At({rest.x + 0.3f + 0.15f * i, rest.y + 0.2f + 0.1f * i}, engine::TouchPhase::Moved);
    engine::Vec3 held = crate->transform().position();
    EXPECT_NEAR(held.x, rest.x + 3, 1e-3f);
    EXPECT_NEAR(held.y, rest.y + 2, 1e-3f);
    EXPECT_FLOAT_EQ(held.z, 0.5f);
    if (c.body) {
        EXPECT_FLOAT_EQ(crate->GetComponent<engine::Rigidbody2D>()->gravityScale, 0);
    }
    // Held still, it floats.
    for (int i = 0; i < 30; ++i) hand.At({rest.x + 3.3f, rest.y + 2.2f}, engine::TouchPhase::Moved);
    EXPECT_NEAR(crate->transform().position().y, rest.y + 2, 1e-3f);
    // Let go away from the crate.
    hand.At({-4, 4}, engine::TouchPhase::Ended);
    h.Frames(1);
    EXPECT_FALSE(drag->Dragging());
    if (!c.body) {
        h.Seconds(1);
        EXPECT_NEAR(crate->transform().position().y, rest.y + 2, 1e-3f) << "nothing to fall with";
        return;
    }
    auto* rb = crate->GetComponent<engine::Rigidbody2D>();
    EXPECT_FLOAT_EQ(rb->gravityScale, 1) << "whatever the scene had set";
    // Free fall at the normal rate from the frame after the drop (twice the drop at the scene's 2).
    const double dropped = h.rt().time().time - h.frameTime();
    h.Seconds(0.4);
    const float t = static_cast<float>(h.rt().time().time - dropped);
    EXPECT_NEAR(rest.y + 2 - crate->transform().position().y, 0.5f * 9.81f * t * t, 0.06f);
    h.Seconds(1);
    EXPECT_NEAR(crate->transform().position().y, rest.y, 0.05f) << "back on the floor";
}

INSTANTIATE_TEST_SUITE_P(Pointers, Dragging,
                         ::testing::Values(DragCase{"FingerWithBody", Pointer::Finger, true},
                                           DragCase{"MouseWithBody", Pointer::Mouse, true},
                                           DragCase{"FingerWithoutBody", Pointer::Finger, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A press beside the crate picks nothing: moving the pointer leaves it alone, and its gravity
// is untouched.
TEST(DraggableObject, APressBesideItPicksNothing) {
    Harness h;
    h.LoadText(CrateScene(true));
    h.Seconds(0.5);
    engine::GameObject* crate = h.Find("Crate");
    const engine::Vec3 rest = crate->transform().position();
    Hand hand{h, Pointer::Finger};
    hand.At({rest.x + 0.7f, rest.y}, engine::TouchPhase::Began);
    for (int i = 1; i <= 10; ++i)
        hand.At({rest.x + 0.7f + 0.2f * i, rest.y + 0.2f * i}, engine::TouchPhase::Moved);
    hand.At({rest.x + 3, rest.y + 2}, engine::TouchPhase::Ended);
    h.Frames(2);
    EXPECT_FALSE(crate->GetComponent<DraggableObject>()->Dragging());
    EXPECT_NEAR(crate->transform().position().x, rest.x, 1e-3f);
    EXPECT_FLOAT_EQ(crate->GetComponent<engine::Rigidbody2D>()->gravityScale, 2);
}

}  // namespace
