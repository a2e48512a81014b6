// Rigid bodies on the fixed step: resting reads exactly zero, the rigid body's controls,
// transforms and bodies kept together, time scale, and shapes that change while touching.
#include <gtest/gtest.h>

#include "Engine/Physics/PhysicsModule.h"
#include "PhysicsTestComponents.h"
#include "Support/Harness.h"

using engine::Rigidbody2D;
using engine::Vec2;
using fakeout::test::Harness;
using fakeout::test::SceneJson;
using physicstest::PhysicsTestProbe;
using physicstest::PhysicsTestPusher;
using Lines = std::vector<std::string>;

namespace {

const char* kGround = R"(
  {"name": "Ground", "tag": "Ground", "layer": "Ground", "position": [0, -0.5],
   "components": [{"type": "BoxCollider2D", "size": [40, 1]}, {"type": "PhysicsTestProbe"}]})";

std::string Scene(std::initializer_list<std::string> objects) {
    std::string s = "[";
    for (const std::string& o : objects) s += (s.size() > 1 ? "," : "") + o;
    return SceneJson(s + "]");
}

std::string Body(const std::string& name, Vec2 at, const std::string& rigidbody, const std::string& shape,
                 const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(at.x) + ", " +
           std::to_string(at.y) + R"(], "components": [{"type": "Rigidbody2D")" + rigidbody + "}, " + shape +
           R"(, {"type": "PhysicsTestProbe"})" + extra + "]}";
}

Rigidbody2D& Rb(Harness& h, const std::string& name) {
    return *h.Find(name)->GetComponent<Rigidbody2D>();
}

TEST(PhysicsBodies, DroppedBoxComesToRestWithVelocityExactlyZero) {
    Harness h;
    h.LoadText(Scene({kGround, Body("Box", {0, 3}, "", R"({"type": "BoxCollider2D"})"),
                      Body("Ball", {2, 3}, "", R"({"type": "CircleCollider2D"})")}));
    h.Seconds(0.3);
    EXPECT_LT(Rb(h, "Box").velocity().y, -1.0f);
    h.Seconds(2);
    for (const char* name : {"Box", "Ball"}) {
        SCOPED_TRACE(name);
        Rigidbody2D& rb = Rb(h, name);
        EXPECT_EQ(rb.velocity().x, 0.0f);
        EXPECT_EQ(rb.velocity().y, 0.0f);
        EXPECT_EQ(rb.angularVelocity(), 0.0f);
        EXPECT_NEAR(h.Find(name)->transform().position().y, 0.5f, 0.03f);
    }
}

TEST(PhysicsBodies, BodyDrivenAlongTheFloorReadsVerticalSpeedExactlyZero) {
    // The ground sensor keeps the character grounded on a floor only while vy == 0.
    Harness h;
    h.LoadText(Scene({kGround, Body("Runner", {-5, 0.52}, R"(, "freezeRotation": true)",
                                    R"({"type": "BoxCollider2D", "size": [0.8, 1]})",
                                    R"(, {"type": "PhysicsTestPusher", "speed": 4})")}));
    h.Seconds(2);
    auto& seen = h.Find("Runner")->GetComponent<PhysicsTestPusher>()->seen;
    ASSERT_GT(seen.size(), 50u);
    for (size_t i = 5; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].y, 0.0f) << "step " << i;
        EXPECT_GT(seen[i].x, 3.8f) << "step " << i;  // friction takes a little within each step
    }
}

TEST(PhysicsBodies, SlidingAcrossTwoAdjacentFloorBoxesKeepsContact) {
    // Two floor boxes meeting at x = 0. What we see: the body touches the second box before it
    // leaves the first, so at every step it touches at least one, and its vertical speed stays
    // exactly 0 across the seam (no bump).
    Harness h;
    h.LoadText(Scene({R"({"name": "FloorA", "tag": "Ground", "position": [-5, -0.5],
                           "components": [{"type": "BoxCollider2D", "size": [10, 1]}]})",
                      R"({"name": "FloorB", "tag": "Ground", "position": [5, -0.5],
                           "components": [{"type": "BoxCollider2D", "size": [10, 1]}]})",
                      Body("Runner", {-4, 0.52}, R"(, "freezeRotation": true)",
                           R"({"type": "BoxCollider2D", "size": [0.8, 1]})",
                           R"(, {"type": "PhysicsTestPusher", "speed": 4})")}));
    auto* runner = h.Find("Runner")->GetComponent<engine::BoxCollider2D>();
    auto* a = h.Find("FloorA")->GetComponent<engine::BoxCollider2D>();
    auto* b = h.Find("FloorB")->GetComponent<engine::BoxCollider2D>();
    h.Seconds(0.2);
    int steps = 0;
    while (h.Find("Runner")->transform().position().x < 4) {
        h.Frames(1);
        ASSERT_TRUE(runner->IsTouching(*a) || runner->IsTouching(*b))
            << "at x " << h.Find("Runner")->transform().position().x;
        ASSERT_LT(++steps, 1000);
    }
    auto& probe = *h.Find("Runner")->GetComponent<PhysicsTestProbe>();
    EXPECT_EQ(probe.lines, (Lines{"CollisionEnter:FloorA:Ground", "CollisionEnter:FloorB:Ground",
                                  "CollisionExit:FloorA:Ground"}));
    auto& seen = h.Find("Runner")->GetComponent<PhysicsTestPusher>()->seen;
    for (size_t i = 5; i < seen.size(); ++i) EXPECT_EQ(seen[i].y, 0.0f) << "step " << i;
}

TEST(PhysicsBodies, TimeScaleZeroStopsBodiesAndOneResumesThem) {
    Harness h;
    h.LoadText(Scene({Body("Faller", {0, 10}, "", R"({"type": "BoxCollider2D"})")}));
    h.Seconds(0.5);
    h.rt().SetTimeScale(0);
    Vec2 at = h.Find("Faller")->transform().position().xy();
    Vec2 v = Rb(h, "Faller").velocity();
    h.Seconds(1);
    EXPECT_EQ(h.Find("Faller")->transform().position().xy(), at);
    EXPECT_EQ(Rb(h, "Faller").velocity(), v);
    h.rt().SetTimeScale(1);
    h.Seconds(0.2);
    EXPECT_LT(h.Find("Faller")->transform().position().y, at.y - 0.5f);
}

TEST(PhysicsBodies, RigidbodyControlsActAtOnceAndOnTheNextStep) {
    Harness h;
    h.LoadText(Scene(
        {kGround, Body("Box", {0, 5}, R"(, "mass": 2)", R"({"type": "BoxCollider2D"})"),
         Body("Riser", {5, 1}, R"(, "gravityScale": -1)", R"({"type": "CircleCollider2D"})"),
         Body("Spinner", {-5, 5}, R"(, "gravityScale": 0, "angularDrag": 0)", R"({"type": "BoxCollider2D"})"),
         Body("Frozen", {-8, 5}, R"(, "gravityScale": 0, "freezeRotation": true)",
              R"({"type": "BoxCollider2D"})"),
         Body("Lift", {10, 0}, R"(, "bodyType": "Kinematic")", R"({"type": "BoxCollider2D"})"),
         Body("Plate", {-12, 3}, R"(, "bodyType": "Static")", R"({"type": "BoxCollider2D"})")}));
    h.Frames(1);
    Rigidbody2D& box = Rb(h, "Box");
    // A velocity write reads back at once, in the same frame.
    box.SetVelocity({1, 2});
    EXPECT_EQ(box.velocity(), (Vec2{1, 2}));
    // An impulse changes the velocity by impulse / mass at once.
    box.AddForce({4, 0}, engine::ForceMode2D::Impulse);
    EXPECT_NEAR(box.velocity().x, 3.0f, 1e-5f);
    // Angular velocity is in degrees per second; frozen rotation ignores it.
    Rb(h, "Spinner").SetAngularVelocity(90);
    EXPECT_NEAR(Rb(h, "Spinner").angularVelocity(), 90, 1e-3);
    Rb(h, "Frozen").SetAngularVelocity(90);
    // A kinematic body moves through the next step to the asked position.
    Rb(h, "Lift").MovePosition({11, 0});
    h.rt().Frame(0.02);
    EXPECT_NEAR(h.Find("Lift")->transform().position().x, 11, 1e-4);
    EXPECT_EQ(Rb(h, "Lift").velocity(), (Vec2{0, 0}));
    h.Seconds(1);
    // One step of 0.02 s, then 1 s of frames: 51 steps with the time carried over.
    EXPECT_NEAR(h.Find("Spinner")->transform().rotationZ(), 90 * 51 * 0.02f, 0.01f);
    EXPECT_EQ(h.Find("Frozen")->transform().rotationZ(), 0);
    EXPECT_GT(h.Find("Riser")->transform().position().y, 4);  // negative gravity scale rises
    EXPECT_EQ(h.Find("Plate")->transform().position().y, 3);  // a static body stays
    // Switching the static body to dynamic at run time lets it fall; back to static stops it.
    Rb(h, "Plate").SetBodyType(engine::BodyType::Dynamic);
    h.Seconds(0.3);
    float y = h.Find("Plate")->transform().position().y;
    EXPECT_LT(y, 2.8f);
    Rb(h, "Plate").SetBodyType(engine::BodyType::Static);
    h.Seconds(0.3);
    EXPECT_NEAR(h.Find("Plate")->transform().position().y, y, 0.05f);
    EXPECT_EQ(Rb(h, "Plate").velocity(), (Vec2{0, 0}));
}

TEST(PhysicsBodies, MassSharesAnImpulse) {
    Harness h;
    h.LoadText(
        Scene({Body("Light", {0, 0}, R"(, "gravityScale": 0, "mass": 1)", R"({"type": "BoxCollider2D"})"),
               Body("Heavy", {5, 0}, R"(, "gravityScale": 0, "mass": 4)", R"({"type": "BoxCollider2D"})")}));
    h.Frames(1);
    Rb(h, "Light").AddForce({2, 0}, engine::ForceMode2D::Impulse);
    Rb(h, "Heavy").AddForce({2, 0}, engine::ForceMode2D::Impulse);
    EXPECT_NEAR(Rb(h, "Light").velocity().x, 2, 1e-5);
    EXPECT_NEAR(Rb(h, "Heavy").velocity().x, 0.5, 1e-5);
    // A steady force over one second: v = F t / m.
    Rb(h, "Heavy").SetVelocity({0, 0});
    for (int i = 0; i < 50; ++i) {
        Rb(h, "Heavy").AddForce({4, 0});
        h.rt().Frame(0.02);
    }
    EXPECT_NEAR(Rb(h, "Heavy").velocity().x, 1, 1e-3);
}

TEST(PhysicsBodies, TransformWritesReachTheBodyBeforeTheNextStep) {
    Harness h;
    h.LoadText(
        Scene({kGround, R"({"name": "Platform", "position": [0, 3], "components": [{"type": "BoxCollider2D",
                                    "size": [4, 0.5]}]})",
               Body("Box", {8, 0.52}, "", R"({"type": "BoxCollider2D"})")}));
    h.Seconds(1);
    engine::GameObject* box = h.Find("Box");
    engine::GameObject* platform = h.Find("Platform");
    // A teleport by transform: the body is there at the next step and falls on from there.
    box->transform().SetPosition(Vec2{0, 4});
    h.Seconds(1);
    EXPECT_NEAR(box->transform().position().x, 0, 1e-3);
    EXPECT_NEAR(box->transform().position().y, 3.25f + 0.5f, 0.03f);
    // Parented to the platform, which is moved by its transform: the body rides along.
    box->SetParent(platform);
    for (int i = 0; i < 60; ++i) {
        platform->transform().Translate({0.05f, 0, 0});
        h.Frames(1);
    }
    EXPECT_NEAR(box->transform().position().x, 3, 0.02);
    EXPECT_NEAR(box->transform().position().y, 3.75f, 0.03f);
    EXPECT_EQ(Rb(h, "Box").velocity(), (Vec2{0, 0}));
    // A rotation written to the transform turns the body.
    box->SetParent(nullptr);
    box->transform().SetPosition(Vec2{0, 8});
    box->transform().SetRotationZ(30);
    h.Frames(2);
    EXPECT_NEAR(Rb(h, "Box").rotation(), 30, 1e-3);
}

TEST(PhysicsBodies, CircleRadiusChangeKeepsTheContactUntilItNoLongerOverlaps) {
    Harness h;
    h.LoadText(Scene({kGround, Body("Box", {0, 0.52}, "", R"({"type": "BoxCollider2D"})"),
                      R"({"name": "Halo", "position": [1.5, 0.5], "components": [
                           {"type": "CircleCollider2D", "isTrigger": true, "radius": 1.2},
                           {"type": "PhysicsTestProbe"}]})",
                      Body("Ball", {6, 0.5}, "", R"({"type": "CircleCollider2D", "radius": 0.5})")}));
    h.Seconds(1.5);
    auto& halo = *h.Find("Halo")->GetComponent<PhysicsTestProbe>();
    auto& ground = *h.Find("Ground")->GetComponent<PhysicsTestProbe>();
    auto* haloShape = h.Find("Halo")->GetComponent<engine::CircleCollider2D>();
    auto* ballShape = h.Find("Ball")->GetComponent<engine::CircleCollider2D>();
    EXPECT_EQ(halo.lines, (Lines{"TriggerEnter:Box:Untagged"}));
    halo.Clear();
    ground.Clear();
    struct Step {
        float halo, ball;
        Lines haloSees;
    };
    // Each radius is held for a few frames; only the last halo radius stops touching the box.
    for (const Step& s : std::vector<Step>{{1.5f, 0.6f, {}},
                                           {1.1f, 0.8f, {}},
                                           {2.0f, 1.0f, {}},
                                           {0.8f, 1.0f, {"TriggerExit:Box:Untagged"}}}) {
        SCOPED_TRACE(s.halo);
        haloShape->SetRadius(s.halo);
        ballShape->SetRadius(s.ball);
        int stays = halo.stays["Box"];
        h.Frames(6);
        EXPECT_EQ(halo.lines, s.haloSees);
        if (s.haloSees.empty()) {
            EXPECT_GE(halo.stays["Box"], stays + 4);
        }
        EXPECT_TRUE(ground.lines.empty()) << ground.lines.front();
    }
    // The ball grew and shrank while resting on the ground: still there, touching, still.
    EXPECT_NEAR(h.Find("Ball")->transform().position().y, 1.0f, 0.05f);
    EXPECT_TRUE(ballShape->IsTouching(*h.Find("Ground")->GetComponent<engine::Collider2D>()));
}

TEST(PhysicsBodies, ChildCollidersJoinTheBodyAndFollowScaleAndMirroring) {
    Harness h;
    // A compound body: the child keeps its own object and tag; the root's x scale mirrors it.
    h.LoadText(Scene({kGround, R"({"name": "Hero", "tag": "Player", "position": [0, 2], "scale": [1, 1],
        "components": [{"type": "Rigidbody2D", "freezeRotation": true}, {"type": "BoxCollider2D", "size": [1, 1]}],
        "children": [{"name": "Nose", "tag": "Nose", "position": [1, 0],
                      "components": [{"type": "CircleCollider2D", "radius": 0.25}]}]})",
                      R"({"name": "Big", "position": [10, 5], "scale": [2, -3],
                          "components": [{"type": "BoxCollider2D"}]})"}));
    h.Seconds(1);
    auto& q = engine::Physics2D(h.rt());
    auto* hero = h.Find("Hero");
    auto hit = q.Raycast({3, 0.5f}, {-1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject()->name(), "Nose");
    EXPECT_EQ(hit.collider->attachedRigidbody(), hero->GetComponent<Rigidbody2D>());
    EXPECT_NEAR(hit.point.x, 1.25f, 1e-3);
    hero->transform().SetLocalScale({-1, 1, 1});
    hit = q.Raycast({-3, 0.5f}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject()->name(), "Nose");
    EXPECT_NEAR(hit.point.x, -1.25f, 1e-3);
    // Scale sizes shapes, its sign ignored: a unit box scaled (2, -3) spans 2 by 3.
    hit = q.Raycast({10, 10}, {0, -1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.y, 6.5f, 1e-3);
    hit = q.Raycast({15, 5}, {-1, 0}, 10);
    EXPECT_NEAR(hit.point.x, 11, 1e-3);
}

TEST(PhysicsBodies, CollidersFollowTheirNearestBodyAsBodiesComeAndGo) {
    Harness h;
    // The cart lists its collider before its rigid body: the collider waits for the body.
    h.LoadText(
        Scene({kGround, R"({"name": "Cart", "position": [0, 0.52], "components": [
                                    {"type": "BoxCollider2D"}, {"type": "Rigidbody2D"}]})",
               R"({"name": "Crate", "position": [3, 3], "components": [{"type": "BoxCollider2D"}]})"}));
    h.Seconds(0.5);
    auto* cart = h.Find("Cart");
    auto* crate = h.Find("Crate");
    auto* crateShape = crate->GetComponent<engine::BoxCollider2D>();
    auto* cartBody = cart->GetComponent<Rigidbody2D>();
    EXPECT_EQ(crateShape->attachedRigidbody(), nullptr);
    // A bodyless collider put under a body joins it and falls with it.
    crate->SetParent(cart);
    crate->transform().SetLocalPosition({0, 1, 0});
    h.Frames(2);
    EXPECT_EQ(crateShape->attachedRigidbody(), cartBody);
    cartBody->SetVelocity({0, 5});
    h.Seconds(0.3);
    EXPECT_GT(crate->transform().position().y, 2.0f);
    h.Seconds(2);
    EXPECT_NEAR(crate->transform().position().y, 1.5f, 0.05f);
    auto& q = engine::Physics2D(h.rt());
    ASSERT_EQ(q.OverlapPoint({0, 1.5f}), crateShape);
    // A disabled body takes its colliders out of the world until it is enabled again.
    cartBody->SetEnabled(false);
    EXPECT_EQ(q.OverlapPoint({0, 1.5f}), nullptr);
    cartBody->SetEnabled(true);
    EXPECT_EQ(q.OverlapPoint({0, 1.5f}), crateShape);
    // A destroyed body leaves its colliders static where they are.
    h.rt().Destroy(cartBody);
    h.Frames(1);
    EXPECT_EQ(crateShape->attachedRigidbody(), nullptr);
    EXPECT_EQ(q.OverlapPoint({0, 1.5f}), crateShape);
    h.Seconds(1);
    EXPECT_NEAR(crate->transform().position().y, 1.5f, 0.05f);
    // A rigid body added at run time takes the static colliders at and below its object.
    auto* added = cart->AddComponent<Rigidbody2D>();
    EXPECT_EQ(crateShape->attachedRigidbody(), added);
    EXPECT_EQ(cart->AddComponent<engine::CircleCollider2D>()->attachedRigidbody(), added);
    added->SetVelocity({2, 0});
    h.Seconds(0.5);
    EXPECT_GT(crate->transform().position().x, 0.3f);
}

}  // namespace
