// Ray casts, point tests and layer masks, and what bad physics data in a scene does.
#include <gtest/gtest.h>

#include "Engine/Physics/PhysicsModule.h"
#include "PhysicsTestComponents.h"
#include "Support/Harness.h"

using engine::Vec2;
using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace {

// Ground below y = 0; a trigger at x 2.5..3.5 on "Interactable"; a wall at x 4.5..5.5; an
// object on "Ignore Raycast" at x -3.5..-2.5; a circle at (0, 5).
const char* kQueryScene = R"([
  {"name": "Ground", "layer": "Ground", "position": [0, -0.5], "components": [{"type": "BoxCollider2D", "size": [20, 1]}]},
  {"name": "Trigger", "layer": "Interactable", "position": [3, 1],
   "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [1, 2]}]},
  {"name": "Wall", "position": [5, 2], "components": [{"type": "BoxCollider2D", "size": [1, 4]}]},
  {"name": "Hidden", "layer": "Ignore Raycast", "position": [-3, 1], "components": [{"type": "BoxCollider2D"}]},
  {"name": "Ring", "position": [0, 5], "components": [{"type": "CircleCollider2D", "radius": 0.5}]},
  {"name": "Slope", "position": [-8, 0], "components": [{"type": "EdgeCollider2D", "points": [[-1, 0], [1, 2]]}]}
])";

// Casts one ray per table row into the shared scene and checks the collider found, the distance,
// the surface normal and the hit point. Rows sharing an origin differ in distance or mask, so a
// failure points at the rule that broke.
TEST(PhysicsQueries, RaycastFindsTheFirstHitWithinMaskAndDistance) {
    Harness h;
    h.LoadText(SceneJson(kQueryScene));
    auto& q = engine::Physics2D(h.rt());
    // Each mask covers one layer. Objects in the scene that give no layer, such as Wall, Ring and
    // Slope, are found through the Default mask.
    const int ground = engine::LayerMask(h.rt(), "Ground");
    const int defaults = engine::LayerMask(h.rt(), "Default");
    struct Case {
        const char* what;
        Vec2 origin, direction;
        float distance;
        int mask;
        const char* hit;  // nullptr: nothing
        float at;         // distance
        Vec2 normal;
    };
    // Expected distances follow from the scene. The trigger's near face is at 2.5 and the wall's
    // at 4.5, both measured from x 0. The ring's top is at 5.5, so a ray from y 8 travels 2.5. The
    // slope runs from (-9, 0) to (-7, 2) and is at y 1 where x is -8, giving 4 from above and 1.5
    // from below, with opposite normals. The infinite ray goes from -6 to 4.5, which is 10.5.
    const std::vector<Case> cases = {
        {"down onto the ground", {0, 3}, {0, -1}, 5, ground, "Ground", 3, {0, 1}},
        {"not far enough", {0, 3}, {0, -1}, 2.5f, ground, nullptr, 0, {}},
        {"direction need not be unit length", {0, 3}, {0, -10}, 5, ground, "Ground", 3, {0, 1}},
        {"triggers are hit", {0, 1}, {1, 0}, 10, engine::kAllLayers, "Trigger", 2.5f, {-1, 0}},
        {"the mask looks through the trigger", {0, 1}, {1, 0}, 10, defaults, "Wall", 4.5f, {-1, 0}},
        {"masked out entirely", {0, 1}, {1, 0}, 10, ground, nullptr, 0, {}},
        {"start inside: distance 0, normal against the ray",
         {5, 1},
         {1, 0},
         10,
         engine::kAllLayers,
         "Wall",
         0,
         {-1, 0}},
        {"zero length at a point", {3, 0.5f}, {1, 0}, 0, engine::kAllLayers, "Trigger", 0, {-1, 0}},
        {"zero direction at a point", {3, 0.5f}, {0, 0}, 10, engine::kAllLayers, "Trigger", 0, {0, 0}},
        {"zero length in empty space", {0, 2}, {0, 0}, 0, engine::kAllLayers, nullptr, 0, {}},
        {"Ignore Raycast is skipped by default",
         {-1, 1},
         {-1, 0},
         5,
         engine::kDefaultRaycastLayers,
         nullptr,
         0,
         {}},
        {"unless asked for", {-1, 1}, {-1, 0}, 5, engine::kAllLayers, "Hidden", 1.5f, {1, 0}},
        {"circles", {0, 8}, {0, -1}, 10, defaults, "Ring", 2.5f, {0, 1}},
        {"edges from above", {-8, 5}, {0, -1}, 10, defaults, "Slope", 4, {-0.7071f, 0.7071f}},
        {"edges from below", {-8, -0.5f}, {0, 1}, 10, defaults, "Slope", 1.5f, {0.7071f, -0.7071f}},
        {"an infinite ray", {-6, 1}, {1, 0}, INFINITY, defaults, "Wall", 10.5f, {-1, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        engine::RaycastHit2D hit = q.Raycast(k.origin, k.direction, k.distance, k.mask);
        // The message after EXPECT_FALSE is evaluated only when the check fails, so the collider
        // is not touched on an expected miss.
        if (!k.hit) {
            EXPECT_FALSE(hit) << hit.collider->gameObject()->name();
            continue;
        }
        // A miss here ends the whole test, not just this row, because the next lines go through
        // hit.collider.
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.collider->gameObject()->name(), k.hit);
        EXPECT_NEAR(hit.distance, k.at, 1e-3);
        EXPECT_NEAR(hit.normal.x, k.normal.x, 1e-3);
        EXPECT_NEAR(hit.normal.y, k.normal.y, 1e-3);
        // The point is checked against the unit direction, since distance is in world units
        // whatever the length of the direction. For {0, -10} from (0, 3) the unit is (0, -1), and
        // 3 along it gives (0, 0). With a zero direction the distance is 0, so the point must
        // equal the origin.
        Vec2 unit = k.direction.Normalized();
        EXPECT_NEAR(hit.point.x, k.origin.x + unit.x * k.at, 1e-3);
        EXPECT_NEAR(hit.point.y, k.origin.y + unit.y * k.at, 1e-3);
    }
}

// Two overlapping colliders at the origin, a 4 by 4 box and a circle of radius 1, show which one a
// point test picks, how layer masks filter it, and how later changes to a collider affect the next
// query.
TEST(PhysicsQueries, PointTestsAndLayerNames) {
    Harness h;
    h.LoadText(SceneJson(R"([
      {"name": "Back", "components": [{"type": "BoxCollider2D", "size": [4, 4]}]},
      {"name": "Front", "layer": "UI", "components": [{"type": "CircleCollider2D", "radius": 1}]}
    ])"));
    auto& q = engine::Physics2D(h.rt());
    // Asserted first because the following checks dereference the result.
    ASSERT_NE(q.OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(q.OverlapPoint({0, 0})->gameObject()->name(), "Front");  // the later one is on top
    // This point is about 2.12 from the centre, beyond the circle's radius, but within the box's 2
    // units each way.
    EXPECT_EQ(q.OverlapPoint({1.5f, 1.5f})->gameObject()->name(), "Back");
    // Front is on the UI layer, so the Default mask leaves it out and the box underneath is
    // returned.
    EXPECT_EQ(q.OverlapPoint({0, 0}, engine::LayerMask(h.rt(), "Default"))->gameObject()->name(), "Back");
    EXPECT_EQ(q.OverlapPoint({3, 3}), nullptr);
    EXPECT_TRUE(h.Find("Front")->GetComponent<engine::Collider2D>()->OverlapPoint({0.5f, 0.5f}));
    // Both coordinates are below 1, so the point is inside the circle's bounding square, but it is
    // about 1.27 from the centre. The test must use the round shape and not its bounds.
    EXPECT_FALSE(h.Find("Front")->GetComponent<engine::Collider2D>()->OverlapPoint({0.9f, 0.9f}));

    // A layer's mask is the single bit at that layer's index.
    EXPECT_EQ(engine::LayerMask(h.rt(), "Ground"), 1 << h.rt().LayerFromName("Ground"));
    // An unknown name gives an empty mask, not an error value that could match a layer. The ray
    // below starts inside both colliders and still hits nothing with it.
    EXPECT_EQ(engine::LayerMask(h.rt(), "NoSuchLayer"), 0);
    EXPECT_FALSE(q.Raycast({0, 0}, {1, 0}, 5, engine::LayerMask(h.rt(), "NoSuchLayer")));

    // A collider moved by its transform is found at its new place by the very next query.
    h.Find("Front")->transform().SetPosition(Vec2{10, 0});
    // No frame or physics step runs between the move and this query, so the query has to pick up
    // the changed transform by itself.
    EXPECT_EQ(q.OverlapPoint({10, 0})->gameObject()->name(), "Front");
    // A disabled collider is not found; gravity can be read and changed.
    h.Find("Front")->GetComponent<engine::Collider2D>()->SetEnabled(false);
    // Back reaches only to x 2, so nothing else can answer at (10, 0).
    EXPECT_EQ(q.OverlapPoint({10, 0}), nullptr);
    // The extra parentheses keep the macro from splitting the braced value at its comma.
    EXPECT_EQ(q.gravity(), (Vec2{0, -9.81f}));
}

// Each row holds one component with one bad value. Loading must fail, and the log must name both
// the field and the object, so that a level author can find the mistake.
TEST(PhysicsQueries, BadShapeDataIsRefusedNamingTheField) {
    struct Case {
        const char* component;
        const char* field;
    };
    // A polygon is refused with two points and also with nine, and an edge is refused with one.
    // The remaining rows use a negative radius, a negative height, a zero mass and an unknown body
    // type.
    const std::vector<Case> cases = {
        {R"({"type": "PolygonCollider2D", "points": [[0, 0], [1, 0]]})", "points"},
        {R"({"type": "PolygonCollider2D", "points": [[0,0],[1,0],[2,1],[2,2],[1,3],[0,3],[-1,2],[-1,1],[-0.5,0.5]]})",
         "points"},
        {R"({"type": "EdgeCollider2D", "points": [[0, 0]]})", "points"},
        {R"({"type": "CircleCollider2D", "radius": -1})", "radius"},
        {R"({"type": "BoxCollider2D", "size": [1, -2]})", "size"},
        {R"({"type": "Rigidbody2D", "mass": 0})", "mass"},
        {R"({"type": "Rigidbody2D", "bodyType": "Floating"})", "bodyType"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.component);
        // A new harness for each row keeps the errors of earlier rows out of the log that is
        // searched below.
        Harness h;
        // The component text is spliced into an object called Thing, the name the last check looks
        // for.
        bool ok = h.rt().LoadSceneFromText(
            "Bad", SceneJson(std::string(R"([{"name": "Thing", "components": [)") + k.component + "]}]"));
        EXPECT_FALSE(ok);
        // The field name is matched with its quotes, for example field "radius".
        EXPECT_TRUE(h.log().Contains(std::string("field \"") + k.field + "\"", engine::LogLevel::Error));
        EXPECT_TRUE(h.log().Contains("object \"Thing\"", engine::LogLevel::Error));
    }
}

// Unlike the refused data above, these shapes have well-formed values and the scene loads. The
// three points of Flat lie on one line, and Squashed has a vertical scale of 0.
TEST(PhysicsQueries, ShapesThatMakeNoAreaStayOutAndSayWhy) {
    Harness h;
    h.LoadText(SceneJson(R"([
      {"name": "Flat", "components": [{"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [2, 0]]}]},
      {"name": "Squashed", "position": [5, 0], "scale": [1, 0], "components": [{"type": "BoxCollider2D"}]},
      {"name": "Falling", "position": [5, 3], "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D"}]}
    ])"));
    EXPECT_TRUE(h.log().Contains("PolygonCollider2D on \"Flat\": its points enclose no area",
                                 engine::LogLevel::Error));
    // The circle drops about 2.5 units, which takes roughly 0.7 seconds at 9.81, so two seconds
    // leave time to settle. Had it passed through the box it would be far below 0 by then. At rest
    // its centre is one radius, 0.5, above the box, and the tolerance leaves room for the sliver.
    h.Seconds(2);
    // A box scaled flat still stops things: it keeps a sliver of thickness.
    EXPECT_NEAR(h.Find("Falling")->transform().position().y, 0.5f, 0.05f);
}

}  // namespace
