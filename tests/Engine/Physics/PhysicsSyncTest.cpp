// Physics follows only the transforms written since its last step: every way of moving an object
// (through an ancestor, by reparenting, while switched off, twice in a frame) must still reach the
// world, and a body's own write-back must not come back to it as a move.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Engine/Physics/PhysicsInternal.h"
#include "Engine/Physics/PhysicsModule.h"
#include "PhysicsTestComponents.h"
#include "Support/Harness.h"

using engine::Collider2D;
using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vec2;
using engine::Vec3;
using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace {

Collider2D* At(Harness& h, Vec2 p) {
    return engine::Physics2D(h.rt()).OverlapPoint(p);
}

Collider2D* ShapeOf(GameObject* o) {
    return o->GetComponent<Collider2D>();
}

Vec2 Where(GameObject* o) {
    return o->transform().position().xy();
}

TEST(PhysicsSync, CollidersBelowAnObjectAScriptMovesFollowIt) {
    // Only the carrier is written (and read, by its script); the colliders' own objects are
    // left for physics to work out.
    Harness h;
    h.LoadText(SceneJson(R"([{"name": "Carrier", "rotation": 30,
        "components": [{"type": "PhysicsTestMover", "velocity": [3, 1]}],
        "children": [{"name": "Hat", "position": [0, 2], "scale": [1.5, 1.5],
                      "components": [{"type": "BoxCollider2D", "size": [0.4, 0.4]}],
                      "children": [{"name": "Feather", "position": [1, 0],
                                    "components": [{"type": "CircleCollider2D", "radius": 0.1}]}]}]}])"));
    GameObject* hat = h.Find("Hat");
    GameObject* feather = h.Find("Feather");
    const Vec2 hatStart = Where(hat), featherStart = Where(feather);
    for (int frame = 0; frame < 60; ++frame) {
        SCOPED_TRACE(frame);
        h.Frames(1);
        ASSERT_EQ(At(h, Where(hat)), ShapeOf(hat));
        ASSERT_EQ(At(h, Where(feather)), ShapeOf(feather));
    }
    EXPECT_EQ(At(h, hatStart), nullptr);
    EXPECT_EQ(At(h, featherStart), nullptr);
}

TEST(PhysicsSync, AColliderReparentedFromOneBodyToAnotherRidesTheSecond) {
    Harness h;
    h.LoadText(SceneJson(R"([
        {"name": "A", "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}],
         "children": [{"name": "Blade", "position": [0, 2], "components": [{"type": "BoxCollider2D", "size": [0.5, 0.5]}]}]},
        {"name": "B", "position": [10, 0], "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}]}])"));
    h.Frames(2);
    GameObject* blade = h.Find("Blade");
    Rigidbody2D* a = h.Find("A")->GetComponent<Rigidbody2D>();
    Rigidbody2D* b = h.Find("B")->GetComponent<Rigidbody2D>();
    ASSERT_EQ(ShapeOf(blade)->attachedRigidbody(), a);
    blade->SetParent(h.Find("B"), true);
    a->SetVelocity({-3, 0});
    b->SetVelocity({3, 0});
    h.Seconds(1);
    EXPECT_EQ(ShapeOf(blade)->attachedRigidbody(), b);
    EXPECT_NEAR(Where(blade).x, 3, 0.05f);
    EXPECT_NEAR(Where(blade).y, 2, 1e-4f);
    EXPECT_EQ(At(h, Where(blade)), ShapeOf(blade));
    EXPECT_EQ(At(h, {-3, 2}), nullptr);  // not left on the first body
}

TEST(PhysicsSync, ObjectsMovedWhileSwitchedOffAreWhereTheyWereMovedWhenBackOn) {
    struct Case {
        const char* what;
        const char* off;  // the object switched off
        std::function<void(Harness&)> move;
    };
    const std::vector<Case> cases = {
        {"the collider's object, moved itself", "Shape",
         [](Harness& h) {
             h.rt().ActiveScene()->roots[0]->GetChild(0)->transform().SetPosition(Vec2{6, 4});
         }},
        {"the collider's object, its parent moved", "Shape",
         [](Harness& h) {
             h.rt().ActiveScene()->roots[0]->transform().SetPosition(Vec2{6, 3});
         }},
        {"the parent, moved itself", "Holder",
         [](Harness& h) {
             h.rt().ActiveScene()->roots[0]->transform().SetPosition(Vec2{6, 3});
         }},
        {"a body, teleported", "Body",
         [](Harness& h) {
             h.rt().ActiveScene()->roots[1]->transform().SetPosition(Vec2{-6, 4});
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Harness h;
        h.LoadText(SceneJson(R"([
            {"name": "Holder", "children": [{"name": "Shape", "position": [0, 1],
                "components": [{"type": "BoxCollider2D", "size": [0.5, 0.5]}]}]},
            {"name": "Body", "position": [-3, 4], "components": [{"type": "Rigidbody2D", "gravityScale": 0},
                {"type": "CircleCollider2D", "radius": 0.3}]}])"));
        h.Frames(3);
        GameObject* off = h.Find(k.off);
        GameObject* shape = h.Find("Shape");
        GameObject* body = h.Find("Body");
        const Vec2 shapeWas = Where(shape), bodyWas = Where(body);
        off->SetActive(false);
        h.Frames(2);
        k.move(h);
        h.Frames(2);
        off->SetActive(true);
        h.Frames(2);
        EXPECT_EQ(At(h, Where(shape)), ShapeOf(shape));
        EXPECT_EQ(At(h, Where(body)), ShapeOf(body));
        EXPECT_NE(Where(shape) == shapeWas, Where(body) == bodyWas);  // exactly one of them moved
        const Vec2 stale = Where(shape) != shapeWas ? shapeWas : bodyWas;
        EXPECT_EQ(At(h, stale), nullptr);
    }
}

TEST(PhysicsSync, OnlyTheLastOfTwoWritesInAFrameReachesTheWorld) {
    // A box sleeps at the spot the first write passes through; the intermediate pose must not
    // reach the world (it would wake the box), only the final one.
    Harness h;
    h.LoadText(SceneJson(R"([
        {"name": "Ground", "position": [0, -0.5], "components": [{"type": "BoxCollider2D", "size": [40, 1]}]},
        {"name": "Box", "position": [5, 0.5], "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}]},
        {"name": "Arm", "position": [-5, 3], "children": [{"name": "Hand", "position": [0, 1],
            "components": [{"type": "BoxCollider2D", "size": [0.5, 0.5]}]}]}])"));
    h.Seconds(2);
    Rigidbody2D* box = h.Find("Box")->GetComponent<Rigidbody2D>();
    ASSERT_FALSE(box->IsAwake());
    GameObject* arm = h.Find("Arm");
    GameObject* hand = h.Find("Hand");
    for (int frame = 0; frame < 20; ++frame) {
        SCOPED_TRACE(frame);
        arm->transform().SetPosition(Vec2{5, -0.5f});          // the hand onto the box
        EXPECT_NEAR(hand->transform().position().x, 5, 1e-5);  // read between the writes
        arm->transform().SetPosition(Vec2{-5, 3.0f + 0.1f * static_cast<float>(frame)});
        hand->transform().SetLocalPosition({0, 1.5f, 0});  // and the child written after its parent
        h.Frames(1);
        ASSERT_EQ(At(h, Where(hand)), ShapeOf(hand));
        EXPECT_FALSE(box->IsAwake());
    }
}

b2Body* TheDynamicBody(b2World& world) {
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) return b;
    return nullptr;
}

TEST(PhysicsSync, ABodysOwnWriteBackIsNoMove) {
    // A free body under a turned, scaled parent: writing its pose back to the transform and
    // reading it again is not exact, so had physics taken its own write for the game's, the
    // body would be nudged every step. It must move exactly as a bare Box2D body does.
    Harness h;
    h.LoadText(SceneJson(R"([{"name": "Frame", "position": [1, 2], "rotation": 30, "scale": [1.5, 1.5],
        "children": [{"name": "Spinner", "position": [0.3, 0.7],
                      "components": [{"type": "Rigidbody2D", "gravityScale": 0, "angularDrag": 0.3, "linearDrag": 0.1},
                                     {"type": "BoxCollider2D", "size": [0.5, 0.25]}]}]}])"));
    Rigidbody2D* rb = h.Find("Spinner")->GetComponent<Rigidbody2D>();
    rb->SetVelocity({1.3f, -0.7f});
    rb->SetAngularVelocity(200);
    auto* physics = h.rt().GetModule<engine::PhysicsModule>();
    b2Body* game = TheDynamicBody(physics->world());
    ASSERT_NE(game, nullptr);
    b2World bare(physics->world().GetGravity());
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = game->GetPosition();
    def.angle = game->GetAngle();
    def.linearVelocity = game->GetLinearVelocity();
    def.angularVelocity = game->GetAngularVelocity();
    def.linearDamping = game->GetLinearDamping();
    def.angularDamping = game->GetAngularDamping();
    def.gravityScale = game->GetGravityScale();
    b2Body* copy = bare.CreateBody(&def);
    b2MassData mass;
    game->GetMassData(&mass);
    copy->SetMassData(&mass);
    const double stepsBefore = h.rt().time().fixedTime;
    int bareSteps = 0;
    for (int frame = 0; frame < 120; ++frame) {
        h.Frames(1);
        const int steps =
            static_cast<int>(std::lround((h.rt().time().fixedTime - stepsBefore) / engine::Time::kFixedStep));
        for (; bareSteps < steps; ++bareSteps)
            bare.Step(engine::Time::kFixedStep, engine::PhysicsModule::kVelocityIterations,
                      engine::PhysicsModule::kPositionIterations);
        SCOPED_TRACE(frame);
        ASSERT_EQ(game->GetPosition().x, copy->GetPosition().x);
        ASSERT_EQ(game->GetPosition().y, copy->GetPosition().y);
        ASSERT_EQ(game->GetAngle(), copy->GetAngle());
    }
    EXPECT_GT(bareSteps, 90);
    // The game's own writes still reach a body just written back: a teleport, and a collider
    // on a child object moved by its transform.
    GameObject* spinner = h.Find("Spinner");
    GameObject* tip = h.rt().CreateObject("Tip", spinner);
    tip->AddComponent<engine::CircleCollider2D>()->SetRadius(0.1f);
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(frame);
        h.Frames(1);
        tip->transform().SetLocalPosition({1.0f + 0.5f * static_cast<float>(frame), 0, 0});
        EXPECT_EQ(At(h, Where(tip)), ShapeOf(tip));
    }
    spinner->transform().SetPosition(Vec2{-8, -8});
    physics->SyncTransforms();
    EXPECT_NEAR(rb->position().x, -8, 1e-5);
    EXPECT_NEAR(rb->position().y, -8, 1e-5);
}

// The box Box2D's broadphase tree keeps around a fixture, which holds the fixture's own box with
// room to move; null when the tree has no entry for it.
const b2AABB* TreeBox(const b2World& world, const b2Fixture& fixture) {
    std::vector<const b2FixtureProxy*> entries;
    engine::FindProxies(world, fixture, entries);
    return entries.empty() ? nullptr
                           : &world.GetContactManager().m_broadPhase.GetFatAABB(entries.front()->proxyId);
}

TEST(PhysicsSync, ABodyMovedALittleEveryStepHasItsTreeBoxStretchedAlongItsWay) {
    // A platform carried along by its transform, as a tween carries one: Box2D is only ever told
    // where it is. Its box in the broadphase tree is stretched along its way, as Box2D stretches
    // that of a body it moves itself, so that the box is made again only every few steps (at
    // 0.04 a step, every two or three without the stretch). A far jump gets a box that fits
    // where it lands.
    Harness h;
    h.LoadText(SceneJson(R"([{"name": "Platform",
        "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"},
                       {"type": "BoxCollider2D", "size": [3, 0.5]},
                       {"type": "PhysicsTestMover", "velocity": [2, 0]}]}])"));
    h.Frames(2);
    const b2World& world = h.rt().GetModule<engine::PhysicsModule>()->world();
    const b2Fixture* fixture = nullptr;
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_kinematicBody) fixture = b->GetFixtureList();
    ASSERT_NE(fixture, nullptr);
    ASSERT_NE(TreeBox(world, *fixture), nullptr);
    b2AABB last = *TreeBox(world, *fixture);
    int remade = 0;
    for (int frame = 0; frame < 120; ++frame) {
        SCOPED_TRACE(frame);
        h.Frames(1);
        const b2AABB* box = TreeBox(world, *fixture);
        ASSERT_NE(box, nullptr);
        const b2AABB& shape = fixture->GetAABB(0);
        ASSERT_TRUE(box->Contains(shape));
        if (box->lowerBound == last.lowerBound && box->upperBound == last.upperBound) continue;
        ++remade;
        last = *box;
        EXPECT_GT(box->upperBound.x - shape.upperBound.x, shape.lowerBound.x - box->lowerBound.x + 0.1f)
            << "a box made again reaches further ahead than behind";
    }
    EXPECT_LT(remade, 20) << "in 100 steps";
    h.Find("Platform")->transform().SetPosition(Vec2{50, 3});
    h.rt().GetModule<engine::PhysicsModule>()->SyncTransforms();
    const b2AABB* box = TreeBox(world, *fixture);
    ASSERT_NE(box, nullptr);
    const b2AABB& shape = fixture->GetAABB(0);
    EXPECT_NEAR(shape.lowerBound.x, 48.5f, 0.02f);  // with the polygon skin
    EXPECT_NEAR(box->upperBound.x - shape.upperBound.x, shape.lowerBound.x - box->lowerBound.x, 1e-4f)
        << "the box around a body that jumped is not stretched";
}

TEST(PhysicsSync, AColliderTurnedStepByStepKeepsItsShapeInLineWithItsTransform) {
    // A long box on a carrier and a circle beside it, turned a quarter at a time and then
    // mirrored: a turn half a circle away from the last build keeps the fixtures, any other
    // rebuilds them. Each step must compare against the turn last built, not an older one.
    Harness h;
    h.LoadText(SceneJson(R"([{"name": "Carrier",
        "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}],
        "children": [{"name": "Bar", "components": [{"type": "BoxCollider2D", "size": [3, 0.4]}]},
                     {"name": "Ball", "position": [5, 0],
                      "components": [{"type": "CircleCollider2D", "radius": 0.5}]}]}])"));
    h.Frames(2);
    GameObject* bar = h.Find("Bar");
    GameObject* ball = h.Find("Ball");
    struct Step {
        float degrees;
        float xScale;
        bool alongX;  // the bar's long side lies along x
    };
    const Step steps[] = {{90, 1, false}, {180, 1, true}, {270, 1, false}, {270, -1, false},
                          {0, -1, true},  {45, 1, false}, {0, 1, true},    {180, -1, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.degrees << " degrees, x scale " << s.xScale);
        bar->transform().SetLocalEulerAngles({0, 0, s.degrees});
        bar->transform().SetLocalScale({s.xScale, 1, 1});
        ball->transform().SetLocalEulerAngles({0, 0, s.degrees});
        ball->transform().SetLocalScale({s.xScale, 1, 1});
        h.Frames(1);
        const bool diagonal = s.degrees == 45;
        EXPECT_EQ(At(h, {1.3f, 0}) != nullptr, s.alongX) << "end of the long side on x";
        EXPECT_EQ(At(h, {0, 1.3f}) != nullptr, !s.alongX && !diagonal) << "end of the long side on y";
        EXPECT_EQ(At(h, {0.9f, 0.9f}) != nullptr, diagonal) << "end of the long side on the diagonal";
        EXPECT_EQ(At(h, {5.4f, 0}), ShapeOf(ball));
        EXPECT_EQ(At(h, {5, 0.4f}), ShapeOf(ball));
    }
}

TEST(PhysicsSync, ABodylessColliderFollowsAGrowthAtItsPlaceThroughEveryAttachment) {
    // A circle that grows where it stands moves no body: only its shape changes. It must be
    // rebuilt whether the write is to its object or an ancestor's, alone on its private body,
    // after riding a rigid body and coming off it, and after being switched off and on.
    Harness h;
    h.LoadText(SceneJson(R"([
        {"name": "Holder", "children": [{"name": "Shape", "components": [{"type": "CircleCollider2D", "radius": 0.5}]}]},
        {"name": "Body", "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}]}])"));
    h.Frames(2);
    GameObject* shape = h.Find("Shape");
    Collider2D* circle = ShapeOf(shape);
    struct Step {
        const char* what;
        const char* parent;  // the collider's object is moved under this one first (nullptr: stays)
        bool toggle;         // the collider is switched off for a frame first
        const char* scaled;  // then this object's scale is written
        float scale;
        bool onBody;  // attached to Body afterwards
    };
    const Step steps[] = {
        {"its own object scaled", nullptr, false, "Shape", 2, false},
        {"its parent scaled", nullptr, false, "Holder", 1.5f, false},
        {"moved under the rigid body", "Body", false, "Shape", 2, true},
        {"scaled on the rigid body", nullptr, false, "Shape", 2.5f, true},
        {"taken off the rigid body", "Holder", false, "Shape", 2.5f, false},
        {"scaled after coming off", nullptr, false, "Shape", 1, false},
        {"switched off and on", nullptr, true, "Shape", 1, false},
        {"scaled after switching back on", nullptr, false, "Holder", 3, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.parent) shape->SetParent(h.Find(s.parent), true);
        if (s.toggle) {
            circle->SetEnabled(false);
            h.Frames(1);
            circle->SetEnabled(true);
        }
        h.Find(s.scaled)->transform().SetLocalScale({s.scale, s.scale, 1});
        h.Frames(1);
        EXPECT_EQ(circle->attachedRigidbody() != nullptr, s.onBody);
        ASSERT_NEAR(Where(shape).x, 0, 1e-5f);
        const float radius = 0.5f * shape->transform().lossyScale().x;
        EXPECT_EQ(At(h, {0.95f * radius, 0}), circle);
        EXPECT_EQ(At(h, {1.05f * radius, 0}), nullptr);
        // Grown and shrunk back where it stands: each write reaches the shape.
        const engine::Vec3 was = shape->transform().localScale();
        shape->transform().SetLocalScale(was * 1.2f);
        h.Frames(1);
        EXPECT_EQ(At(h, {1.1f * radius, 0}), circle);
        shape->transform().SetLocalScale(was);
        h.Frames(1);
        EXPECT_EQ(At(h, {1.1f * radius, 0}), nullptr);
    }
}

TEST(PhysicsSync, AShapeFollowsEveryScaleAndTurnOfItsBodyBetweenMoves) {
    // Plain moves of a body leave its shapes on the body as they were, so their pose there is
    // checked in part only; every write of scale or turn, to the body's object or its parent,
    // must still reach the shape, however many moves came before. The shape sits on the body's
    // object, on a child of it, or alone on its own object.
    struct Kind {
        const char* what;
        const char* box;  // the moved object's components and children
    };
    const Kind kinds[] = {
        {"on a kinematic body",
         R"("components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"},
                           {"type": "BoxCollider2D", "size": [2, 0.5]}])"},
        {"below a kinematic body",
         R"("components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}],
            "children": [{"name": "Shape", "components": [{"type": "BoxCollider2D", "size": [2, 0.5]}]}])"},
        {"on its own", R"("components": [{"type": "BoxCollider2D", "size": [2, 0.5]}])"},
    };
    struct Step {
        const char* what;
        Vec2 position;      // of the box's object, then
        float degrees;      // its local turn
        float scale;        // its local x scale
        float parentScale;  // the parent's x scale
        float halfLength;   // half the shape's long side in the world
        bool alongX;        // the long side lies along x
    };
    const Step steps[] = {
        {"moved", {1, 0}, 0, 1, 1, 1, true},
        {"moved again", {2, 0}, 0, 1, 1, 1, true},
        {"scaled where it stands", {2, 0}, 0, 2, 1, 2, true},
        {"moved after the scale", {3, 1}, 0, 2, 1, 2, true},
        {"its parent scaled", {3, 1}, 0, 2, 0.5f, 1, true},
        {"moved after its parent's scale", {1, -1}, 0, 2, 0.5f, 1, true},
        {"turned", {1, -1}, 90, 2, 0.5f, 2, false},  // the parent's x scale now narrows it
        {"moved after the turn", {4, 2}, 90, 2, 0.5f, 2, false},
        {"turned back and shrunk while moving", {5, 2}, 0, 1.5f, 0.5f, 0.75f, true},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        Harness h;
        h.LoadText(
            SceneJson(std::string(R"([{"name": "Parent", "children": [{"name": "Box", )") + k.box + "}]}]"));
        h.Frames(2);
        GameObject* parent = h.Find("Parent");
        GameObject* box = h.Find("Box");
        const Collider2D* shape = box->GetComponentInChildren<Collider2D>();
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            box->transform().SetLocalPosition({s.position.x / s.parentScale, s.position.y, 0});
            box->transform().SetLocalEulerAngles({0, 0, s.degrees});
            box->transform().SetLocalScale({s.scale, 1, 1});
            parent->transform().SetLocalScale({s.parentScale, 1, 1});
            h.Frames(1);
            ASSERT_NEAR(Where(box).x, s.position.x, 1e-4f);
            const Vec2 along = s.alongX ? Vec2{1, 0} : Vec2{0, 1};
            EXPECT_EQ(At(h, s.position + along * (0.95f * s.halfLength)), shape) << "inside the end";
            EXPECT_EQ(At(h, s.position + along * (1.05f * s.halfLength + 0.02f)), nullptr) << "past the end";
        }
    }
}

TEST(PhysicsSync, AShapeTurnedAgainstItsTurningBodyKeepsItsWorldTurn) {
    // The body turns a quarter one way and the shape's object as much the other: the shape's
    // world matrix comes out as it was, to the bit, yet its pose on the body has turned.
    Harness h;
    h.LoadText(SceneJson(R"([{"name": "Body", "rotation": 90,
        "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}],
        "children": [{"name": "Shape", "rotation": -90,
                      "components": [{"type": "BoxCollider2D", "size": [2, 0.5]}]}]}])"));
    h.Frames(2);
    GameObject* body = h.Find("Body");
    GameObject* shape = h.Find("Shape");
    body->transform().SetLocalPosition({1, 0, 0});
    EXPECT_EQ(At(h, {1.95f, 0}), ShapeOf(shape));  // a query syncs the move
    body->transform().SetLocalPosition({0, 0, 0});
    body->transform().SetLocalEulerAngles({0, 0, 180});
    shape->transform().SetLocalEulerAngles({0, 0, -180});
    h.Frames(1);
    EXPECT_EQ(At(h, {0.95f, 0}), ShapeOf(shape));
    EXPECT_EQ(At(h, {0, 0.95f}), nullptr);
}

}  // namespace
