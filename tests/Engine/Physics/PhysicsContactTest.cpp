// Contact callbacks: enter, stay and exit of triggers and collisions, who receives them and
// what they name as the other party, and the exits that disabling, deactivating and
// destroying report.
#include <gtest/gtest.h>

#include <algorithm>

#include "Engine/Physics/PhysicsModule.h"
#include "Engine/Tween/Tween.h"
#include "PhysicsTestComponents.h"
#include "Support/Harness.h"

using engine::Vec2;
using fakeout::test::Harness;
using fakeout::test::SceneJson;
using physicstest::PhysicsTestProbe;
using Lines = std::vector<std::string>;

namespace {

const char* kGround = R"(
  {"name": "Ground", "tag": "Ground", "layer": "Ground", "position": [0, -0.5],
   "components": [{"type": "BoxCollider2D", "size": [20, 1]}, {"type": "PhysicsTestProbe"}]})";

// The character: a root body tagged "Player" and a child trigger sensor at its feet.
const char* kCharacter = R"(
  {"name": "Player", "tag": "Player", "position": [0, 0.6],
   "components": [{"type": "Rigidbody2D", "freezeRotation": true},
                  {"type": "BoxCollider2D", "size": [0.8, 1]}, {"type": "PhysicsTestProbe"}],
   "children": [{"name": "Sensor", "tag": "IsGroundedController", "position": [0, -0.5],
                 "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [0.6, 0.2]},
                                {"type": "PhysicsTestProbe"}]}]})";

std::string Scene(std::initializer_list<const char*> objects) {
    std::string s = "[";
    for (const char* o : objects) s += (s.size() > 1 ? "," : "") + std::string(o);
    return SceneJson(s + "]");
}

PhysicsTestProbe& Probe(Harness& h, const std::string& name) {
    auto* o = h.Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o->GetComponent<PhysicsTestProbe>();
}

TEST(PhysicsContacts, CharacterOnGroundNamesSensorInTriggersAndRootInCollisions) {
    Harness h;
    h.LoadText(Scene({kGround, kCharacter}));
    h.Seconds(0.5);
    auto& ground = Probe(h, "Ground");
    auto& root = Probe(h, "Player");
    auto& sensor = Probe(h, "Sensor");
    // The ground meets the sensor (a trigger with the sensor's own object and tag; it reaches
    // the ground first, at the feet) and the body (a collision with the root's object).
    EXPECT_EQ(ground.lines,
              (Lines{"TriggerEnter:Sensor:IsGroundedController", "CollisionEnter:Player:Player"}));
    // The root hears the sensor's trigger, as the rigid body's object, and its own collision.
    EXPECT_EQ(root.lines, (Lines{"TriggerEnter:Ground:Ground", "CollisionEnter:Ground:Ground"}));
    EXPECT_EQ(sensor.lines, (Lines{"TriggerEnter:Ground:Ground"}));
    // Stays every step from the step after the enter.
    EXPECT_GT(ground.stays["Player"], 10);
    EXPECT_GT(ground.stays["Sensor"], ground.stays["Player"]);
    EXPECT_EQ(root.stays["Ground"], ground.stays["Player"] + ground.stays["Sensor"]);

    // The contact normal points from the other party towards the receiver's body.
    ASSERT_EQ(root.collisionEnters.size(), 1u);
    const engine::Collision2D& c = root.collisionEnters[0];
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].normal.x, 0, 1e-4);
    EXPECT_NEAR(c.contacts[0].normal.y, 1, 1e-4);
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.collider->gameObject()->name(), "Ground");
    EXPECT_EQ(c.otherCollider->gameObject()->name(), "Player");
    EXPECT_GT(c.relativeVelocity.y, 1.0f);  // the ground's velocity relative to the falling body: up
    ASSERT_EQ(ground.collisionEnters.size(), 1u);
    EXPECT_NEAR(ground.collisionEnters[0].contacts[0].normal.y, -1, 1e-4);
    EXPECT_EQ(ground.collisionEnters[0].rigidbody, h.Find("Player")->GetComponent<engine::Rigidbody2D>());

    // A teleport away ends both contacts at the next step; stays stop.
    ground.Clear();
    h.Find("Player")->transform().SetPosition(Vec2{0, 10});
    h.Frames(2);
    EXPECT_EQ(ground.lines,
              (Lines{"CollisionExit:Player:Player", "TriggerExit:Sensor:IsGroundedController"}));
    int stays = ground.stays["Player"];
    h.Frames(5);
    EXPECT_EQ(ground.stays["Player"], stays);
}

// Each way of taking a collider out reports one exit to the partner, at once (destroy: when the
// object is freed at the end of the frame), and stays stop.
TEST(PhysicsContacts, LeavingTheWorldReportsExit) {
    struct Case {
        const char* what;
        std::function<void(Harness&)> leave;
        Lines zoneSees;
        Lines boxSees;
        bool comesBack;
    };
    const std::vector<Case> cases = {
        {"disable the box collider",
         [](Harness& h) { h.Find("Box")->GetComponent<engine::BoxCollider2D>()->SetEnabled(false); },
         {"TriggerExit:Box:Untagged"},
         {"CollisionExit:Ground:Ground", "TriggerExit:Zone:Untagged"},
         true},
        {"deactivate the box",
         [](Harness& h) { h.Find("Box")->SetActive(false); },
         {"TriggerExit:Box:Untagged"},
         {},
         false},
        {"destroy the box",
         [](Harness& h) { h.rt().Destroy(h.Find("Box")); },
         {"TriggerExit:Box:Untagged"},
         {},
         false},
        {"disable the zone collider",
         [](Harness& h) { h.Find("Zone")->GetComponent<engine::BoxCollider2D>()->SetEnabled(false); },
         {"TriggerExit:Box:Untagged"},
         {"TriggerExit:Zone:Untagged"},
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Harness h;
        h.LoadText(Scene({kGround,
                          R"({"name": "Box", "position": [0, 0.52], "components": [{"type": "Rigidbody2D"},
                               {"type": "BoxCollider2D"}, {"type": "PhysicsTestProbe"}]})",
                          R"({"name": "Zone", "position": [0, 1], "components": [
                               {"type": "BoxCollider2D", "isTrigger": true, "size": [3, 3]},
                               {"type": "PhysicsTestProbe"}]})"}));
        h.Seconds(1);
        auto& zone = Probe(h, "Zone");
        PhysicsTestProbe* box = &Probe(h, "Box");
        EXPECT_EQ(zone.lines, (Lines{"TriggerEnter:Box:Untagged"}));
        zone.Clear();
        box->Clear();
        engine::Handle<PhysicsTestProbe> boxHandle(box);
        k.leave(h);
        h.Frames(1);
        EXPECT_EQ(zone.lines, k.zoneSees);
        if (boxHandle) {
            EXPECT_EQ(box->lines, k.boxSees);
        }
        zone.Clear();
        h.Frames(10);
        EXPECT_TRUE(zone.lines.empty());
        EXPECT_EQ(zone.stays["Box"], 0);
        if (k.comesBack) {
            for (auto* c : {h.Find("Box")->GetComponent<engine::BoxCollider2D>(),
                            h.Find("Zone")->GetComponent<engine::BoxCollider2D>()})
                c->SetEnabled(true);
            h.Frames(3);
            EXPECT_EQ(zone.lines, (Lines{"TriggerEnter:Box:Untagged"}));
        }
    }
}

TEST(PhysicsContacts, HandlerThatDeactivatesItsObjectDoesNotStopTheOtherReceivers) {
    Harness h;
    // Two receivers on the zone; the first switches the zone off in its enter.
    h.LoadText(Scene({R"({"name": "Zone", "position": [0, 0], "components": [
                           {"type": "BoxCollider2D", "isTrigger": true, "size": [4, 1]},
                           {"type": "PhysicsTestProbe", "deactivateOnEnter": true},
                           {"type": "PhysicsTestProbe"}]})",
                      R"({"name": "Ball", "position": [0, 2], "components": [{"type": "Rigidbody2D"},
                           {"type": "CircleCollider2D", "radius": 0.25}, {"type": "PhysicsTestProbe"}]})"}));
    engine::GameObject* zoneObject = h.Find("Zone");
    auto probes = zoneObject->GetComponents<PhysicsTestProbe>();
    h.Seconds(1);
    EXPECT_FALSE(zoneObject->activeSelf());
    EXPECT_EQ(probes[0]->lines, (Lines{"TriggerEnter:Ball:Untagged"}));
    EXPECT_EQ(probes[1]->lines, (Lines{"TriggerEnter:Ball:Untagged"}));
    // The ball hears the enter of that step, then the exit of the deactivation, in that order.
    EXPECT_EQ(Probe(h, "Ball").lines, (Lines{"TriggerEnter:Zone:Untagged", "TriggerExit:Zone:Untagged"}));
}

TEST(PhysicsContacts, HandlerMayDisableTheColliderAndOtherReceiversStillHearTheEnter) {
    Harness h;
    h.LoadText(Scene({kGround, R"({"name": "Crate", "position": [0, 2], "components": [
                           {"type": "Rigidbody2D"}, {"type": "BoxCollider2D"},
                           {"type": "PhysicsTestProbe", "disableColliderOnEnter": true},
                           {"type": "PhysicsTestProbe"}]})"}));
    auto probes = h.Find("Crate")->GetComponents<PhysicsTestProbe>();
    h.Seconds(1);
    EXPECT_EQ(probes[0]->lines, (Lines{"CollisionEnter:Ground:Ground", "CollisionExit:Ground:Ground"}));
    EXPECT_EQ(probes[1]->lines, (Lines{"CollisionEnter:Ground:Ground", "CollisionExit:Ground:Ground"}));
    EXPECT_EQ(Probe(h, "Ground").lines,
              (Lines{"CollisionEnter:Crate:Untagged", "CollisionExit:Crate:Untagged"}));
    // Without its collider the crate falls through.
    EXPECT_LT(h.Find("Crate")->transform().position().y, 0.0f);
    EXPECT_LT(h.Find("Crate")->GetComponent<engine::Rigidbody2D>()->velocity().y, -1.0f);
}

// A resting body has gone to sleep; colliders that move onto it by transform (a tween, a
// script), or that appear over it, must still be noticed.
TEST(PhysicsContacts, ResterIsMetByCollidersMovedOrEnabledOverIt) {
    struct Case {
        const char* what;
        const char* other;
        Lines boxSees;                                             // the first lines
        std::function<void(engine::GameObject&)> start = nullptr;  // default: enable its mover or collider
    };
    const std::vector<Case> cases = {
        {"static trigger moved by a tween",
         R"({"name": "Mover", "position": [-3, 0.5], "components": [{"type": "BoxCollider2D", "isTrigger": true}]})",
         {"TriggerEnter:Mover:Untagged", "TriggerExit:Mover:Untagged"},
         [](engine::GameObject& m) { engine::Tween::MoveX(m, 3, 1.5f); }},
        {"static trigger moved by its transform",
         R"({"name": "Mover", "position": [-3, 0.5], "components": [{"type": "BoxCollider2D", "isTrigger": true},
              {"type": "PhysicsTestMover", "enabled": false, "velocity": [4, 0]}]})",
         {"TriggerEnter:Mover:Untagged", "TriggerExit:Mover:Untagged"}},
        {"kinematic trigger moved by its transform",
         R"({"name": "Mover", "position": [-3, 0.5], "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"},
              {"type": "BoxCollider2D", "isTrigger": true},
              {"type": "PhysicsTestMover", "enabled": false, "velocity": [4, 0]}]})",
         {"TriggerEnter:Mover:Untagged", "TriggerExit:Mover:Untagged"}},
        {"trigger falling through it as the child of a moved object",
         R"({"name": "Carrier", "position": [0, 4],
             "components": [{"type": "PhysicsTestMover", "enabled": false, "velocity": [0, -3]}],
             "children": [{"name": "Mover", "components": [{"type": "CircleCollider2D", "isTrigger": true}]}]})",
         {"TriggerEnter:Mover:Untagged", "TriggerExit:Mover:Untagged"}},
        {"solid static collider pushed into it",
         R"({"name": "Mover", "position": [-3, 0.5], "components": [{"type": "BoxCollider2D"},
              {"type": "PhysicsTestMover", "enabled": false, "velocity": [2, 0]}]})",
         {"CollisionEnter:Mover:Untagged"}},
        {"trigger collider switched on over it",
         R"({"name": "Mover", "position": [0, 0.5], "components": [
              {"type": "BoxCollider2D", "isTrigger": true, "enabled": false, "size": [2, 2]}]})",
         {"TriggerEnter:Mover:Untagged"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Harness h;
        h.LoadText(Scene({kGround,
                          R"({"name": "Box", "position": [0, 0.52], "components": [{"type": "Rigidbody2D"},
                               {"type": "BoxCollider2D"}, {"type": "PhysicsTestProbe"}]})",
                          k.other}));
        h.Seconds(1.5);
        ASSERT_FALSE(h.Find("Box")->GetComponent<engine::Rigidbody2D>()->IsAwake());
        auto& box = Probe(h, "Box");
        box.Clear();
        engine::GameObject* mover = h.Find("Mover");
        if (auto* carrier = h.Find("Carrier")) mover = carrier;
        if (k.start)
            k.start(*mover);
        else if (auto* m = mover->GetComponent<physicstest::PhysicsTestMover>())
            m->SetEnabled(true);
        else
            mover->GetComponent<engine::Collider2D>()->SetEnabled(true);
        h.Seconds(3);
        ASSERT_GE(box.lines.size(), k.boxSees.size());
        EXPECT_EQ(Lines(box.lines.begin(), box.lines.begin() + static_cast<long>(k.boxSees.size())),
                  k.boxSees);
    }
}

TEST(PhysicsContacts, TriggersMeetTriggersAndKinematicBodies) {
    // Box2D itself makes no contact unless a dynamic body takes part.
    Harness h;
    h.LoadText(Scene(
        {R"({"name": "Area", "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [4, 4]},
                           {"type": "PhysicsTestProbe"}]})",
         R"({"name": "Floater", "position": [0.5, 0], "components": [
                           {"type": "Rigidbody2D", "gravityScale": 0},
                           {"type": "CircleCollider2D", "isTrigger": true}]})",
         R"({"name": "Lift", "position": [-1, 0], "components": [
                           {"type": "Rigidbody2D", "bodyType": "Kinematic"}, {"type": "BoxCollider2D"}]})",
         R"({"name": "Ghost", "position": [1.5, 1.5], "components": [
                           {"type": "Rigidbody2D", "bodyType": "Kinematic"},
                           {"type": "CircleCollider2D", "isTrigger": true}]})",
         R"({"name": "Wall", "position": [1.5, 1.5], "components": [{"type": "BoxCollider2D"},
                           {"type": "PhysicsTestProbe"}]})"}));
    h.Frames(3);
    EXPECT_EQ(Probe(h, "Area").lines, (Lines{"TriggerEnter:Floater:Untagged", "TriggerEnter:Lift:Untagged",
                                             "TriggerEnter:Ghost:Untagged"}));
    EXPECT_EQ(Probe(h, "Wall").lines, (Lines{"TriggerEnter:Ghost:Untagged"}));
}

// Kinematic bodies meet static and kinematic colliders through our own overlap search, not
// through Box2D's contacts: moving onto a collider and off again, and resting inside a trigger.
TEST(PhysicsKinematicContacts, SensorPassingOverStaticCollidersEntersAndExitsOnce) {
    struct Case {
        const char* what;
        const char* mover;
        Lines wallSees;
        Lines coinSees;
    };
    const std::vector<Case> cases = {
        {"kinematic trigger",
         R"({"name": "Mover", "position": [-4, 0], "components": [
              {"type": "Rigidbody2D", "bodyType": "Kinematic"}, {"type": "BoxCollider2D", "isTrigger": true},
              {"type": "PhysicsTestMover", "velocity": [3, 0]}]})",
         {"TriggerEnter:Mover:Untagged", "TriggerExit:Mover:Untagged"},
         {"TriggerEnter:Mover:Untagged", "TriggerExit:Mover:Untagged"}},
        // A solid platform with a trigger above it on a child: the solid box meets only the
        // coin (a trigger), the child's trigger meets both.
        {"solid kinematic body carrying a trigger",
         R"({"name": "Mover", "position": [-4, 0], "components": [
              {"type": "Rigidbody2D", "bodyType": "Kinematic"}, {"type": "BoxCollider2D", "size": [1, 0.3]},
              {"type": "PhysicsTestMover", "velocity": [3, 0]}],
             "children": [{"name": "Rider", "position": [0, 0.4], "components": [
              {"type": "BoxCollider2D", "isTrigger": true, "size": [1, 0.5]}]}]})",
         {"TriggerEnter:Rider:Untagged", "TriggerExit:Rider:Untagged"},
         {"TriggerEnter:Mover:Untagged", "TriggerEnter:Rider:Untagged", "TriggerExit:Mover:Untagged",
          "TriggerExit:Rider:Untagged"}},  // sorted
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Harness h;
        h.LoadText(Scene({R"({"name": "Wall", "position": [0, 0.4], "components": [
                               {"type": "BoxCollider2D", "size": [0.5, 0.3]}, {"type": "PhysicsTestProbe"}]})",
                          R"({"name": "Coin", "position": [2, 0.1], "components": [
                               {"type": "CircleCollider2D", "isTrigger": true, "radius": 0.3},
                               {"type": "PhysicsTestProbe"}]})",
                          k.mover}));
        h.Seconds(4);
        EXPECT_EQ(Probe(h, "Wall").lines, k.wallSees);
        // Both of the body's colliders may reach the coin in one step: their order is not the point.
        Lines coin = Probe(h, "Coin").lines;
        std::sort(coin.begin(), coin.end());
        EXPECT_EQ(coin, k.coinSees);
        EXPECT_GT(Probe(h, "Wall").stays["Rider"] + Probe(h, "Wall").stays["Mover"], 5);
    }
}

TEST(PhysicsKinematicContacts, BodyRestingInAStaticTriggerStaysEveryStepUntilTheTriggerMovesAway) {
    Harness h;
    h.LoadText(Scene({R"({"name": "Zone", "position": [0, 0], "components": [
                           {"type": "BoxCollider2D", "isTrigger": true, "size": [3, 3]},
                           {"type": "PhysicsTestProbe"}]})",
                      R"({"name": "Lift", "position": [0.5, 0], "components": [
                           {"type": "Rigidbody2D", "bodyType": "Kinematic"}, {"type": "BoxCollider2D"},
                           {"type": "PhysicsTestPusher"}]})"}));
    h.Frames(5);
    auto& zone = Probe(h, "Zone");
    auto* steps = h.Find("Lift")->GetComponent<physicstest::PhysicsTestPusher>();
    EXPECT_EQ(zone.lines, (Lines{"TriggerEnter:Lift:Untagged"}));
    // Neither moves: one stay per physics step all the same.
    const int staysBefore = zone.stays["Lift"];
    const size_t stepsBefore = steps->seen.size();
    h.Seconds(1);
    EXPECT_EQ(zone.stays["Lift"] - staysBefore, static_cast<int>(steps->seen.size() - stepsBefore));
    EXPECT_GT(steps->seen.size() - stepsBefore, 30u);
    // The trigger is carried off by its transform; the resting body hears it go.
    zone.Clear();
    h.Find("Zone")->transform().SetPosition(Vec2{10, 0});
    h.Frames(3);
    EXPECT_EQ(zone.lines, (Lines{"TriggerExit:Lift:Untagged"}));
    EXPECT_EQ(zone.stays["Lift"], 0);
}

// A kinematic body keeps the static colliders around it from one step to the next: whatever
// changes among them (moved in, made, switched off, turned static) must still be met.
TEST(PhysicsKinematicContacts, RestingBodyMeetsStaticCollidersThatArriveChangeOrGo) {
    Harness h;
    h.LoadText(Scene({R"({"name": "Lift", "position": [0, 0], "components": [
                           {"type": "Rigidbody2D", "bodyType": "Kinematic"}, {"type": "BoxCollider2D"}]})",
                      R"({"name": "Zone", "position": [10, 0], "components": [
                           {"type": "BoxCollider2D", "isTrigger": true, "size": [0.4, 0.4]},
                           {"type": "PhysicsTestProbe"}]})",
                      R"({"name": "Gate", "position": [0, 0.6], "components": [
                           {"type": "Rigidbody2D", "gravityScale": 0},
                           {"type": "BoxCollider2D", "isTrigger": true, "size": [0.4, 0.4]},
                           {"type": "PhysicsTestProbe"}]})",
                      R"({"name": "Slider", "position": [-5, -0.55], "components": [
                           {"type": "Rigidbody2D", "bodyType": "Kinematic"},
                           {"type": "BoxCollider2D", "isTrigger": true, "size": [0.4, 0.4]},
                           {"type": "PhysicsTestMover", "velocity": [2, 0]}, {"type": "PhysicsTestProbe"}]})"}));
    h.Frames(10);
    auto& zone = Probe(h, "Zone");
    auto& gate = Probe(h, "Gate");
    EXPECT_EQ(gate.lines, (Lines{"TriggerEnter:Lift:Untagged"})) << "a dynamic trigger: Box2D's own contact";
    // Moved next to the body by its transform.
    h.Find("Zone")->transform().SetPosition(Vec2{0.4f, 0});
    h.Frames(2);
    EXPECT_EQ(zone.lines, (Lines{"TriggerEnter:Lift:Untagged"}));
    // A copy made beside it: two neighbours at once.
    engine::GameObject* copy = h.rt().Instantiate(*h.Find("Zone"), {-0.4f, 0, 0}, 0);
    h.Frames(2);
    EXPECT_EQ(copy->GetComponent<PhysicsTestProbe>()->lines, (Lines{"TriggerEnter:Lift:Untagged"}));
    // Switched off: it leaves.
    h.Find("Zone")->GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
    h.Frames(2);
    EXPECT_EQ(zone.lines, (Lines{"TriggerEnter:Lift:Untagged", "TriggerExit:Lift:Untagged"}));
    // Made static: the contact goes on without a break.
    gate.Clear();
    h.Find("Gate")->GetComponent<engine::Rigidbody2D>()->bodyType = engine::BodyType::Static;
    h.Seconds(0.5);
    EXPECT_EQ(gate.lines, (Lines{}));
    EXPECT_GT(gate.stays["Lift"], 20);
    // Another kinematic body passes under its edge: it is read afresh every step.
    h.Seconds(3);
    EXPECT_EQ(Probe(h, "Slider").lines, (Lines{"TriggerEnter:Lift:Untagged", "TriggerExit:Lift:Untagged"}));
}

// The overlap search keeps the list of kinematic bodies: one made while the level runs, and one
// that turns kinematic inside a trigger (from then on met by that search, not by Box2D), are
// both on it; one turned dynamic again is met by Box2D again.
TEST(PhysicsKinematicContacts, BodiesMadeOrTurnedKinematicAtRunTimeMeetStaticTriggers) {
    Harness h;
    h.LoadText(Scene({R"({"name": "Zone", "position": [0, 0], "components": [
                           {"type": "BoxCollider2D", "isTrigger": true, "size": [3, 3]},
                           {"type": "PhysicsTestProbe"}]})",
                      R"({"name": "Drifter", "position": [0.5, 0], "components": [
                           {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [0.2, 0.2]}]})",
                      R"({"name": "Lift", "position": [20, 0], "components": [
                           {"type": "Rigidbody2D", "bodyType": "Kinematic"},
                           {"type": "BoxCollider2D", "size": [0.2, 0.2]}]})"}));
    h.Frames(5);
    auto& zone = Probe(h, "Zone");
    EXPECT_EQ(zone.lines, (Lines{"TriggerEnter:Drifter:Untagged"}));
    zone.Clear();
    // A copy of the far kinematic body made inside the zone enters it.
    h.rt().Instantiate(*h.Find("Lift"), {-0.5f, 0, 0}, 0)->SetName("Copy");
    h.Frames(3);
    EXPECT_EQ(zone.lines, (Lines{"TriggerEnter:Copy:Untagged"}));
    // The dynamic body turned kinematic stays in the zone without a break.
    auto* drifter = h.Find("Drifter")->GetComponent<engine::Rigidbody2D>();
    zone.Clear();
    drifter->SetBodyType(engine::BodyType::Kinematic);
    h.Seconds(0.5);
    EXPECT_EQ(zone.lines, (Lines{}));
    EXPECT_GT(zone.stays["Drifter"], 20);
    // Turned dynamic again, Box2D's contacts carry it on.
    drifter->SetBodyType(engine::BodyType::Dynamic);
    h.Seconds(0.1);
    zone.Clear();
    h.Seconds(0.5);
    EXPECT_EQ(zone.lines, (Lines{}));
    EXPECT_GT(zone.stays["Drifter"], 20);
}

// A collider whose own object has no one to hear a contact still reports it to its rigid
// body's object.
TEST(PhysicsContacts, ABodyHearsTheContactsOfAChildColliderWhoseObjectHearsNothing) {
    Harness h;
    h.LoadText(Scene({kGround, R"({"name": "Carrier", "position": [0, 2], "components": [
                           {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "PhysicsTestProbe"}],
                           "children": [{"name": "Paw", "position": [0, -1.9], "components": [
                               {"type": "BoxCollider2D", "isTrigger": true, "size": [0.5, 0.5]}]}]})"}));
    h.Frames(5);
    EXPECT_EQ(Probe(h, "Carrier").lines, (Lines{"TriggerEnter:Ground:Ground"}));
    EXPECT_GT(Probe(h, "Carrier").stays["Ground"], 0);
    EXPECT_EQ(Probe(h, "Ground").lines, (Lines{"TriggerEnter:Paw:Untagged"}));
}

// Contacts go only to components that override the callback, in the order of the components,
// including those that inherit the override.
TEST(PhysicsContacts, ComponentHearingOnlyTriggerExitsHearsThemInOrder) {
    Harness h;
    h.LoadText(Scene({R"({"name": "Zone", "position": [0, 0], "components": [
                           {"type": "BoxCollider2D", "isTrigger": true, "size": [2, 1]},
                           {"type": "PhysicsTestExitListener", "label": "first"},
                           {"type": "PhysicsTestProbe"},
                           {"type": "PhysicsTestDerivedExitListener", "label": "derived"},
                           {"type": "PhysicsTestExitListener", "label": "last"}]})",
                      R"({"name": "Ball", "position": [0, 2], "components": [{"type": "Rigidbody2D"},
                           {"type": "CircleCollider2D", "radius": 0.25}]})"}));
    std::vector<std::string> journal;
    for (auto* l : h.Find("Zone")->GetComponents<physicstest::PhysicsTestExitListener>())
        l->journal = &journal;
    h.Seconds(2);  // the ball falls through the zone
    EXPECT_EQ(Probe(h, "Zone").lines, (Lines{"TriggerEnter:Ball:Untagged", "TriggerExit:Ball:Untagged"}));
    EXPECT_EQ(journal, (Lines{"first:Ball", "derived:Ball", "last:Ball"}));
}

// Receivers reach an object from a scene file, from AddComponent and in an Instantiate copy;
// each way must count for the object's list of the callbacks it can hear.
TEST(PhysicsContacts, ReceiversAddedAtRunTimeOrCopiedHearContacts) {
    Harness h;
    h.LoadText(Scene({R"({"name": "Bare", "position": [0, 0], "components": [
                           {"type": "BoxCollider2D", "isTrigger": true, "size": [2, 1]}]})",
                      R"({"name": "Ball", "position": [0, 2], "components": [{"type": "Rigidbody2D"},
                           {"type": "CircleCollider2D", "radius": 0.25}]})",
                      R"({"name": "Heard", "position": [50, 0], "components": [
                           {"type": "BoxCollider2D", "isTrigger": true, "size": [2, 1]},
                           {"type": "PhysicsTestProbe"}]})",
                      R"({"name": "Ball2", "position": [5, 2], "components": [{"type": "Rigidbody2D"},
                           {"type": "CircleCollider2D", "radius": 0.25}]})"}));
    h.Frames(1);
    auto* added = h.Find("Bare")->AddComponent<PhysicsTestProbe>();
    engine::GameObject* copy = h.rt().Instantiate(*h.Find("Heard"), {5, 0, 0}, 0);
    h.Seconds(2);
    EXPECT_EQ(added->lines, (Lines{"TriggerEnter:Ball:Untagged", "TriggerExit:Ball:Untagged"}));
    EXPECT_EQ(copy->GetComponent<PhysicsTestProbe>()->lines,
              (Lines{"TriggerEnter:Ball2:Untagged", "TriggerExit:Ball2:Untagged"}));
}

// A collider that becomes a trigger while it touches: the collision ends and a trigger contact
// begins in the same step, the ending collision telling the velocities of that step; back to
// solid, the other way round.
TEST(PhysicsContacts, ColliderSwitchedToTriggerMidContactEndsTheCollisionAndEntersAsTrigger) {
    Harness h;
    h.LoadText(Scene({kGround, R"({"name": "Crate", "position": [0, 0.52], "components": [
                           {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D"},
                           {"type": "PhysicsTestProbe"}]})"}));
    h.Seconds(0.5);
    auto& ground = Probe(h, "Ground");
    EXPECT_EQ(ground.lines, (Lines{"CollisionEnter:Crate:Untagged"}));
    ground.Clear();
    auto* box = h.Find("Crate")->GetComponent<engine::BoxCollider2D>();
    h.Find("Crate")->GetComponent<engine::Rigidbody2D>()->SetVelocity({3, 0});
    box->SetTrigger(true);
    h.Frames(3);
    EXPECT_EQ(ground.lines, (Lines{"CollisionExit:Crate:Untagged", "TriggerEnter:Crate:Untagged"}));
    ASSERT_EQ(ground.collisionExits.size(), 1u);
    EXPECT_NEAR(ground.collisionExits[0].relativeVelocity.x, 3, 1e-4);
    EXPECT_EQ(Probe(h, "Crate").lines, (Lines{"CollisionEnter:Ground:Ground", "CollisionExit:Ground:Ground",
                                              "TriggerEnter:Ground:Ground"}));
    ground.Clear();
    box->SetTrigger(false);
    h.Frames(3);
    EXPECT_EQ(ground.lines, (Lines{"TriggerExit:Crate:Untagged", "CollisionEnter:Crate:Untagged"}));
}

}  // namespace
