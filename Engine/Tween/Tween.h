#pragma once
// Tweens: move, rotate and scale objects over a duration or at a speed, with eases, delays,
// loops and completion callbacks. Tweens run in game time and die with their target.
//
//   Tween::Move(*gameObject(), target, 1.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
//   Tween::MoveX(*gameObject(), 4, 2).SetSpeedBased().OnComplete([] { ... });
//   Tween::RotateBy(*gameObject(), 90, 0.3f);     // adds 90 degrees about local z
//   Tween::RotateTo(*gameObject(), -180, 0.5f);   // to an absolute z angle, through the whole difference
//
// Tweens take the object rather than its transform: the object leads to the runtime that
// advances them and to the life token that ends them.
//
// Timing: a tween takes its start value when it starts, that is at its first update after
// the delay. It is advanced in the tween phase of every frame, the frame it was made in
// included; one made inside a completion callback first moves on the next frame. The
// completion callback runs from the tween phase (or from Kill(true)), never from the call
// that made the tween, and never for endless loops. A tween whose target is destroyed is
// dropped without a callback.

#include <functional>
#include <memory>
#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/InlineFunction.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InExpo,
    OutExpo,
    InOutExpo
};
template <>
struct EnumNames<Ease> {
    static constexpr bool kDefined = true;
    static const std::vector<std::string>& Names() {
        static const std::vector<std::string> n = {"Linear",    "InSine",     "OutSine",   "InOutSine",
                                                   "InQuad",    "OutQuad",    "InOutQuad", "InCubic",
                                                   "OutCubic",  "InOutCubic", "InBack",    "OutBack",
                                                   "InOutBack", "InExpo",     "OutExpo",   "InOutExpo"};
        return n;
    }
};
// Eased progress of t in 0..1 (clamped); the back eases leave 0..1 (overshoot 1.70158).
float Evaluate(Ease ease, float t);

// Restart jumps back to the start value; Yoyo plays every other loop backwards (the ease
// mirrored); Incremental starts each loop where the last one ended.
enum class LoopType { Restart, Yoyo, Incremental };
template <>
struct EnumNames<LoopType> {
    static constexpr bool kDefined = true;
    static const std::vector<std::string>& Names() {
        static const std::vector<std::string> n = {"Restart", "Yoyo", "Incremental"};
        return n;
    }
};

struct TweenState;

// Callbacks kept inside the tween itself: a platform starting a leg every few seconds allocates
// nothing for the handles its callback captures.
using TweenCallback = InlineFunction<void()>;
using TweenSetter = InlineFunction<void(float)>;

// A handle to a running tween; empty and inert once the tween is over or killed.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<TweenState> s) : state_(std::move(s)) {}

    // World position, all axes or one.
    static Tween Move(GameObject& target, Vec3 to, float duration);
    static Tween MoveX(GameObject& target, float x, float duration);
    static Tween MoveY(GameObject& target, float y, float duration);
    // Local position (relative to the parent).
    static Tween LocalMove(GameObject& target, Vec3 to, float duration);
    static Tween LocalMoveX(GameObject& target, float x, float duration);
    static Tween LocalMoveY(GameObject& target, float y, float duration);
    // Adds the angle to the local z rotation.
    static Tween RotateBy(GameObject& target, float degrees, float duration);
    // To an absolute world z angle, through the whole numeric difference (0 to -180 passes -90;
    // 350 to 10 turns back through 180).
    static Tween RotateTo(GameObject& target, float degrees, float duration);
    // Local scale.
    static Tween ScaleTo(GameObject& target, Vec3 to, float duration);
    // A float driven from 'from' to 'to', handed to the setter each frame; dies with the owner.
    static Tween Value(GameObject& owner, float from, float to, float duration, TweenSetter setter);
    // Kills every tween on the object (not its children); with complete set, jumps them to
    // their end first. Returns how many were running.
    static int Kill(GameObject& target, bool complete = false);
    // Number of running tweens on the object.
    static int CountOn(GameObject& target);

    Tween& SetEase(Ease e);  // default OutQuad
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);  // -1: endless
    Tween& SetSpeedBased(bool speedBased = true);  // duration reads as units (degrees) per second
    Tween& SetRelative(bool relative = true);      // the end value is added to the start value
    Tween& SetUnscaled(bool unscaled = true);      // run in real time
    Tween& OnComplete(TweenCallback f);            // called from the tween update
    // With complete set: jumps to the end and calls the completion callback (not for endless loops).
    void Kill(bool complete = false);
    bool IsActive() const;  // not yet completed nor killed, target alive
    bool IsPlaying() const;
    void Pause();
    void Play();

private:
    std::weak_ptr<TweenState> state_;
};

// The module that advances tweens after the routines of each frame.
class TweenModule;
void InstallTweens(Runtime& runtime);

}  // namespace engine
