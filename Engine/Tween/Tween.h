#pragma once
// Tweens: move and rotate transforms over a duration or at a speed, with eases, delays,
// loops and completion callbacks. Tweens run in game time and die with their target.
//
//   Tween::Move(transform, target, 1.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
//   Tween::MoveX(transform, 4, 2).SetSpeedBased().OnComplete([] { ... });
//   Tween::RotateBy(transform, 90, 0.3f);     // adds 90 degrees about local z
//   Tween::RotateTo(transform, -180, 0.5f);   // to an absolute z angle, through the whole difference

#include <functional>
#include <memory>
#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"

namespace engine {

enum class Ease {
    Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic, InBack, OutBack, InOutBack, InExpo, OutExpo, InOutExpo
};
template <>
struct EnumNames<Ease> {
    static constexpr bool kDefined = true;
    static const std::vector<std::string>& Names() {
        static const std::vector<std::string> n = {"Linear", "InSine",    "OutSine",   "InOutSine", "InQuad",
                                                   "OutQuad", "InOutQuad", "InCubic",   "OutCubic",  "InOutCubic",
                                                   "InBack",  "OutBack",   "InOutBack", "InExpo",    "OutExpo",
                                                   "InOutExpo"};
        return n;
    }
};
float Evaluate(Ease ease, float t);  // t in 0..1

enum class LoopType { Restart, Yoyo, Incremental };

struct TweenState;

// A handle to a running tween; empty and inert once the tween is over or killed.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<TweenState> s) : state_(std::move(s)) {}

    static Tween Move(Transform& t, Vec3 target, float duration);
    static Tween MoveX(Transform& t, float x, float duration);
    static Tween MoveY(Transform& t, float y, float duration);
    static Tween LocalMove(Transform& t, Vec3 target, float duration);
    static Tween LocalMoveX(Transform& t, float x, float duration);
    static Tween RotateBy(Transform& t, float degrees, float duration);
    static Tween RotateTo(Transform& t, float degrees, float duration);
    static Tween ScaleTo(Transform& t, Vec3 target, float duration);
    // A float driven from 'from' to 'to', handed to the setter each frame.
    static Tween Value(GameObject& owner, float from, float to, float duration, std::function<void(float)> setter);
    // Kills every tween on the transform; with complete set, jumps them to their end first.
    static int Kill(Transform& t, bool complete = false);

    Tween& SetEase(Ease e);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);  // -1: endless
    Tween& SetSpeedBased(bool speedBased = true);  // duration reads as units (degrees) per second
    Tween& SetRelative(bool relative = true);
    Tween& SetUnscaled(bool unscaled = true);      // run in real time
    Tween& OnComplete(std::function<void()> f);    // called from the tween update
    void Kill(bool complete = false);
    bool IsActive() const;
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
