#pragma once
// Parsed animator controller data: parameters, states with clips, transitions. Read-only once
// parsed and shared by every animator that uses the same file. The file format is documented
// at the top of Animator.cpp.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Draw/Sprite.h"

namespace engine {

enum class AnimatorParameterType { Bool, Trigger, Float, Int };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultBool = false;
    float defaultFloat = 0;
    int defaultInt = 0;
};

enum class AnimatedProperty {
    Position,
    Rotation,
    Scale,
    Color,
    Alpha,
    SpriteOffset,
    SpriteSize,
    Sprite,
    ColliderEnabled,
    Enabled,
    Active
};

// What a track drives; tracks of different clips that drive the same thing share one channel,
// so that a state that leaves it out can hand it back.
struct AnimationChannel {
    AnimatedProperty property = AnimatedProperty::Position;
    std::string path;       // child path from the animator's object; empty: the object itself
    std::string component;  // Enabled: the component type name
    bool absolute = false;  // transform, colour and sprite geometry: values replace instead of layering
    bool operator==(const AnimationChannel&) const = default;
};

struct AnimationKey {
    float time = 0;
    Vec3 vector{};  // position or sprite offset or value, scale or size factor, rotation (x), alpha (x)
    Color color{};
    bool flag = false;
    Sprite sprite;
};

struct AnimationTrack {
    int channel = 0;
    bool step = false;               // hold each key until the next instead of blending
    bool hasZ = false;               // position and scale keys gave a z
    std::vector<AnimationKey> keys;  // by time
    // The keys' times and vectors again, packed on their own when the track is parsed: the
    // per-frame key search and blend read only these (keys holds strings and sprites).
    std::vector<float> times;
    std::vector<Vec3> vectors;
};

struct AnimationClip {
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
};

// The time into a clip of the given length (> 0) played on a loop after t (>= 0) seconds: t
// modulo length, the very value std::fmod gives, at a fraction of the cost of glibc's fmodf
// (which takes a step per bit of t / length).
float LoopClipTime(float t, float length);
namespace detail {
// Below this many loops, whole multiples of a clip length are exact in double.
inline constexpr double kExactLoops = 268435456.0;
}  // namespace detail

// A looping clip's length with what finding a time on its loop needs, worked out once.
struct ClipLoop {
    ClipLoop() = default;
    explicit ClipLoop(float l) : length(l), span(l), exactBelow(span * detail::kExactLoops) {}
    float length = 0;
    double span = 0;        // the length in double
    double exactBelow = 0;  // below this time, fewer than 2^28 loops have played
};
// The same value, trying first the loop the last call found, which starts at `loopStart` (a
// whole number of lengths, fewer than 2^28, which it updates; 0 always does): a clip played on
// finds its time without a division (inline, as it runs for every looping animator every frame).
float LoopClipTime(float t, const ClipLoop& loop, double& loopStart);
// LoopClipTime when the loop it tried was not t's: works the loop out afresh.
float LoopClipTimeAfresh(float t, const ClipLoop& loop, double& loopStart);

inline float LoopClipTime(float t, const ClipLoop& loop, double& loopStart) {
    // With fewer than 2^28 loops, t - loopStart is exact (see LoopClipTime above); when it lies
    // in [0, length) it is the true remainder, which the division gives too.
    const double tt = t;
    if (tt < loop.exactBelow) {
        const double r = tt - loopStart;
        if (r >= 0 && r < loop.span) return static_cast<float>(r);
    }
    return LoopClipTimeAfresh(t, loop, loopStart);
}

enum class ConditionMode { Trigger, Equals, NotEquals, Greater, Less };

struct AnimatorCondition {
    int parameter = 0;
    ConditionMode mode = ConditionMode::Equals;
    bool flag = false;
    float number = 0;
    int integer = 0;
};

struct AnimatorTransition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;  // normalised time of the source state
    bool canTransitionToSelf = false;
};

struct AnimatorStateData {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // never null
    float speed = 1;
};

struct AnimatorController {
    std::string path;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransition> transitions;  // in file order
    std::vector<AnimationChannel> channels;
    int defaultState = 0;

    int ParameterIndex(std::string_view name) const;
    int StateIndex(std::string_view name) const;
};

// Parses controller text; on failure returns null and sets error to one line naming the file
// and the field.
std::shared_ptr<const AnimatorController> ParseAnimatorController(const std::string& path,
                                                                  const std::string& text,
                                                                  std::string& error);

}  // namespace engine
