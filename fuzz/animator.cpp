// Animator controller loader. The input is a controller file. A controller that parses must
// hold together (every index in range, keys in time order); it is then played on an object
// with a sprite, a collider and a body, with each parameter set along the way, so that its
// keys reach the transform, the renderer and the physics.
#include "Engine/Animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/Log.h"
#include "FuzzSupport.h"

using namespace fakeout::fuzz;

namespace {

// Relative to Data, and spelled out again in kScene: both must name the same file, or the scene
// would not play the fuzzed controller.
constexpr const char* kPath = "Animations/Fuzz.json";
constexpr int kFrames = 12;

// Indexes are tested at both ends because they are signed, and a negative one would pass a test
// against the size alone.
void CheckShape(const engine::AnimatorController& c) {
    const int states = static_cast<int>(c.states.size());
    const int parameters = static_cast<int>(c.parameters.size());
    const int channels = static_cast<int>(c.channels.size());
    if (states == 0) Violation("a controller without states");
    if (c.defaultState < 0 || c.defaultState >= states) Violation("default state out of range");
    for (const auto& s : c.states) {
        if (!s.clip) Violation("state \"" + s.name + "\" without a clip");
        for (const auto& t : s.clip->tracks) {
            if (t.channel < 0 || t.channel >= channels) Violation("track channel out of range");
            // Equal times count as ordered: 0, 0.5, 0.5 passes, while 0, 0.5, 0.4 is a violation.
            if (!std::is_sorted(t.keys.begin(), t.keys.end(),
                                [](const auto& a, const auto& b) { return a.time < b.time; }))
                Violation("keys out of time order");
        }
    }
    for (const auto& t : c.transitions) {
        // Only the source may be -1: with three states, from may be -1 to 2 but to must be 0 to 2.
        if (t.from < -1 || t.from >= states || t.to < 0 || t.to >= states)
            Violation("transition state out of range");
        for (const auto& cond : t.conditions)
            if (cond.parameter < 0 || cond.parameter >= parameters)
                Violation("condition parameter out of range");
    }
}

// With gravityScale 0 the body does not fall by itself, and the child gives the object a second
// renderer and collider below it in the hierarchy.
const char* kScene = R"({"objects": [{"name": "Animated", "components": [
    {"type": "SpriteRenderer", "sprite": "shape:rect", "size": [1, 1]},
    {"type": "BoxCollider2D", "size": [1, 1]},
    {"type": "Rigidbody2D", "gravityScale": 0},
    {"type": "Animator", "controller": "Animations/Fuzz.json"}],
  "children": [{"name": "Child", "components": [{"type": "SpriteRenderer", "sprite": "shape:circle"},
                                                {"type": "CircleCollider2D", "radius": 0.5}]}]},
  {"name": "Ground", "position": [0, -2], "components": [{"type": "BoxCollider2D", "size": [10, 1]}]}]})";

}  // namespace

// Parses the text in memory first; a refusal is a normal outcome as long as its message names the
// file. Accepted text goes through the folder and a fresh runtime, so no object state carries over
// from one input to the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = AsText(data, size);
    std::string error;
    auto controller = engine::ParseAnimatorController(kPath, text, error);
    if (!controller) {
        if (error.find(kPath) == std::string::npos) Violation("the error does not name the file: " + error);
        return 0;
    }
    CheckShape(*controller);

    const std::string& game = MirrorGameDir();
    // Must come before the scene is loaded, since the Animator there refers to this file.
    // WriteFile creates no folders, so Data/Animations has to exist in the mirror already.
    if (!WriteFile(game + "/Data/" + kPath, text)) Violation("cannot write the controller");
    auto runtime = MakeRuntime(game);
    if (!runtime->LoadSceneFromText("Fuzz", kScene)) Violation("the animated scene was refused");
    engine::GameObject* object = runtime->Find("Animated");
    auto* animator = object ? object->GetComponent<engine::Animator>() : nullptr;
    if (!animator) Violation("the animated object is missing");
    for (int frame = 0; frame < kFrames; ++frame) {
        // With 12 frames this is frame 4, so frames 0 to 3 play on the controller's own defaults
        // and the remaining eight follow the change.
        if (frame == kFrames / 3) {
            for (const auto& p : controller->parameters) {
                // All four setters are called for each parameter whatever its declared type, so
                // calls that do not match the type are exercised as well.
                animator->SetTrigger(p.name);
                animator->SetBool(p.name, true);
                animator->SetFloat(p.name, 1.5f);
                animator->SetInteger(p.name, 2);
            }
        }
        runtime->RunFrames(1);
    }
    return 0;
}
