/*
 * Plays small controllers, written as JSON text, through the real Animator and checks what they
 * leave on transforms, renderers, child objects and the log. A test registers its controller under
 * a path, loads a scene whose Animator names that path, then sets parameters and steps frames,
 * since a transition is taken by a frame and not by the setter. With a fixed frame time, expected
 * values are clip times worked out by hand: twice the time on a track that rises by 2 a second.
 * Layered tracks add to or multiply what the object already has, and absolute ones replace it. The
 * exactness tests carry a sampler of their own and compare bytes, so the order of their float
 * operations is part of the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Engine/Animation/AnimationModule.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/Renderers.h"
#include "Support/Harness.h"

using engine::AnimationModule;
using engine::Animator;
using engine::Color;
using engine::GameObject;
using engine::LogLevel;
using engine::Vec3;
using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace {

// A harness whose scene holds one animated object "Hero" on the given controller text.
struct AnimScene {
    // Owns the runtime and with it the hero and its animator. The two raw pointers below are valid
    // only while this harness lives and the test has not destroyed what they point to.
    Harness h;
    Animator* animator = nullptr;
    GameObject* hero = nullptr;

    // heroComponents: components before the animator, each followed by a comma.
    AnimScene(const std::string& controllerText, const std::string& heroExtra = "",
              const std::string& animatorExtra = "", const std::string& heroComponents = "") {
        // One frame is a twentieth of a second, so Seconds(0.25) is five frames. The expected
        // poses in the tests are worked out from this step unless a test sets another.
        h.SetFrameTime(0.05);
        // Registered before the scene loads, because loading binds the animator to this path:
        // tests read CurrentState as "Idle" before they have run a frame.
        h.rt().GetModule<AnimationModule>()->AddController("Test/Anim.json", controllerText);
        // The extras are spliced in as raw JSON, so their commas matter: heroExtra and
        // animatorExtra begin with one, as in ', "speed": 2', and heroComponents ends with one.
        // The hero stands at x = 5, which tests with absolute position keys and exact position
        // checks count on.
        h.LoadText(SceneJson(R"([{"name": "Hero", "position": [5, 0])" + heroExtra + R"(, "components": [)" +
                             heroComponents + R"({"type": "Animator", "controller": "Test/Anim.json")" +
                             animatorExtra + "}]}]"));
        hero = h.Find("Hero");
        animator = hero->GetComponent<Animator>();
    }
};

// Counts the warning entries that contain the text, one for an entry however often the text occurs
// in it. Callers pass a parameter or child name with its quotes, so that a longer word holding the
// same letters does not match.
int Warnings(Harness& h, const std::string& text) {
    int n = 0;
    for (const auto& e : h.log().Entries())
        if (e.level == LogLevel::Warning && e.text.find(text) != std::string::npos) ++n;
    return n;
}

// One parameter of each type and a lone state with no transitions, so that nothing but the calls
// of a test can change a value. "Fire" has no default.
const char* kParameters = R"({
  "parameters": [
    {"name": "Flag", "type": "bool", "default": true},
    {"name": "Fire", "type": "trigger"},
    {"name": "Speed", "type": "float", "default": 1.5},
    {"name": "Count", "type": "int", "default": 3}
  ],
  "states": [{"name": "Idle"}]
})";

// Runs no frame at all: a setter changes the table at once and a getter reads it back, while
// acting on the change is left to the next update.
TEST(Animator, ParameterTableKeepsDefaultsAndValuesByType) {
    AnimScene s(kParameters);
    Animator& a = *s.animator;
    EXPECT_TRUE(a.GetBool("Flag"));
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.5f);
    EXPECT_EQ(a.GetInteger("Count"), 3);
    // A trigger is read through GetBool and starts unset. After SetTrigger it reads true, and with
    // no transition to consume it, ResetTrigger has to clear it.
    EXPECT_FALSE(a.GetBool("Fire"));
    a.SetBool("Flag", false);
    a.SetFloat("Speed", -2);
    a.SetInteger("Count", 7);
    a.SetTrigger("Fire");
    EXPECT_FALSE(a.GetBool("Flag"));
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), -2);
    EXPECT_EQ(a.GetInteger("Count"), 7);
    EXPECT_TRUE(a.GetBool("Fire"));
    a.ResetTrigger("Fire");
    EXPECT_FALSE(a.GetBool("Fire"));
    EXPECT_TRUE(a.HasParameter("Count"));
    EXPECT_FALSE(a.HasParameter("Jump"));
    // HasParameter("Jump") asks about a name that does not exist and must stay silent, unlike the
    // setters and getters, which warn about one.
    EXPECT_EQ(s.h.log().Count(LogLevel::Warning), 0);
}

// Makes ten wrong calls on three names and expects three warnings. "Jump" is misused through both
// SetBool and SetTrigger and still gets one line, so the count goes by name and not by call or by
// setter.
TEST(Animator, UnknownOrMistypedParameterWarnsOncePerNameAndChangesNothing) {
    AnimScene s(kParameters);
    Animator& a = *s.animator;
    for (int i = 0; i < 3; ++i) {
        a.SetBool("Jump", true);
        a.SetTrigger("Jump");
        a.SetFloat("Flag", 4);  // a bool, not a float
    }
    a.SetBool("Other", true);
    EXPECT_EQ(Warnings(s.h, "\"Jump\""), 1);
    EXPECT_EQ(Warnings(s.h, "\"Flag\""), 1);
    EXPECT_EQ(Warnings(s.h, "\"Other\""), 1);
    // The total equals the sum of the three counts above, so no extra warning can slip in under
    // another wording.
    EXPECT_EQ(s.h.log().Count(LogLevel::Warning), 3);
    EXPECT_TRUE(s.h.log().Contains("Hero", LogLevel::Warning)) << "the warning names the object";
    EXPECT_TRUE(a.GetBool("Flag"));
    EXPECT_FALSE(a.HasParameter("Jump"));
}

// Every transition leaves Idle, and several can hold at once: I = 2 satisfies both "equals 2" and
// "notEquals 0", and I = 6 both "greater 5" and "notEquals 0". The expected states show that the
// one listed first wins, so "IntNotZero" has to stay last in the list.
TEST(Animator, ConditionsOfEveryParameterTypeLeadToTheirState) {
    const char* controller = R"({
      "parameters": [
        {"name": "B", "type": "bool"}, {"name": "F", "type": "float"}, {"name": "I", "type": "int"}
      ],
      "states": [{"name": "Idle"}, {"name": "BoolOn"}, {"name": "FloatHigh"}, {"name": "FloatLow"},
                 {"name": "IntTwo"}, {"name": "IntMany"}, {"name": "IntNegative"}, {"name": "IntNotZero"}],
      "transitions": [
        {"from": "Idle", "to": "BoolOn", "conditions": [{"parameter": "B", "equals": true}]},
        {"from": "Idle", "to": "FloatHigh", "conditions": [{"parameter": "F", "greater": 0.5}]},
        {"from": "Idle", "to": "FloatLow", "conditions": [{"parameter": "F", "less": -0.5}]},
        {"from": "Idle", "to": "IntTwo", "conditions": [{"parameter": "I", "equals": 2}]},
        {"from": "Idle", "to": "IntMany", "conditions": [{"parameter": "I", "greater": 5}]},
        {"from": "Idle", "to": "IntNegative", "conditions": [{"parameter": "I", "less": 0}]},
        {"from": "Idle", "to": "IntNotZero", "conditions": [{"parameter": "I", "notEquals": 0}]}
      ]
    })";
    // Each case sets at most one parameter and names the state one frame later. The value 0.5
    // against "greater 0.5" stays in Idle, which pins the comparison as strict; 0.5 is exact in a
    // float, so rounding plays no part.
    struct Case {
        const char* what;
        std::function<void(Animator&)> set;
        const char* state;
    } cases[] = {
        {"nothing set", [](Animator&) {}, "Idle"},
        {"bool true", [](Animator& a) { a.SetBool("B", true); }, "BoolOn"},
        {"float above", [](Animator& a) { a.SetFloat("F", 0.6f); }, "FloatHigh"},
        {"float at the bound", [](Animator& a) { a.SetFloat("F", 0.5f); }, "Idle"},
        {"float below", [](Animator& a) { a.SetFloat("F", -1); }, "FloatLow"},
        {"int equal", [](Animator& a) { a.SetInteger("I", 2); }, "IntTwo"},
        {"int greater", [](Animator& a) { a.SetInteger("I", 6); }, "IntMany"},
        {"int less", [](Animator& a) { a.SetInteger("I", -1); }, "IntNegative"},
        {"int not equal", [](Animator& a) { a.SetInteger("I", 4); }, "IntNotZero"},
    };
    for (const auto& c : cases) {
        // A fresh scene for each case, because no transition leads back to Idle and a parameter
        // set by one case would still hold in the next.
        AnimScene s(controller);
        EXPECT_EQ(s.animator->CurrentState(), "Idle") << c.what;
        c.set(*s.animator);
        // The setter alone does not move the state; the frame evaluates the conditions and takes
        // the transition.
        s.h.Frames(1);
        EXPECT_EQ(s.animator->CurrentState(), c.state) << c.what;
    }
}

// The transition needs a bool and a trigger together. The trigger is set first and has to wait,
// unspent, until the bool allows the transition that uses it up.
TEST(Animator, TriggerIsConsumedByTheTransitionThatUsesIt) {
    AnimScene s(R"({
      "parameters": [{"name": "Fire", "type": "trigger"}, {"name": "Armed", "type": "bool"}],
      "states": [{"name": "Idle"}, {"name": "Shoot", "clip": {"length": 0.2}}],
      "transitions": [
        {"from": "Idle", "to": "Shoot", "conditions": [{"parameter": "Armed", "equals": true}, {"parameter": "Fire"}]},
        {"from": "Shoot", "to": "Idle", "exitTime": 1}
      ]
    })");
    Animator& a = *s.animator;
    a.SetTrigger("Fire");
    // Three frames evaluate the transition with Fire set and Armed false. A trigger spent by
    // merely being looked at would be gone by now.
    s.h.Frames(3);
    EXPECT_EQ(a.CurrentState(), "Idle") << "the transition also needs Armed";
    EXPECT_TRUE(a.GetBool("Fire")) << "an unused trigger stays set";
    a.SetBool("Armed", true);
    s.h.Frames(1);
    EXPECT_EQ(a.CurrentState(), "Shoot");
    EXPECT_FALSE(a.GetBool("Fire"));
    // Four frames of 0.05 s play the 0.2 s clip to its end, where "exitTime": 1 lets the state
    // return to Idle without any condition.
    s.h.Seconds(0.2);
    EXPECT_EQ(a.CurrentState(), "Idle");
    // Armed is still true here, so the spent trigger is the one thing that keeps the animator in
    // Idle. Were Fire still set, it would go round through Shoot again.
    s.h.Seconds(1);
    EXPECT_EQ(a.CurrentState(), "Idle") << "consumed: it does not fire again";
}

// Two AnyState transitions differ in canTransitionToSelf. The one to Hurt lacks it, so a bool that
// stays true must not restart Hurt on every frame; the one to Flinch has it, so a second trigger
// restarts the clip.
TEST(Animator, AnyStateTransitionLeavesEveryStateButNotItself) {
    AnimScene s(R"({
      "parameters": [{"name": "Walk", "type": "bool"}, {"name": "Hurt", "type": "bool"},
                     {"name": "Hit", "type": "trigger"}],
      "states": [{"name": "Idle"}, {"name": "Walk", "clip": {"length": 1, "loop": true}},
                 {"name": "Hurt", "clip": {"length": 1}}, {"name": "Flinch", "clip": {"length": 1}}],
      "transitions": [
        {"from": "AnyState", "to": "Hurt", "conditions": [{"parameter": "Hurt", "equals": true}]},
        {"from": "AnyState", "to": "Flinch", "conditions": [{"parameter": "Hit"}], "canTransitionToSelf": true},
        {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "equals": true}]}
      ]
    })");
    Animator& a = *s.animator;
    a.SetBool("Walk", true);
    s.h.Frames(1);
    EXPECT_EQ(a.CurrentState(), "Walk");
    a.SetBool("Hurt", true);
    // Hurt is entered from Walk, a state with no transition of its own, so only the AnyState one
    // can have led there.
    s.h.Frames(1);
    EXPECT_EQ(a.CurrentState(), "Hurt");
    // Ten frames into a clip of one second give a normalized time of 0.5. If the state were
    // entered anew each frame, the time would still be near 0.
    s.h.Seconds(0.5);
    EXPECT_NEAR(a.normalizedTime(), 0.5f, 1e-3) << "a bool that still holds does not restart the state";

    // Cleared before the trigger is set: with Hurt still true, the AnyState transition would take
    // the animator out of Flinch and back to Hurt during the frames that follow.
    a.SetBool("Hurt", false);
    a.SetTrigger("Hit");
    s.h.Frames(1);
    EXPECT_EQ(a.CurrentState(), "Flinch");
    // Brings Flinch to the middle of its clip, so that the time below 0.1 after the second trigger
    // can only come from a restart.
    s.h.Seconds(0.5);
    a.SetTrigger("Hit");
    s.h.Frames(1);
    EXPECT_EQ(a.CurrentState(), "Flinch");
    EXPECT_LT(a.normalizedTime(), 0.1f) << "allowed to restart itself";
}

// A layered track, as it does not say "absolute": the object's height rises by 2 over one second,
// so at clip time t it stands 2t above its own position.
const char* kBob = R"({
  "states": [{"name": "Bob", "clip": {"length": 1, "loop": true, "tracks": [
    {"property": "position", "keys": [[0, [0, 0]], [1, [0, 2]]]}
  ]}}]
})";

// Two objects play the same clip and differ only in updateMode. At time scale 0 the unscaled one
// still reaches 2 * 0.25 = 0.5, while the other stays at 0.
TEST(Animator, UnscaledAnimatorRunsAtTimeScaleZeroAndANormalOneWaits) {
    Harness h;
    h.SetFrameTime(0.05);
    h.rt().GetModule<AnimationModule>()->AddController("Test/Bob.json", kBob);
    h.LoadText(SceneJson(R"([
      {"name": "Face", "components": [{"type": "Animator", "controller": "Test/Bob.json", "updateMode": "UnscaledTime"}]},
      {"name": "Body", "components": [{"type": "Animator", "controller": "Test/Bob.json"}]}
    ])"));
    h.rt().SetTimeScale(0);
    h.Seconds(0.25);
    EXPECT_NEAR(h.Find("Face")->transform().position().y, 0.5f, 1e-4);
    EXPECT_NEAR(h.Find("Body")->transform().position().y, 0, 1e-6);
    h.rt().SetTimeScale(1);
    // The normal animator now plays its first quarter of a second and also reaches 0.5. The time
    // that passed at scale 0 must not be made up for.
    h.Seconds(0.25);
    EXPECT_NEAR(h.Find("Body")->transform().position().y, 0.5f, 1e-4);
}

// Speed 2 takes the clip to 0.5 after a quarter of a second, so the height is 1. The later steps
// hold that pose by two separate means, first speed 0 and then the enabled flag.
TEST(Animator, SpeedScalesPlaybackAndZeroFreezesThePose) {
    AnimScene s(kBob, "", R"(, "speed": 2)");
    s.h.Seconds(0.25);
    EXPECT_NEAR(s.hero->transform().position().y, 1, 1e-4);
    s.animator->speed = 0;
    s.h.Seconds(1);
    EXPECT_NEAR(s.hero->transform().position().y, 1, 1e-4);
    // Disabled before the speed goes back to 1, so from here on the flag alone holds the clip at
    // 0.5.
    s.animator->SetEnabled(false);
    s.animator->speed = 1;
    s.h.Seconds(1);
    EXPECT_NEAR(s.hero->transform().position().y, 1, 1e-4) << "a disabled animator leaves the object alone";
    s.animator->SetEnabled(true);
    // The clip goes on from 0.5 to 0.75, which gives 2 * 0.75 = 1.5. Had the disabled second
    // counted, or had the state started over, the height would differ.
    s.h.Seconds(0.25);
    EXPECT_NEAR(s.hero->transform().position().y, 1.5f, 1e-4) << "and goes on where it stopped";
}

// Position and rotation are layered as offsets and scale as a factor. The animator may touch only
// its own share, so that a change made by other code survives while the clip runs and after its
// share is taken off.
TEST(Animator, LayeredOffsetsLetOthersMoveTheObjectAndAreHandedBackByTheNextState) {
    AnimScene s(R"({
      "parameters": [{"name": "Still", "type": "bool"}],
      "states": [
        {"name": "Wobble", "clip": {"length": 1, "loop": true, "tracks": [
          {"property": "position", "keys": [[0, [0, 0]], [1, [0, 2]]]},
          {"property": "rotation", "keys": [[0, 0], [1, 90]]},
          {"property": "scale", "keys": [[0, 1], [1, [2, 3]]]}
        ]}},
        {"name": "Still"}
      ],
      "transitions": [{"from": "Wobble", "to": "Still", "conditions": [{"parameter": "Still", "equals": true}]},
                      {"from": "Still", "to": "Wobble", "conditions": [{"parameter": "Still", "equals": false}]}]
    })",
                R"(, "scale": [2, 2], "rotation": 10)");
    engine::Transform& t = s.hero->transform();
    s.h.Seconds(0.5);
    // Half way through the clip the offset is 1, the angle 10 + 45 = 55, and the scale factors 1.5
    // and 2 on a base of 2 give 3 and 4. The single number in the first scale key counts for both
    // axes.
    EXPECT_NEAR(t.localPosition().y, 1, 1e-4);
    EXPECT_NEAR(t.localEulerAngles().z, 55, 1e-3);
    EXPECT_NEAR(t.localScale().x, 3, 1e-4);
    EXPECT_NEAR(t.localScale().y, 4, 1e-4);
    // Someone else moves and scales it meanwhile.
    t.SetLocalPosition({8, t.localPosition().y, 0});
    // Doubles x from 3 to 6 while the factor 1.5 is in force, so the base under it becomes 6 / 1.5
    // = 4. At clip time 0.75 the factor is 1.75 and x is 4 * 1.75 = 7.
    t.SetLocalScale({t.localScale().x * 2, t.localScale().y, 1});
    s.h.Seconds(0.25);
    EXPECT_NEAR(t.localPosition().x, 8, 1e-4);
    EXPECT_NEAR(t.localPosition().y, 1.5f, 1e-4);
    EXPECT_NEAR(t.localScale().x, 4 * 1.75f, 1e-3);
    // Still has no clip, so entering it takes the offsets and factors off again. The height and
    // the angle return to 0 and 10, y scale to 2, and x scale to the doubled 4, not to the scene's
    // 2.
    s.animator->SetBool("Still", true);
    s.h.Frames(1);
    EXPECT_NEAR(t.localPosition().y, 0, 1e-4);
    EXPECT_NEAR(t.localEulerAngles().z, 10, 1e-3);
    EXPECT_NEAR(t.localScale().x, 4, 1e-4);
    EXPECT_NEAR(t.localScale().y, 2, 1e-4);
    // A state that has handed everything back rests; entering states again wakes it each time.
    s.h.Frames(5);
    for (int round = 0; round < 2; ++round) {
        s.animator->SetBool("Still", false);
        // Ten frames, of which the first takes the transition and leaves the clip at 0, so Wobble
        // stands near 0.45: a height of about 0.9 and a y scale of about 3.8. The wide tolerances
        // below allow for that frame.
        s.h.Seconds(0.5);
        EXPECT_NEAR(t.localPosition().y, 1, 0.11) << round;
        EXPECT_NEAR(t.localScale().y, 2 * 2, 0.3) << round;
        s.animator->SetBool("Still", true);
        s.h.Frames(1);
        EXPECT_NEAR(t.localPosition().y, 0, 1e-4) << round;
        EXPECT_NEAR(t.localScale().y, 2, 1e-4) << round;
        EXPECT_NEAR(t.localEulerAngles().z, 10, 1e-3) << round;
    }
}

// The same layering for a picture: spriteOffset is added to the renderer's offset and spriteSize
// multiplies its size. Since only the renderer is written, the transform is compared exactly and
// not within a tolerance.
TEST(Animator, SpriteTracksMoveAndSizeThePictureNotTheObjectAndAreHandedBack) {
    const char* kSprite = R"({"type": "SpriteRenderer", "sprite": "shape:circle", "size": [0.6, 0.4]},)";
    AnimScene s(R"({
      "parameters": [{"name": "Still", "type": "bool"}, {"name": "Set", "type": "bool"}],
      "states": [
        {"name": "Bob", "clip": {"length": 1, "loop": true, "tracks": [
          {"property": "spriteOffset", "keys": [[0, [0, 0]], [1, [0, 0.2]]]},
          {"property": "spriteSize", "keys": [[0, 1], [1, [0.5, 2]]]}
        ]}},
        {"name": "Still"},
        {"name": "Set", "clip": {"length": 1, "tracks": [
          {"property": "spriteSize", "absolute": true, "keys": [[0, [3, 3]]]}
        ]}}
      ],
      "transitions": [{"from": "Bob", "to": "Still", "conditions": [{"parameter": "Still", "equals": true}]},
                      {"from": "Still", "to": "Set", "conditions": [{"parameter": "Set", "equals": true}]}]
    })",
                "", "", kSprite);
    auto* r = s.hero->GetComponent<engine::SpriteRenderer>();
    const engine::Transform& t = s.hero->transform();
    s.h.Seconds(0.5);
    // At clip time 0.5 the offset is half of 0.2, and the size factors are half way from 1 to 0.5
    // and from 1 to 2, which is 0.75 and 1.5.
    EXPECT_NEAR(r->offset.y, 0.1f, 1e-4);
    EXPECT_NEAR(r->size.x, 0.6f * 0.75f, 1e-4);
    EXPECT_NEAR(r->size.y, 0.4f * 1.5f, 1e-4);
    EXPECT_EQ(t.localPosition(), (Vec3{5, 0, 0})) << "the object (and so its colliders) stays put";
    EXPECT_EQ(t.localScale(), (Vec3{1, 1, 1}));
    // Code that sizes the sprite meanwhile keeps its change under the layered factor.
    r->size.x *= 2;
    // The x size was just doubled from 0.45 to 0.9 under the factor 0.75, so its base is now 1.2.
    // An x offset is set as well; the track's x keys are 0, so the 1 must stay.
    r->offset.x = 1;
    // At clip time 0.75 the x factor is 1 - 0.75 * 0.5 = 0.625, applied to the new base of 1.2,
    // and the y offset is 0.15.
    s.h.Seconds(0.25);
    EXPECT_NEAR(r->size.x, 1.2f * 0.625f, 1e-4);
    EXPECT_NEAR(r->offset.x, 1, 1e-6);
    EXPECT_NEAR(r->offset.y, 0.15f, 1e-4);
    // The next state hands both back; an absolute track then sets the size itself.
    s.animator->SetBool("Still", true);
    s.h.Frames(1);
    EXPECT_NEAR(r->offset.y, 0, 1e-5);
    EXPECT_NEAR(r->offset.x, 1, 1e-6);
    EXPECT_NEAR(r->size.x, 1.2f, 1e-4);
    EXPECT_NEAR(r->size.y, 0.4f, 1e-4);
    // The single absolute key replaces the size on both axes whatever was there, so the result is
    // exactly 3 by 3 and not a multiple of 1.2 and 0.4.
    s.animator->SetBool("Set", true);
    s.h.Frames(1);
    EXPECT_EQ(r->size, (engine::Vec2{3, 3}));
}

// Drives one track of each of several kinds in a single clip: blended colour, stepped alpha and
// position, and switched sprite, active and enabled values. Paths are relative to the animator's
// object and go through children by slashes, as in "Glow/Spark".
TEST(Animator, ClipKeysDriveRendererSpriteChildrenAndComponents) {
    Harness h;
    h.SetFrameTime(0.05);
    h.rt().GetModule<AnimationModule>()->AddController("Test/Look.json", R"({
      "states": [{"name": "Blink", "clip": {"length": 1, "tracks": [
        {"property": "color", "keys": [[0, [1, 1, 1]], [1, [0.5, 0, 1]]]},
        {"property": "alpha", "interpolation": "step", "keys": [[0, 1], [0.5, 0.25]]},
        {"property": "sprite", "keys": [[0, "shape:rect"], [0.5, "shape:circle"]]},
        {"property": "active", "path": "Glow/Spark", "keys": [[0, true], [0.5, false]]},
        {"property": "enabled", "path": "Glow", "component": "SpriteRenderer", "keys": [[0, false]]},
        {"property": "position", "absolute": true, "interpolation": "step", "keys": [[0, [1, 1]], [0.5, [3, 4]]]}
      ]}}]
    })");
    h.LoadText(SceneJson(R"([{"name": "Hero", "position": [0, 0, 2], "components": [
        {"type": "SpriteRenderer", "sprite": "shape:triangle", "color": [0.8, 0.6, 0.4, 1]},
        {"type": "Animator", "controller": "Test/Look.json"}],
      "children": [{"name": "Glow", "components": [{"type": "SpriteRenderer"}],
                    "children": [{"name": "Spark"}]}]}])"));
    GameObject* hero = h.Find("Hero");
    auto* r = hero->GetComponent<engine::SpriteRenderer>();
    GameObject* glow = hero->FindChild("Glow");
    GameObject* spark = glow->FindChild("Spark");
    // One frame puts the clip at 0.05, where the keys at 0 are in force: the scene's triangle has
    // become a rectangle and Glow's renderer is off.
    h.Frames(1);
    EXPECT_EQ(r->sprite.shape, engine::SpriteShape::Rect);
    EXPECT_FALSE(glow->GetComponent<engine::SpriteRenderer>()->enabled());
    EXPECT_EQ(hero->transform().localPosition(), (Vec3{1, 1, 2})) << "absolute keys without z keep it";
    // Nine more frames bring the clip to 0.5, the time of the second keys. A stepped key applies
    // from its own time on.
    h.Seconds(0.45);  // 0.5 s
    // Half way between the two colour keys the tint is 0.75, 0.5 and 1, which multiplies the
    // scene's 0.8, 0.6 and 0.4. The stepped alpha has jumped to 0.25.
    EXPECT_NEAR(r->color.r, 0.8f * 0.75f, 1e-4) << "the tint multiplies the scene's colour";
    EXPECT_NEAR(r->color.g, 0.6f * 0.5f, 1e-4);
    EXPECT_NEAR(r->color.b, 0.4f, 1e-4);
    EXPECT_NEAR(r->color.a, 0.25f, 1e-4);
    EXPECT_EQ(r->sprite.shape, engine::SpriteShape::Circle);
    EXPECT_FALSE(spark->activeSelf());
    EXPECT_EQ(hero->transform().localPosition(), (Vec3{3, 4, 2}));

    // Stepped values are written when they change, so a steady key leaves code's changes alone.
    glow->GetComponent<engine::SpriteRenderer>()->SetEnabled(true);
    spark->SetActive(true);
    // Plays the rest of the clip, which does not loop. The keys in force stay the same, so the
    // tracks have no change to write over the two switches made above.
    h.Seconds(1);
    EXPECT_TRUE(glow->GetComponent<engine::SpriteRenderer>()->enabled());
    EXPECT_TRUE(spark->activeSelf());
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 0);
}

// Two of the three tracks cannot reach their target: there is no child "Nobody", and the hero has
// no renderer to colour. Ten frames pass, so a warning repeated per frame would show in the
// counts.
TEST(Animator, MissingChildOrComponentIsReportedOnceAndSkipped) {
    AnimScene s(R"({
      "states": [{"name": "A", "clip": {"length": 1, "loop": true, "tracks": [
        {"property": "active", "path": "Nobody", "keys": [[0, false]]},
        {"property": "color", "keys": [[0, [1, 0, 0]]]},
        {"property": "position", "keys": [[0, [0, 0]], [1, [0, 1]]]}
      ]}}]
    })");
    s.h.Seconds(0.5);
    EXPECT_EQ(Warnings(s.h, "\"Nobody\""), 1);
    EXPECT_EQ(Warnings(s.h, "no SpriteRenderer"), 1);
    EXPECT_NEAR(s.hero->transform().position().y, 0.5f, 1e-4) << "the other tracks still play";
}

// A pose that no longer changes (a clip played through, keys that never change) is still
// written to a child that appears late or replaces the one it was written to.
TEST(Animator, HeldPoseReachesAChildThatArrivesOrIsReplaced) {
    // Both keys hold the same value and the second lies at the clip's end, so the pose is constant
    // throughout, whether the clip loops or has played through.
    const char* position = R"({"property": "position", "path": "Glow", "absolute": true,
                               "keys": [[0, [1, 2]], [0.2, [1, 2]]]})";
    const char* color =
        R"({"property": "color", "path": "Glow", "absolute": true, "keys": [[0, [0, 1, 0]]]})";
    const char* glowChild = R"(, "children": [{"name": "Glow", "components": [{"type": "SpriteRenderer"}]}])";
    // Eight runs: two tracks, looping or not, and a child that is there from the start or comes
    // late. The list holds the pointers themselves, which the comparison with position further
    // down relies on.
    for (const char* track : {position, color})
        for (bool loop : {false, true})
            for (bool childAtStart : {true, false}) {
                SCOPED_TRACE(std::string(track) + (loop ? " looping" : " played through") +
                             (childAtStart ? ", child replaced" : ", child arrives late"));
                AnimScene s(std::string(R"({"states": [{"name": "Hold", "clip": {"length": 0.2, "loop": )") +
                                (loop ? "true" : "false") + R"(, "tracks": [)" + track + "]}}]}",
                            childAtStart ? glowChild : "");
                // Longer than the clip of 0.2 s, so by now the pose has been held for a while or
                // has looped more than once without changing.
                s.h.Seconds(0.5);
                // Finds nothing in the runs where the child arrives late, and the step is skipped.
                // Otherwise a frame is run after the destroy, so that the old Glow and its
                // successor are kept apart.
                if (GameObject* old = s.hero->FindChild("Glow")) {
                    s.h.rt().Destroy(old);
                    s.h.Frames(1);
                }
                GameObject* glow = s.h.rt().CreateObject("Glow", s.hero);
                // The renderer comes after the object, so the colour track finds its target only
                // once both exist. It starts with a colour of its own, which the held key must
                // replace.
                auto* r = glow->AddComponent<engine::SpriteRenderer>();
                s.h.Frames(2);
                // Compares addresses, not text. That is enough because the loop variable takes its
                // value straight from these two pointers.
                if (track == position)
                    EXPECT_EQ(glow->transform().localPosition(), (Vec3{1, 2, 0}));
                else
                    EXPECT_EQ(r->color, (Color{0, 1, 0, 1}));
            }
}

// A piecewise-linear curve of (time, value) keys held past its last key, as a layered or
// absolute one-axis position track plays it.
float Curve(const std::vector<std::pair<float, float>>& keys, float t) {
    // Needs at least one key, with times in ascending order. Times up to the first key give the
    // first value, just as times past the last give the last.
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t < keys[i].first) {
            // The loop stops at the first key later than t, so key i - 1 is at or before t and the
            // times differ: the division below cannot be by zero. Between (0.3, 1) and (0.6, -1),
            // t = 0.45 gives 1 - 2 * 0.5 = 0.
            const auto& [t0, v0] = keys[i - 1];
            const auto& [t1, v1] = keys[i];
            return v0 + (v1 - v0) * (t - t0) / (t1 - t0);
        }
    return keys.back().second;
}

// Sampling goes on from the keys found last time; a clip that loops, plays backwards or
// starts over must still find the right keys.
TEST(Animator, LoopingClipSamplesTheRightKeysAcrossItsEndAndBackwards) {
    // These are the keys of the controller text below, written out a second time; a change to one
    // needs the same change to the other.
    const std::vector<std::pair<float, float>> keys = {{0, 0}, {0.3f, 1}, {0.6f, -1}, {1.2f, 0}};
    AnimScene s(R"({
      "parameters": [{"name": "Again", "type": "trigger"}],
      "states": [{"name": "Wave", "clip": {"length": 1.2, "loop": true, "tracks": [
        {"property": "position", "keys": [[0, [0, 0]], [0.3, [0, 1]], [0.6, [0, -1]], [1.2, [0, 0]]]}]}}],
      "transitions": [{"from": "AnyState", "to": "Wave", "conditions": [{"parameter": "Again"}], "canTransitionToSelf": true}]
    })");
    // A step that does not divide the length of 1.2 evenly, so each loop is sampled at other
    // places than the last and the wrap falls inside a frame.
    s.h.SetFrameTime(0.07);
    // Takes the clip time from the animator itself, so it checks which keys are found and not how
    // the clock runs. A failed ASSERT leaves this lambda only; the later phases still run.
    auto check = [&](const char* phase, int frames) {
        for (int i = 0; i < frames; ++i) {
            s.h.Frames(1);
            const float t = std::fmod(s.animator->normalizedTime() * 1.2f, 1.2f);
            ASSERT_NEAR(s.hero->transform().localPosition().y, Curve(keys, t), 2e-4f)
                << phase << ", frame " << i << ", clip time " << t;
        }
    };
    // Sixty frames of 0.07 s make 4.2 s, three and a half loops. The forty backwards take it to
    // 1.4 s, over two loop ends and without getting below 0.
    check("forward over several loops", 60);
    s.animator->speed = -1;
    check("backwards", 40);
    s.animator->speed = 1;
    // Starts the clip over through the AnyState transition, which may lead to its own state. The
    // keys remembered from the old clip time are now the wrong place to look.
    s.animator->SetTrigger("Again");
    check("restarted by a transition to itself", 10);
    s.animator->Play("Wave");
    check("restarted by Play", 10);
    EXPECT_EQ(s.h.log().Count(LogLevel::Warning), 0);
}

// A layered track remembers the keys its last sample fell between: the pose it writes is still
// the blend of the right keys to the bit, forwards and backwards over loops, across a jump (two
// keys at one time) and on a stepped track. Frame and key times are whole sixteenths, so the
// clip time is exact and the expected pose can be worked out here the same way.
TEST(Animator, LayeredTrackSamplesExactlyTheKeysAroundTheClipTime) {
    struct Key {
        float time;
        float value;
    };
    // The times are 2, 6, 6 and 13 sixteenths. The two keys at 0.375 make the curve jump from -1.7
    // to 2.9. The same keys stand in the controller text below and must be kept equal to these.
    const std::vector<Key> keys = {{0.125f, 0.3f}, {0.375f, -1.7f}, {0.375f, 2.9f}, {0.8125f, 0.1f}};
    struct Case {
        const char* name;
        bool step;
    };
    for (const Case c : {Case{"linear", false}, Case{"step", true}}) {
        SCOPED_TRACE(c.name);
        AnimScene s(
            std::string(R"({"states": [{"name": "Wave", "clip": {"length": 1, "loop": true, "tracks": [
          {"property": "position", "keys": [[0.125, [0, 0.3]], [0.375, [0, -1.7]], [0.375, [0, 2.9]],
                                            [0.8125, [0, 0.1]]])") +
            (c.step ? R"(, "interpolation": "step")" : "") + "}]}}]}");
        // One sixteenth of a second, a power of two, so adding it up over many frames loses
        // nothing.
        s.h.SetFrameTime(0.0625);
        // Counts the keys at or before t, so the key to the left is the last of them: at exactly
        // 0.375 that is the second twin, 2.9. At 0.25 the blend is 0.3 + (-1.7 - 0.3) * 0.5 =
        // -0.7.
        auto sample = [&](float t) {
            size_t next = 0;
            while (next < keys.size() && keys[next].time <= t) ++next;
            const Key& a = keys[next == 0 ? 0 : next - 1];
            // Before the first key, after the last one and on a stepped track there is nothing to
            // blend, and the left key's value is held. The added term is zero.
            if (next == 0 || next == keys.size() || c.step) return a.value + (a.value - a.value) * 0.0f;
            const Key& b = keys[next];
            // The order of operations counts, because the result is compared to the bit. A blend
            // rearranged as a weighted sum could round differently.
            return a.value + (b.value - a.value) * ((t - a.time) / (b.time - a.time));
        };
        // The offset is layered onto the position, a change at a time, as the animator does.
        float y = 0, offset = 0;
        // Time is kept as a whole number of frames and turned into a float only for sampling, so
        // the expected clip time gathers no rounding of its own.
        int sixteenths = 0;
        auto check = [&](const char* phase, int frames, int step) {
            for (int i = 0; i < frames; ++i) {
                s.h.Frames(1);
                sixteenths = std::max(0, sixteenths + step);
                const float v = sample(static_cast<float>(sixteenths % 16) / 16);
                // Adds only the change since the last frame, through the sum carried in y. Adding
                // v to the starting height would be the same on paper but could differ in the last
                // bit after some frames.
                y = y + (v - offset);
                offset = v;
                const float got = s.hero->transform().localPosition().y;
                // Compares the bytes, so there is no tolerance, and even 0 and -0 would count as
                // different.
                ASSERT_EQ(std::memcmp(&got, &y, sizeof y), 0)
                    << phase << ", frame " << i << ": " << got << ", expected " << y;
            }
        };
        // Fifty frames are three loops and two sixteenths. Thirty backwards then end at twenty, so
        // the clamp to 0 in the lambda is not reached.
        check("forward over several loops", 50, 1);
        s.animator->speed = -1;
        check("backwards", 30, -1);
        EXPECT_EQ(s.h.log().Count(LogLevel::Warning), 0);
    }
}

// Layered colour and alpha tracks too: the tint is Color::Lerp of the keys around the clip time,
// and it is layered onto the renderer's colour as a factor, to the bit. Times as above.
TEST(Animator, LayeredTintSamplesExactlyTheKeysAroundTheClipTime) {
    struct Key {
        float time;
        Color tint;
    };
    // The same key times as in the position test, again with a jump at 0.375. For an alpha track
    // only the red number of each tint is used, as the alpha value.
    const std::vector<Key> keys = {{0.125f, {0.9f, 0.3f, 0.7f, 1}},
                                   {0.375f, {0.2f, 1, 0.45f, 1}},
                                   {0.375f, {0.6f, 0.15f, 1, 1}},
                                   {0.8125f, {1, 0.55f, 0.05f, 1}}};
    struct Case {
        const char* name;
        bool alpha;
        bool step;
    };
    for (const Case c : {Case{"color", false, false}, Case{"color, step", false, true},
                         Case{"alpha", true, false}, Case{"alpha, step", true, true}}) {
        SCOPED_TRACE(c.name);
        std::string track =
            c.alpha ? R"({"property": "alpha", "keys": [)" : R"({"property": "color", "keys": [)";
        // Writes the track's JSON from the keys above, so the text and the expectation share one
        // source. std::to_string gives six decimals, which is enough to keep these sixteenths
        // exact: 0.8125 becomes 0.812500.
        for (size_t i = 0; i < keys.size(); ++i) {
            const Key& k = keys[i];
            track += (i ? ", [" : "[") + std::to_string(k.time) + ", ";
            track += c.alpha ? std::to_string(k.tint.r)
                             : "[" + std::to_string(k.tint.r) + ", " + std::to_string(k.tint.g) + ", " +
                                   std::to_string(k.tint.b) + "]";
            track += "]";
        }
        track += std::string("]") + (c.step ? R"(, "interpolation": "step")" : "") + "}";
        AnimScene s(R"({"states": [{"name": "Glow", "clip": {"length": 1, "loop": true, "tracks": [)" +
                        track + "]}}]}",
                    "", "", R"({"type": "SpriteRenderer", "color": [0.8, 0.6, 0.4, 0.9]}, )");
        auto* r = s.hero->GetComponent<engine::SpriteRenderer>();
        s.h.SetFrameTime(0.0625);
        // The keys as the parser read them (the text above went through decimal).
        std::vector<Color> parsed;
        // Sends each number through the same decimal text, so the expectation starts from what was
        // written into the controller. In the alpha case the value is kept in the red lane and
        // read from there below.
        for (const Key& k : keys) {
            const float v[3] = {std::stof(std::to_string(k.tint.r)), std::stof(std::to_string(k.tint.g)),
                                std::stof(std::to_string(k.tint.b))};
            parsed.push_back(c.alpha ? Color{v[0], 0, 0, 0} : Color{v[0], v[1], v[2], 1});
        }
        auto sample = [&](float t) {
            size_t next = 0;
            while (next < keys.size() && keys[next].time <= t) ++next;
            const size_t a = next == 0 ? 0 : next - 1;
            // Outside the keys or on a stepped track b becomes a and f becomes 0, so the same
            // blending code below returns the held key.
            const bool blends = next > 0 && next < keys.size() && !c.step;
            const size_t b = blends ? next : a;
            const float f = blends ? (t - keys[a].time) / (keys[b].time - keys[a].time) : 0;
            // An alpha track is a white tint with only the alpha lane filled in, blended between
            // the two keys; the colour track goes through Color::Lerp.
            if (c.alpha) return Color{1, 1, 1, parsed[a].r + (parsed[b].r - parsed[a].r) * f};
            return Color::Lerp(parsed[a], parsed[b], f);
        };
        // Layered as a factor on each lane (alpha only: the colour lanes are left alone).
        Color want = r->color, last = Color::White(), base = Color::White();
        // Finds the lane's own value by dividing the old factor out, then applies the new one. A
        // red of 0.8 under a first factor of 0.9 becomes 0.72, and the next call gets back to
        // about 0.8 from 0.72 / 0.9. Where the old factor is almost zero the division is left out
        // and the last known base is kept.
        auto layer = [](float current, float& l, float& b, float next) {
            if (std::fabs(l) > 1e-6f) b = current / l;
            l = next;
            return b * next;
        };
        int sixteenths = 0;
        auto check = [&](const char* phase, int frames, int step) {
            for (int i = 0; i < frames; ++i) {
                s.h.Frames(1);
                sixteenths = std::max(0, sixteenths + step);
                const Color v = sample(static_cast<float>(sixteenths % 16) / 16);
                // An unchanged tint is skipped altogether. Dividing a factor out and multiplying
                // it in again could change the last bit, so the skip is part of the exact result
                // and not just a saving.
                if (!(v == last)) {
                    if (!c.alpha) {
                        want.r = layer(want.r, last.r, base.r, v.r);
                        want.g = layer(want.g, last.g, base.g, v.g);
                        want.b = layer(want.b, last.b, base.b, v.b);
                    }
                    // Runs for colour tracks too: their tints have an alpha of 1, so this lane is
                    // layered with a factor of 1.
                    want.a = layer(want.a, last.a, base.a, v.a);
                    last = v;  // all four lanes, as the animator remembers them
                }
                ASSERT_EQ(std::memcmp(&r->color, &want, sizeof want), 0)
                    << phase << ", frame " << i << ": " << r->color.r << " " << r->color.g << " "
                    << r->color.b << " " << r->color.a << ", expected " << want.r << " " << want.g << " "
                    << want.b << " " << want.a;
            }
        };
        check("forward over several loops", 50, 1);
        s.animator->speed = -1;
        check("backwards", 30, -1);
        EXPECT_EQ(s.h.log().Count(LogLevel::Warning), 0);
    }
}

// A renderer replaced on the animated object takes the layered tint up from its own colour; the
// track does not go on with the one it wrote to before.
TEST(Animator, ReplacedRendererTakesTheLayeredTintUp) {
    // Runs once with a track on alpha and once with one on colour. Both go from 1 to 0.5 over a
    // second, so the checks can be shared by picking the lane.
    for (const bool alpha : {false, true}) {
        SCOPED_TRACE(alpha ? "alpha" : "color");
        const std::string keys = alpha ? R"("alpha", "keys": [[0, 1], [1, 0.5]])"
                                       : R"("color", "keys": [[0, [1, 1, 1]], [1, [0.5, 0.5, 0.5]]])";
        AnimScene s(R"({"states": [{"name": "Fade", "clip": {"length": 1, "tracks": [{"property": )" + keys +
                        "}]}}]}",
                    "", "", R"({"type": "SpriteRenderer"}, )");
        // After a quarter of a second the factor is 1 - 0.25 * 0.5 = 0.875, so the old renderer is
        // already tinted when it is replaced.
        s.h.Seconds(0.25);
        auto* old = s.hero->GetComponent<engine::SpriteRenderer>();
        // Copied by value, as the renderer it comes from is destroyed a few lines down.
        const Color before = old->color;
        EXPECT_LT(alpha ? before.a : before.r, 1.0f);
        s.h.rt().Destroy(old);
        s.h.Frames(1);
        auto* r = s.hero->AddComponent<engine::SpriteRenderer>();
        r->color = {0.8f, 0.8f, 0.8f, 0.8f};
        s.h.Frames(3);
        EXPECT_LT(alpha ? r->color.a : r->color.r, 0.8f) << "the new renderer is faded from its own colour";
        EXPECT_GT(alpha ? r->color.a : r->color.r, 0.7f);
        // Exact on purpose: the lane the track does not drive has to come out with the very value
        // the new renderer was given.
        EXPECT_EQ(alpha ? r->color.r : r->color.a, 0.8f) << "lanes the track does not drive stay";
        EXPECT_EQ(s.h.log().Count(LogLevel::Warning), 0);
    }
}

// The loop time is fmod's own value, to the bit, however many loops have played.
TEST(Animator, LoopClipTimeIsExactlyTheRemainder) {
    // A fixed seed makes the times the same on every run, so a failure can be repeated. The
    // unsigned arithmetic wraps round at 32 bits, which is well defined.
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (float length : {0.15f, 0.3f, 0.35f, 1.0f, 1.2f, 1.25f, 1.6f, 1e-3f, 7.3f, 600.0f}) {
        // The edges first: zero, exactly one length (which must give 0), the float just below it
        // (which must stay as it is), two lengths, and a time so large that neighbouring floats
        // lie many loops apart.
        std::vector<float> times = {0.0f, length, std::nextafter(length, 0.0f), 2 * length, 1e30f};
        // Takes k through 1, 4, 13, 40 and so on, to reach high loop counts in few steps.
        for (int k = 1; k < 2000000; k = k * 3 + 1) {
            const float multiple = static_cast<float>(k) * length;
            // The floats on either side of a multiple are where a rounded quotient would most
            // easily pick the wrong loop: just below it the remainder is almost a full length, at
            // or above it close to 0.
            times.insert(times.end(),
                         {multiple, std::nextafter(multiple, 0.0f), std::nextafter(multiple, 1e38f)});
        }
        for (int i = 0; i < 2000; ++i) {
            // Scales from 2^-10 to 2^29, so the random times range from far inside the first loop
            // to a great many loops in.
            const float scale = std::ldexp(1.0f, static_cast<int>(next() % 40) - 10);
            times.push_back(static_cast<float>(next() % 1000000) / 1000000.0f * scale);
        }
        // The remembered loop is carried from each time to the next, in and out of order.
        const engine::ClipLoop loop(length);
        // Passed to each call below and not reset between times. The times jump both up and down,
        // so a remembered start is often wrong for the next one and must be recognised as such.
        double loopStart = 0;
        for (float t : times) {
            const float want = std::fmod(t, length);
            const float got = engine::LoopClipTime(t, length);
            ASSERT_EQ(std::memcmp(&want, &got, sizeof want), 0)
                << "t " << t << " length " << length << ": fmod " << want << ", got " << got;
            // From each time it asks for the same time again, for the next float up and for one
            // loop later: staying in the remembered loop, perhaps crossing its end, and moving on
            // to the next.
            for (const float next : {t, std::nextafter(t, 1e38f), t + length}) {
                const float wantNext = std::fmod(next, length);
                const float guessed = engine::LoopClipTime(next, loop, loopStart);
                ASSERT_EQ(std::memcmp(&wantNext, &guessed, sizeof wantNext), 0)
                    << "t " << next << " length " << length << " after a guess: fmod " << wantNext << ", got "
                    << guessed;
            }
        }
    }
}

// A state entered again, by a transition or by Play, writes its pose again even where code
// changed it since: its absolute and stepped values are written on entry.
TEST(Animator, ReenteredStateWritesItsPoseAgain) {
    AnimScene s(R"({
      "parameters": [{"name": "Away", "type": "bool"}],
      "states": [
        {"name": "Pose", "clip": {"length": 0.5, "tracks": [
          {"property": "position", "absolute": true, "keys": [[0, [1, 1]], [0.3, [2, 2]]], "interpolation": "step"},
          {"property": "sprite", "keys": [[0, "shape:rect"]]},
          {"property": "color", "absolute": true, "keys": [[0, [0, 0, 1]]]}
        ]}},
        {"name": "Away"}
      ],
      "transitions": [
        {"from": "Pose", "to": "Away", "conditions": [{"parameter": "Away", "equals": true}]},
        {"from": "Away", "to": "Pose", "conditions": [{"parameter": "Away", "equals": false}]}
      ]
    })",
                "", "", R"({"type": "SpriteRenderer", "sprite": "shape:circle"}, )");
    auto* r = s.hero->GetComponent<engine::SpriteRenderer>();
    // Changes each of the three things the clip writes, so a pose that was not written again shows
    // in at least one of the checks in expectPose.
    auto meddle = [&] {
        s.hero->transform().SetLocalPosition({9, 9, 0});
        r->sprite = engine::Sprite::Parse("shape:triangle");
        r->color = Color::White();
    };
    auto expectPose = [&](const char* how, Vec3 position) {
        EXPECT_EQ(s.hero->transform().localPosition(), position) << how;
        EXPECT_EQ(r->sprite.shape, engine::SpriteShape::Rect) << how;
        EXPECT_EQ(r->color, (Color{0, 0, 1, 1})) << how;
    };
    // Plays the clip to its end, past the key at 0.3, so the position is the second key's.
    s.h.Seconds(0.5);
    expectPose("played through", {2, 2, 0});
    meddle();
    // The state has neither been left nor entered, and no stepped value changes any more, so what
    // meddle() set must still be there.
    s.h.Seconds(0.3);
    EXPECT_EQ(s.hero->transform().localPosition(), (Vec3{9, 9, 0}))
        << "a held pose leaves code's changes alone";

    // Away needs one frame to be entered and another to be left, so Pose begins again at its first
    // key, [1, 1], and not at the [2, 2] it had reached.
    s.animator->SetBool("Away", true);
    s.h.Frames(1);
    s.animator->SetBool("Away", false);
    s.h.Frames(1);
    expectPose("entered again by a transition", {1, 1, 0});
    s.h.Seconds(0.5);
    expectPose("and played on", {2, 2, 0});

    meddle();
    // Pose is already the current state. Play must still start it over and write the first keys,
    // although nothing was left.
    s.animator->Play("Pose");
    s.h.Frames(1);
    expectPose("entered again by Play", {1, 1, 0});
}

// A child destroyed while its tracks play: its handles read empty, the other tracks go on,
// and a new child of the same name takes the animation up from its own pose.
TEST(Animator, ChildDestroyedWhileAnimatedIsLetGoAndItsSuccessorAnimated) {
    // Five tracks lead to the child, two through its transform and three through its renderer, and
    // one to the hero itself. Only the last can go on once the child is gone.
    AnimScene s(R"({
      "states": [{"name": "Glow", "clip": {"length": 1, "loop": true, "tracks": [
        {"property": "position", "keys": [[0, [0, 0]], [1, [0, 1]]]},
        {"property": "position", "path": "Glow", "keys": [[0, [0, 0]], [1, [0, 2]]]},
        {"property": "scale", "path": "Glow", "keys": [[0, 1], [1, 3]]},
        {"property": "alpha", "path": "Glow", "keys": [[0, 1], [1, 0]]},
        {"property": "spriteOffset", "path": "Glow", "keys": [[0, [0, 0]], [1, [0, 4]]]},
        {"property": "spriteSize", "path": "Glow", "keys": [[0, 1], [1, [5, 1]]]}
      ]}}]
    })",
                R"(, "children": [{"name": "Glow", "components": [{"type": "SpriteRenderer"}]}])");
    s.h.Seconds(0.25);
    s.h.rt().Destroy(s.hero->FindChild("Glow"));
    s.h.Seconds(0.25);
    EXPECT_NEAR(s.hero->transform().localPosition().y, 0.5f, 1e-4f) << "the object's own track plays on";
    // All five tracks lose their target at once, and the lost path is reported once, not once per
    // track or per frame.
    EXPECT_EQ(Warnings(s.h, "\"Glow\""), 1) << "one warning for the lost child";

    GameObject* glow = s.h.rt().CreateObject("Glow", s.hero);
    // The new child gets a position, scale, offset and size of its own, all unlike the old one's,
    // so the results show which values the tracks were layered on.
    glow->transform().SetLocalPosition({3, 1, 0});
    glow->transform().SetLocalScale({2, 2, 1});
    auto* r = glow->AddComponent<engine::SpriteRenderer>();
    r->offset = {0.5f, 1};
    r->size = {2, 3};
    s.h.Frames(1);
    // The clip ran on while the child was missing, so the time is read from the animator. Eleven
    // frames give about 0.55, which means a height of 1 + 1.1 = 2.1 and an x scale of 2 * 2.1 =
    // 4.2 after the child's first frame.
    const float t = std::fmod(s.animator->normalizedTime(), 1.0f);
    EXPECT_NEAR(glow->transform().localPosition().x, 3, 1e-5f);
    EXPECT_NEAR(glow->transform().localPosition().y, 1 + 2 * t, 1e-4f) << "offset from its own position";
    EXPECT_NEAR(glow->transform().localScale().x, 2 * (1 + 2 * t), 1e-4f) << "factor on its own scale";
    EXPECT_NEAR(r->color.a, 1 - t, 1e-4f);
    // The picture tracks, which reach the child through its renderer, start over on the new one.
    EXPECT_EQ(r->offset.x, 0.5f);
    EXPECT_NEAR(r->offset.y, 1 + 4 * t, 1e-4f) << "offset from its own drawn centre";
    EXPECT_NEAR(r->size.x, 2 * (1 + 4 * t), 1e-4f) << "factor on its own size";
    // The y size keys are 1 at both ends, so this lane is multiplied by 1 and stays exactly 3.
    EXPECT_EQ(r->size.y, 3);
    EXPECT_EQ(Warnings(s.h, "\"Glow\""), 1);
}

// A pose that does not change writes nothing: every transform write counts as a move for the
// physics that follows the object.
struct Writes final : engine::TransformWatch {
    // How often the transform has reported a move. The test cares only whether it is zero or not.
    int told = 0;
    void TransformMoved() override { ++told; }
};

TEST(Animator, UnchangedPoseLeavesTheTransformUntouched) {
    // Only the last case may write. The absolute keys equal to the pose depend on the hero
    // standing at [5, 0] in AnimScene. The cases with a settle time may write while they get to
    // their pose, and must be quiet after that.
    struct Case {
        const char* what;
        const char* clip;
        const char* animatorExtra;
        double settle;  // seconds played before the transform is watched
        bool moves;
    } cases[] = {
        {"no clip", R"({"length": 1})", "", 0, false},
        {"played through",
         R"({"length": 0.2, "tracks": [{"property": "position", "keys": [[0, [0, 0]], [0.2, [0, 1]]]}]})", "",
         0.5, false},
        {"constant layered keys",
         R"({"length": 1, "loop": true, "tracks": [{"property": "scale", "keys": [[0, 2], [1, 2]]}]})", "",
         0.5, false},
        {"layered keys that change nothing", R"({"length": 1, "loop": true, "tracks": [
            {"property": "scale", "keys": [[0, 1], [1, 1]]}, {"property": "position", "keys": [[0, [0, 0]]]}]})",
         "", 0, false},
        {"absolute keys equal to the pose", R"({"length": 1, "loop": true, "tracks": [
            {"property": "position", "absolute": true, "keys": [[0, [5, 0]], [0.5, [5, 0]]]},
            {"property": "rotation", "absolute": true, "keys": [[0, 0]]},
            {"property": "scale", "absolute": true, "keys": [[0, 1]]}]})",
         "", 0, false},
        {"speed 0",
         R"({"length": 1, "loop": true, "tracks": [{"property": "rotation", "keys": [[0, 0], [1, 90]]}]})",
         R"(, "speed": 0)", 0, false},
        {"a clip in motion",
         R"({"length": 1, "loop": true, "tracks": [{"property": "rotation", "keys": [[0, 0], [1, 90]]}]})",
         "", 0, true},
    };
    for (const auto& c : cases) {
        AnimScene s(std::string(R"({"states": [{"name": "A", "clip": )") + c.clip + "}]}", "",
                    c.animatorExtra);
        // With a settle time of 0 the watch is in place before the clip has played, so even a
        // first write that repeats the present value would be counted.
        s.h.Seconds(c.settle);
        Writes writes;
        (void)s.hero->transform().position();
        s.hero->transform().AddWatch(writes);
        for (int i = 0; i < 5; ++i) {
            s.h.Frames(1);
            (void)s.hero->transform().position();  // a watch is told again only after a read
        }
        // The transform belongs to the scene, which outlives writes, so the watch has to be taken
        // off before the local object goes out of scope.
        s.hero->transform().RemoveWatch(writes);
        if (c.moves)
            EXPECT_GT(writes.told, 0) << c.what;
        else
            EXPECT_EQ(writes.told, 0) << c.what;
    }
}

// Children switched on by an animator's pass wake animators of their own, which join the list
// the pass is going through: they run from the next frame, and the pass goes on safely over a
// list that grew under it.
TEST(Animator, AnimatorsWokenByAPassRunFromTheNextFrame) {
    Harness h;
    h.SetFrameTime(0.05);
    auto* module = h.rt().GetModule<AnimationModule>();
    std::string tracks, kids;
    constexpr int kKids = 12;
    // Builds one "active" track and one switched-off child for each kid, under the same name, so
    // that the hero's first pass switches all twelve on.
    for (int i = 0; i < kKids; ++i) {
        const std::string name = "Kid" + std::to_string(i);
        tracks += std::string(i ? ", " : "") + R"({"property": "active", "path": ")" + name +
                  R"(", "keys": [[0, true]]})";
        kids += std::string(i ? ", " : "") + R"({"name": ")" + name +
                R"(", "active": false, "components": [{"type": "Animator", "controller": "Test/Kid.json"}]})";
    }
    // Both controllers are registered before the scene loads: the hero's, which does the waking,
    // and the one shared by the kids, which can then be found when they wake in the middle of a
    // pass.
    module->AddController(
        "Test/Wake.json",
        R"({"states": [{"name": "Wake", "clip": {"length": 1, "tracks": [)" + tracks + "]}}]}");
    module->AddController("Test/Kid.json", R"({"states": [{"name": "Bob", "clip": {"length": 1, "loop": true,
        "tracks": [{"property": "position", "keys": [[0, [0, 0]], [1, [0, 1]]]}]}}]})");
    h.LoadText(
        SceneJson(R"([{"name": "Hero", "components": [{"type": "Animator", "controller": "Test/Wake.json"}],
                             "children": [)" +
                  kids + "]}]"));
    GameObject* hero = h.Find("Hero");
    h.Frames(1);
    for (int i = 0; i < kKids; ++i) {
        GameObject* kid = hero->FindChild("Kid" + std::to_string(i));
        ASSERT_TRUE(kid->activeInHierarchy()) << i;
        // Exactly 0, although the kids are already active: they were woken during this frame's
        // pass but have not played any of it.
        EXPECT_EQ(kid->GetComponent<Animator>()->normalizedTime(), 0) << "not run by the pass that woke it";
    }
    // Two frames of 0.05 s give a time of 0.1, and as the clip rises by 1 over its one second, a
    // height of 0.1 as well. A kid passed over or run twice would be off by a whole frame.
    h.Frames(2);
    for (int i = 0; i < kKids; ++i) {
        GameObject* kid = hero->FindChild("Kid" + std::to_string(i));
        EXPECT_NEAR(kid->GetComponent<Animator>()->normalizedTime(), 0.1f, 1e-6f) << i;
        EXPECT_NEAR(kid->transform().localPosition().y, 0.1f, 1e-6f) << i;
    }
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 0);
}

// Animators that die leave the module's list: the ones listed after them go on in order, an
// animator added afterwards joins, and a runtime torn down with animators on its list, or one
// whose module is gone, leaves nothing dangling (asan sees to that).
TEST(Animator, DestroyedAnimatorsLeaveTheListAndTheRestPlayOn) {
    Harness h;
    h.SetFrameTime(0.05);
    auto* module = h.rt().GetModule<AnimationModule>();
    module->AddController("Test/Rise.json", R"({"states": [{"name": "Rise", "clip": {"length": 1,
        "loop": true, "tracks": [{"property": "position", "keys": [[0, [0, 0]], [1, [0, 1]]]}]}}]})");
    // Four identical objects, so the animators differ only in their place on the list. B and C, in
    // the middle, are the ones taken out; A before them and D after them must not miss a frame.
    std::string objects;
    for (const char* name : {"A", "B", "C", "D"})
        objects += std::string(objects.empty() ? "" : ", ") + R"({"name": ")" + name +
                   R"(", "components": [{"type": "Animator", "controller": "Test/Rise.json"}]})";
    h.LoadText(SceneJson("[" + objects + "]"));
    GameObject* a = h.Find("A");
    GameObject* c = h.Find("C");
    GameObject* d = h.Find("D");
    h.Frames(2);
    // Two ways for an animator to die: B goes with its whole object, while C loses just the
    // component and its object stays to be looked at.
    h.rt().Destroy(h.Find("B"));
    h.rt().Destroy(c->GetComponent<Animator>());
    h.Frames(1);
    // Created after three frames, so only the last three count for it.
    GameObject* e = h.rt().CreateObject("E", nullptr);
    e->AddComponent<Animator>()->SetController("Test/Rise.json");
    h.Frames(3);
    // Six frames of 0.05 s give 0.3 for A and D, and three give 0.15 for E. C keeps the 0.1 it had
    // after two frames, so destroying an animator does not take its offset back.
    EXPECT_NEAR(a->transform().localPosition().y, 0.3f, 1e-5f);
    EXPECT_NEAR(d->transform().localPosition().y, 0.3f, 1e-5f);
    EXPECT_NEAR(c->transform().localPosition().y, 0.1f, 1e-5f) << "its animator stopped when destroyed";
    EXPECT_NEAR(e->transform().localPosition().y, 0.15f, 1e-5f) << "joined after the others";
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 0);
}

// Parameters set while the animator does not run are seen by its next update.
TEST(Animator, ParameterSetWhileDisabledIsSeenWhenItRunsAgain) {
    AnimScene s(R"({
      "parameters": [{"name": "Walk", "type": "bool"}, {"name": "Hop", "type": "trigger"}, {"name": "Pace", "type": "float"}],
      "states": [{"name": "Idle"}, {"name": "Walk"}, {"name": "Hop"}, {"name": "Fast"}],
      "transitions": [
        {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "equals": true}]},
        {"from": "Walk", "to": "Hop", "conditions": [{"parameter": "Hop"}]},
        {"from": "Hop", "to": "Fast", "conditions": [{"parameter": "Pace", "greater": 2}]}
      ]
    })");
    Animator& a = *s.animator;
    // Idle has no clip and no condition holds, so the animator has nothing to do for a few frames
    // before it is disabled.
    s.h.Frames(3);
    a.SetEnabled(false);
    a.SetBool("Walk", true);
    // The condition for Walk holds during all three frames, but a disabled animator takes no
    // transition. The value is kept and acted on in the first frame after it is enabled.
    s.h.Frames(3);
    EXPECT_EQ(a.CurrentState(), "Idle");
    a.SetEnabled(true);
    s.h.Frames(1);
    EXPECT_EQ(a.CurrentState(), "Walk");
    s.h.Frames(3);
    a.SetTrigger("Hop");
    s.h.Frames(1);
    EXPECT_EQ(a.CurrentState(), "Hop");
    // A change that does not satisfy "greater 2" must leave the animator in Hop, and must not keep
    // it from noticing the next change, to 3.
    a.SetFloat("Pace", 1);
    s.h.Frames(2);
    EXPECT_EQ(a.CurrentState(), "Hop");
    a.SetFloat("Pace", 3);
    s.h.Frames(1);
    EXPECT_EQ(a.CurrentState(), "Fast");
}

// An animator resting in a state that animates nothing is passed by until something could
// change what it does: each way of waking it is seen by the next frame, however long it rested.
TEST(Animator, RestingAnimatorWakesForEveryChange) {
    const char* kRest = R"({
      "parameters": [{"name": "Go", "type": "bool"}, {"name": "Hop", "type": "trigger"}],
      "states": [{"name": "Rest"}, {"name": "Go", "clip": {"length": 1, "loop": true,
        "tracks": [{"property": "position", "keys": [[0, [0, 0]], [1, [0, 1]]]}]}}],
      "transitions": [
        {"from": "Rest", "to": "Go", "conditions": [{"parameter": "Go", "equals": true}]},
        {"from": "AnyState", "to": "Go", "conditions": [{"parameter": "Hop"}]},
        {"from": "Go", "to": "Rest", "conditions": [{"parameter": "Go", "equals": false}], "exitTime": 0.5}
      ]
    })";
    // The transition leaves at the tick's time, so the new state starts at 0; a state played or
    // bound before the tick is one frame on.
    const char* kOther = R"({"states": [{"name": "Bob", "clip": {"length": 1, "loop": true,
        "tracks": [{"property": "position", "keys": [[0, [0, 0]], [1, [0, 2]]]}]}}]})";
    // The wake functions capture nothing, so a plain function pointer can hold them. Each gets the
    // animator and the module, which some cases need to load the other controller.
    struct Case {
        const char* name;
        void (*wake)(Animator&, AnimationModule&);
        const char* state;  // after one frame
        float y;            // the hero's height offset after that frame
    };
    // The clip in Go rises by 1 a second and Bob by 2, so one frame on they stand at 0.05 and 0.1.
    // The trigger leaves the bool false, so the way back to Rest is open from the start, but its
    // exit time of 0.5 lies well beyond the two frames checked.
    const Case cases[] = {
        {"bool", [](Animator& a, AnimationModule&) { a.SetBool("Go", true); }, "Go", 0.0f},
        {"trigger by id",
         [](Animator& a, AnimationModule&) {
             a.SetTrigger(a.ParameterId("Hop", engine::AnimatorParameterType::Trigger));
         },
         "Go", 0.0f},
        {"play", [](Animator& a, AnimationModule&) { a.Play("Go"); }, "Go", 0.05f},
        {"controller field",
         [](Animator& a, AnimationModule& m) {
             // Assigns the field directly and does not go through SetController, so the animator
             // itself has to notice that the controller is no longer the one it was bound to.
             a.controller = {m.Load("Test/Other.json"), "Test/Other.json"};
         },
         "Bob", 0.1f},
        {"controller field while disabled",
         [](Animator& a, AnimationModule& m) {
             // The swap happens entirely while the animator is off, so there is no update between
             // the change and its being enabled again.
             a.SetEnabled(false);
             a.controller = {m.Load("Test/Other.json"), "Test/Other.json"};
             a.SetEnabled(true);
         },
         "Bob", 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimScene s(kRest);
        auto& module = *s.h.rt().GetModule<AnimationModule>();
        module.AddController("Test/Other.json", kOther);
        Animator& a = *s.animator;
        // Long enough for the animator to come to rest; a change made in its first frames might be
        // seen for other reasons.
        s.h.Frames(20);
        ASSERT_EQ(a.CurrentState(), "Rest");
        EXPECT_EQ(a.normalizedTime(), 1.0f) << "a state of no length is always at its end";
        c.wake(a, module);
        s.h.Frames(1);
        EXPECT_EQ(a.CurrentState(), c.state);
        EXPECT_NEAR(s.hero->transform().localPosition().y, c.y, 1e-6f);
        // A second frame shows that the animator is really awake, and did not just handle the one
        // change and go back to rest.
        s.h.Frames(1);
        EXPECT_GT(s.hero->transform().localPosition().y, c.y) << "and it goes on playing";
    }
    // Back at rest through a timed exit, then woken again.
    AnimScene s(kRest);
    Animator& a = *s.animator;
    a.SetBool("Go", true);
    s.h.Frames(2);
    a.SetBool("Go", false);
    // The exit from Go needs both the false bool and half of its clip. Thirty frames are 1.5 s, so
    // it is taken on the way and the animator then rests again.
    s.h.Frames(30);
    ASSERT_EQ(a.CurrentState(), "Rest");
    s.h.Frames(30);
    a.SetBool("Go", true);
    s.h.Frames(1);
    EXPECT_EQ(a.CurrentState(), "Go");
    EXPECT_EQ(s.h.log().Count(LogLevel::Warning), 0);
}

// A controller swapped at run time brings its own parameters (other names, order and types)
// and transitions; nothing worked out for the old one is used.
TEST(Animator, SwappedControllerUsesItsOwnParametersAndTransitions) {
    // The two controllers share names but not places or types: "Run" is a bool at index 0 in one
    // and an int at index 2 in the other, and "Jump" turns from a bool into a trigger. Anything
    // kept by place or type from the first would show.
    AnimScene s(R"({
      "parameters": [{"name": "Run", "type": "bool"}, {"name": "Jump", "type": "bool"}],
      "states": [{"name": "Idle"}, {"name": "Run"}, {"name": "Jump"}],
      "transitions": [
        {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Run", "equals": true}]},
        {"from": "Idle", "to": "Jump", "conditions": [{"parameter": "Jump", "equals": true}]}
      ]
    })");
    s.h.rt().GetModule<AnimationModule>()->AddController("Test/Other.json", R"({
      "parameters": [{"name": "Jump", "type": "trigger"}, {"name": "Speed", "type": "int"}, {"name": "Run", "type": "int"}],
      "states": [{"name": "Stand"}, {"name": "Leap"}, {"name": "Dash"}],
      "transitions": [
        {"from": "Stand", "to": "Dash", "conditions": [{"parameter": "Run", "greater": 2}]},
        {"from": "Stand", "to": "Leap", "conditions": [{"parameter": "Jump"}]}
      ]
    })");
    Animator& a = *s.animator;
    // Set without running a frame, so the true value is pending at the moment of the swap. If it
    // were carried over to the new trigger, the next frames would go to Leap.
    a.SetBool("Jump", true);
    a.SetController("Test/Other.json");
    // SetController binds at once: the new start state can be read before any frame.
    EXPECT_EQ(a.CurrentState(), "Stand");
    s.h.Frames(2);
    EXPECT_EQ(a.CurrentState(), "Stand") << "parameters start from the new controller's defaults";
    // Right for the old controller and wrong for the new one, where "Run" is an int. The warning
    // names the present type, and the int is still free to be set to 2, which is not above 2 and
    // so leaves the state alone.
    a.SetBool("Run", true);
    EXPECT_EQ(Warnings(s.h, "\"Run\" is a int"), 1);
    a.SetInteger("Run", 2);
    s.h.Frames(1);
    EXPECT_EQ(a.CurrentState(), "Stand");
    a.SetTrigger("Jump");
    s.h.Frames(1);
    EXPECT_EQ(a.CurrentState(), "Leap");
    // No transition leads from Leap back to Stand, so Play is used to get there for the last
    // check.
    a.Play("Stand");
    a.SetInteger("Run", 3);
    s.h.Frames(1);
    EXPECT_EQ(a.CurrentState(), "Dash");
}

// Parameters by id work like the same calls by name, and an id given for one controller never
// writes a parameter of a controller bound later, even one at the same place with the same type.
TEST(Animator, ParameterIdsActLikeNamesAndGoStaleWhenTheControllerChanges) {
    using engine::AnimatorParameterType;
    AnimScene s(R"({
      "parameters": [{"name": "Run", "type": "bool"}, {"name": "Fire", "type": "trigger"},
                     {"name": "Pace", "type": "float"}, {"name": "Count", "type": "int"}],
      "states": [{"name": "Idle"}, {"name": "Run"}],
      "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Run", "equals": true}]}]
    })");
    s.h.rt().GetModule<AnimationModule>()->AddController("Test/Other.json", R"({
      "parameters": [{"name": "Jump", "type": "bool"}, {"name": "Run", "type": "bool"}],
      "states": [{"name": "Stand"}, {"name": "Leap"}],
      "transitions": [{"from": "Stand", "to": "Leap", "conditions": [{"parameter": "Jump", "equals": true}]}]
    })");
    Animator& a = *s.animator;
    // An id stands for the place of the parameter in the controller now bound. The test then
    // writes by id and reads by name, or the other way round, to show that both reach the same
    // value.
    const auto run = a.ParameterId("Run", AnimatorParameterType::Bool);
    const auto fire = a.ParameterId("Fire", AnimatorParameterType::Trigger);
    const auto pace = a.ParameterId("Pace", AnimatorParameterType::Float);
    const auto count = a.ParameterId("Count", AnimatorParameterType::Int);
    ASSERT_TRUE(run.valid() && fire.valid() && pace.valid() && count.valid());
    a.SetTrigger(fire);
    a.SetFloat(pace, 2.5f);
    a.SetInteger(count, 4);
    EXPECT_TRUE(a.GetBool(fire)) << "a trigger reads as a bool, as by name";
    a.ResetTrigger(fire);
    EXPECT_FALSE(a.GetBool("Fire"));
    EXPECT_FLOAT_EQ(a.GetFloat(pace), 2.5f);
    EXPECT_EQ(a.GetInteger("Count"), 4);
    a.SetBool(run, true);
    s.h.Frames(1);
    EXPECT_EQ(a.CurrentState(), "Run") << "a change by id is seen by the transitions";
    EXPECT_EQ(s.h.log().Count(LogLevel::Warning), 0);

    // Unknown or mistyped: an invalid id, one warning, and using it does nothing.
    EXPECT_FALSE(a.ParameterId("Jump", AnimatorParameterType::Bool).valid());
    EXPECT_FALSE(a.ParameterId("Pace", AnimatorParameterType::Int).valid());
    // The id is valid and current but its type does not fit the call, so the int must keep its 4.
    a.SetFloat(count, 9);  // an int's id used as a float
    EXPECT_EQ(a.GetInteger(count), 4);
    EXPECT_EQ(Warnings(s.h, "\"Jump\""), 1);
    EXPECT_EQ(Warnings(s.h, "\"Pace\" is a float"), 1);

    // The new controller's parameter 0 is the bool "Jump": the old "Run" id must not reach it.
    a.SetController("Test/Other.json");
    EXPECT_FALSE(a.IsCurrent(run));
    // "Run" had index 0 and type bool, and so has "Jump" in the new controller. Index and type
    // cannot tell them apart; only the binding in the id does.
    a.SetBool(run, true);
    s.h.Frames(1);
    EXPECT_EQ(a.CurrentState(), "Stand");
    EXPECT_FALSE(a.GetBool("Jump"));
    EXPECT_FALSE(a.GetBool(run));
    // One warning covers both the write and the read through the stale id.
    EXPECT_EQ(Warnings(s.h, "from before the controller changed"), 1);
    // A cached id follows the swap by looking the name up again.
    engine::CachedAnimatorParameter cached{"Run", AnimatorParameterType::Bool};
    a.SetController("Test/Anim.json");
    const auto first = cached.Of(a);
    a.SetController("Test/Other.json");
    // Looked up again by name, "Run" now has index 1. The binding differs from the first id's as
    // well, which is how the cached one is known to be out of date.
    const auto second = cached.Of(a);
    EXPECT_TRUE(a.IsCurrent(second));
    EXPECT_EQ(second.index, 1);
    EXPECT_NE(first.binding, second.binding);
    a.SetBool(second, true);
    EXPECT_TRUE(a.GetBool("Run"));
    EXPECT_FALSE(a.GetBool("Jump"));
}

// Counts the trigger contacts of the body it sits on.
class AnimatorTestTriggerProbe : public engine::Component {
    ENGINE_COMPONENT(AnimatorTestTriggerProbe)
public:
    int enters = 0;
    int exits = 0;
    void OnTriggerEnter2D(engine::Collider2D&) override { ++enters; }
    void OnTriggerExit2D(engine::Collider2D&) override { ++exits; }
};
// Makes the probe known by name, so that the scene text below can list it as a component type.
ENGINE_REGISTER_COMPONENT(AnimatorTestTriggerProbe);

TEST(Animator, ClipSwitchingAChildsTriggerOffEndsTheContact) {
    Harness h;
    h.SetFrameTime(0.05);
    h.rt().GetModule<AnimationModule>()->AddController("Test/Gate.json", R"({
      "parameters": [{"name": "Open", "type": "bool"}],
      "states": [
        {"name": "Shut"},
        {"name": "Open", "clip": {"length": 0.5, "tracks": [
          {"property": "colliderEnabled", "path": "Bar", "keys": [[0, true], [0.3, false]]}
        ]}}
      ],
      "transitions": [{"from": "Shut", "to": "Open", "conditions": [{"parameter": "Open", "equals": true}]}]
    })");
    // Both objects are left at the default position, so the Runner's small box lies inside the 2
    // by 2 trigger. Gravity is off to keep it there: any exit then comes from the clip and not
    // from movement.
    h.LoadText(SceneJson(R"([
      {"name": "Gate", "components": [{"type": "Animator", "controller": "Test/Gate.json"}],
       "children": [{"name": "Bar", "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [2, 2]}]}]},
      {"name": "Runner", "components": [
        {"type": "Rigidbody2D", "gravityScale": 0},
        {"type": "BoxCollider2D", "size": [0.5, 0.5]},
        {"type": "AnimatorTestTriggerProbe"}]}
    ])"));
    auto* probe = h.Get<AnimatorTestTriggerProbe>("Runner");
    auto* bar = h.Find("Gate")->FindChild("Bar")->GetComponent<engine::BoxCollider2D>();
    // Lets the physics find the overlap and report the entry before the clip changes anything.
    h.Seconds(0.2);
    ASSERT_EQ(probe->enters, 1);
    h.Find("Gate")->GetComponent<Animator>()->SetBool("Open", true);
    // One frame takes the transition and four play the clip to 0.2, short of the key at 0.3, so
    // the collider is still on and the contact lasts.
    h.Seconds(0.25);
    EXPECT_TRUE(bar->enabled());
    EXPECT_EQ(probe->exits, 0);
    // Two more frames bring the clip to the key at 0.3. Switching the collider off must end the
    // contact with exactly one exit, though neither object moved.
    h.Seconds(0.1);
    EXPECT_FALSE(bar->enabled());
    EXPECT_EQ(probe->exits, 1);
    EXPECT_EQ(probe->enters, 1);
}

// Two animators that name the same file, and a copy made from one of them at run time, must all
// point at one controller object.
TEST(Animator, ControllersAreParsedOnceAndShared) {
    Harness h;
    h.LoadText(SceneJson(R"([
      {"name": "A", "components": [{"type": "Animator", "controller": "Animations/Coin.json"}]},
      {"name": "B", "components": [{"type": "Animator", "controller": "Animations/Coin.json"}]}
    ])"));
    auto* a = h.Find("A")->GetComponent<Animator>();
    auto* b = h.Find("B")->GetComponent<Animator>();
    // Checked first, because two controllers that both failed to load would be null and compare
    // equal below.
    ASSERT_TRUE(a->controller.controller);
    EXPECT_EQ(a->controller.controller, b->controller.controller);
    GameObject* copy = h.rt().Instantiate(*h.Find("A"));
    EXPECT_EQ(copy->GetComponent<Animator>()->controller.controller, a->controller.controller);
    EXPECT_EQ(copy->GetComponent<Animator>()->CurrentState(), "Idle");
}

TEST(Animator, BadControllerDataIsOneErrorNamingFileAndFieldAndTheAnimatorIdles) {
    // Each text goes wrong in one place, and field is what the error must say about it: the path
    // of the value with its indexes, such as "transitions[0].to". The last text breaks off before
    // its end and has no field to name, so the file name is looked for.
    struct Case {
        const char* text;
        const char* field;
    } cases[] = {
        {R"({"states": [{"name": "A"}], "stats": 1})", "field \"stats\""},
        {R"({"states": []})", "field \"states\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
         "field \"transitions[0].to\""},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "position", "keys": [[0, "up"]]}]}}]})",
         "field \"states[0].clip.tracks[0].keys[0]\""},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "alpha", "keys": [[1, 0], [0.5, 1]]}]}}]})",
         "field \"states[0].clip.tracks[0].keys[1]\""},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "active", "keys": [[0, true]]}]}}]})",
         "field \"states[0].clip.tracks[0].path\""},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "sprite", "keys": [[0, "shape:star"]]}]}}]})",
         "field \"states[0].clip.tracks[0].keys[0]\""},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "spriteOffset", "keys": [[0, [0, 1, 2]]]}]}}]})",
         "field \"states[0].clip.tracks[0].keys[0]\""},
        {R"({"parameters": [{"name": "B", "type": "bool"}], "states": [{"name": "A"}, {"name": "C"}],
             "transitions": [{"from": "A", "to": "C", "conditions": [{"parameter": "B", "greater": 1}]}]})",
         "field \"transitions[0].conditions[0].greater\""},
        {R"({"parameters": [{"name": "B", "type": "bool"}], "states": [{"name": "A"}, {"name": "C"}],
             "transitions": [{"from": "A", "to": "C", "conditions": [{"parameter": "X", "equals": true}]}]})",
         "field \"transitions[0].conditions[0].parameter\""},
        {R"({"states": [{"name": "A"}, {"name": "C"}], "transitions": [{"from": "A", "to": "C"}]})",
         "field \"transitions[0]\""},
        {R"({"parameters": [{"name": "N", "type": "number"}], "states": [{"name": "A"}]})",
         "field \"parameters[0].type\""},
        {R"({"states": [{"name": "A", "speed": 1e300}]})", "field \"states[0].speed\""},
        // Whole numbers that wrap round into an int (2^64-1 to -1, 2^64-2^31 to INT_MIN).
        {R"({"parameters": [{"name": "N", "type": "int", "default": 18446744073709551615}], "states": [{"name": "A"}]})",
         "field \"parameters[0].default\""},
        {R"({"parameters": [{"name": "N", "type": "int", "default": 18446744071562067968}], "states": [{"name": "A"}]})",
         "field \"parameters[0].default\""},
        {R"({"states": [{"name": "A"})", "Test/Bad.json"},
    };
    for (const auto& c : cases) {
        Harness h;
        h.rt().GetModule<AnimationModule>()->AddController("Test/Bad.json", c.text);
        // AddController reports the mistake itself, before any scene uses the controller.
        EXPECT_EQ(h.log().Count(LogLevel::Error), 1) << c.text;
        EXPECT_TRUE(h.log().Contains("Test/Bad.json", LogLevel::Error)) << c.text;
        EXPECT_TRUE(h.log().Contains(c.field, LogLevel::Error)) << c.text << "\n"
                                                                << h.log().Entries().back().text;
        // Two animators ask for the same bad controller. Neither may add an error of its own, so
        // the failure has to be remembered for that path.
        h.LoadText(SceneJson(R"([
          {"name": "A", "components": [{"type": "Animator", "controller": "Test/Bad.json"}]},
          {"name": "B", "components": [{"type": "Animator", "controller": "Test/Bad.json"}]}])"));
        auto* a = h.Find("A")->GetComponent<Animator>();
        // With no controller bound, setting a parameter and playing a state do nothing and do not
        // warn. The one error already explains why, and warnings about unknown names would bury
        // it.
        a->SetBool("Run", true);
        a->Play("A");
        h.Frames(3);
        // An empty name is what an animator without a controller reports as its state.
        EXPECT_EQ(a->CurrentState(), "");
        EXPECT_EQ(h.log().Count(LogLevel::Error), 1) << "still one error for the whole run";
        EXPECT_EQ(h.log().Count(LogLevel::Warning), 0);
    }
}

// Three animators but two errors: A and B name the same missing file and share one line, while C's
// path, which climbs out of the data folder, gets another.
TEST(Animator, MissingControllerFileIsOneError) {
    Harness h;
    h.LoadText(SceneJson(R"([
      {"name": "A", "components": [{"type": "Animator", "controller": "Animations/Nothing.json"}]},
      {"name": "B", "components": [{"type": "Animator", "controller": "Animations/Nothing.json"}]},
      {"name": "C", "components": [{"type": "Animator", "controller": "../Scenes/Escape.json"}]}])"));
    h.Frames(2);
    EXPECT_EQ(h.log().Count(LogLevel::Error), 2);
    EXPECT_TRUE(h.log().Contains("Animations/Nothing.json", LogLevel::Error));
    EXPECT_TRUE(h.log().Contains("../Scenes/Escape.json", LogLevel::Error));
}

// The game's own controllers: each loads cleanly and answers its parameters.
TEST(Animator, GameControllersAnswerTheirParameters) {
    // The steps of a case run in order on the same animator, and earlier values still hold. In the
    // Player case Up going false leads to Run because "Run" is still true, and Down going false
    // leads to Idle because it was cleared before.
    struct Step {
        const char* parameter;
        bool value;
        const char* state;
    };
    struct Case {
        const char* file;
        const char* start;
        std::vector<Step> steps;
    } cases[] = {
        {"Animations/Player.json",
         "Idle",
         {{"Run", true, "Run"},
          {"Up", true, "Up"},
          {"Up", false, "Run"},
          {"Down", true, "Down"},
          {"Run", false, "Down"},
          {"Down", false, "Idle"}}},
        {"Animations/Door.json",
         "Closed",
         {{"SmallOpen", true, "SmallOpen"},
          {"SmallOpen", false, "Closed"},
          {"SmallOpen", true, "SmallOpen"},
          {"Open", true, "Open"},
          {"SmallOpen", false, "Open"}}},
        {"Animations/Object.json", "Inactive", {{"Active", true, "Active"}, {"Active", false, "Inactive"}}},
        {"Animations/Coin.json", "Idle", {{"Reverse", true, "Reverse"}, {"Reverse", false, "Idle"}}},
    };
    for (const auto& c : cases) {
        Harness h;
        // The object gets a SpriteRenderer so that tracks that drive one find it; the check for no
        // warnings at the end would catch a missing target.
        h.LoadText(SceneJson(std::string(R"([{"name": "Thing", "components": [{"type": "SpriteRenderer"},
            {"type": "Animator", "controller": ")") +
                             c.file + R"("}]}])"));
        auto* a = h.Find("Thing")->GetComponent<Animator>();
        h.Frames(2);
        EXPECT_EQ(a->CurrentState(), c.start) << c.file;
        for (const auto& step : c.steps) {
            a->SetBool(step.parameter, step.value);
            // Half a second and not a single frame, so that a state reached by way of another, or
            // after an exit time, has time to settle.
            h.Seconds(0.5);
            EXPECT_EQ(a->CurrentState(), step.state)
                << c.file << " after " << step.parameter << "=" << step.value;
        }
        EXPECT_EQ(h.log().Count(LogLevel::Error) + h.log().Count(LogLevel::Warning), 0) << c.file;
    }
}

}  // namespace
