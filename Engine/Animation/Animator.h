#pragma once
// Animation state machines. A controller is data under the data folder
// (e.g. "Animations/Player.json"): parameters, states with clips, transitions on parameter
// conditions and an "any state" source. The animator applies the current clip's keys to
// its object (sprite, colour, alpha, local position/rotation/scale offsets, a collider's
// enabled flag, a child's active flag). The file format is documented at the top of
// Animator.cpp.
//
// An animator keeps its state, time and parameters while it is disabled or its object is
// inactive, and goes on from there when it runs again. Speed 0 holds the current pose.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Reflection.h"

namespace engine {

// A reference to a controller file; in scene files its relative path under the data folder.
struct AnimatorControllerRef {
    std::shared_ptr<const AnimatorController> controller;  // first: every tick compares it
    std::string path;
};
template <>
struct FieldCodec<AnimatorControllerRef> {
    static void Read(const Json& j, AnimatorControllerRef& v, FieldContext& c);
    static void Write(const AnimatorControllerRef& v, Json& out, FieldContext& c);
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };
template <>
struct EnumNames<AnimatorUpdateMode> {
    static constexpr bool kDefined = true;
    static const std::vector<std::string>& Names() {
        static const std::vector<std::string> n = {"Normal", "UnscaledTime"};
        return n;
    }
};

// A parameter looked up once, for scripts that set it every frame. It belongs to the animator
// that gave it and to the controller bound then: after SetController (or a scene field that
// binds another file) it no longer names anything, so a parameter of the new controller that
// happens to sit at the same place is never written by mistake. Invalid ids read as the
// parameter's zero value and setting them does nothing.
struct AnimatorParameterId {
    int index = -1;
    unsigned binding = 0;  // which binding of the animator's controller gave it; 0: none
    bool valid() const { return index >= 0; }
};

// Line-aligned, its fields right after the component's flags: what every tick reads of the
// component (its flags and owner, speed, mode and controller) is on one cache line.
class alignas(64) Animator : public Component {
    ENGINE_COMPONENT(Animator)
public:
    float speed = 1;  // playback rate; 0 freezes the animation on its current frame
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;  // UnscaledTime runs at time scale 0
    AnimatorControllerRef controller;

    Animator();
    void Fields(FieldVisitor& f) override;
    // Binds a controller file from code (the scene field does this when loading); starts
    // over in its default state with default parameters.
    void SetController(const std::string& path);

    // Setting an unknown parameter logs a warning once and does nothing.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // The id of a parameter of the given type (an unknown or mistyped name logs a warning once
    // and gives an invalid id).
    AnimatorParameterId ParameterId(std::string_view name, AnimatorParameterType type) const;
    // The id is from the controller bound now (false once it changed); an invalid id from
    // the current binding is current too, so a missing name is looked up once.
    bool IsCurrent(AnimatorParameterId id) const;
    void SetBool(AnimatorParameterId id, bool value);
    bool GetBool(AnimatorParameterId id) const;
    void SetTrigger(AnimatorParameterId id);
    void ResetTrigger(AnimatorParameterId id);
    void SetFloat(AnimatorParameterId id, float value);
    float GetFloat(AnimatorParameterId id) const;
    void SetInteger(AnimatorParameterId id, int value);
    int GetInteger(AnimatorParameterId id) const;
    const std::string& CurrentState() const;  // empty without a working controller
    // Jumps to the state at its start (an unknown state logs a warning once).
    void Play(std::string_view state);
    // Time in the current state over its clip length (past 1 once a clip has played through).
    float normalizedTime() const;

    struct Impl;
    Impl* impl() const { return impl_.get(); }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Animator() override;

private:
    std::unique_ptr<Impl> impl_;
};

// Parameter ids a script keeps, of one type: looked up by name on first use, and again
// whenever the animator or its controller is not the one they were looked up on. Ids of one
// binding go stale together, so the first one's check vouches for all.
template <size_t N>
class CachedAnimatorParameters {
public:
    CachedAnimatorParameters(std::array<std::string_view, N> names, AnimatorParameterType type)
        : names_(names), type_(type) {}
    const std::array<AnimatorParameterId, N>& Of(const Animator& animator) {
        if (&animator != animator_ || !animator.IsCurrent(ids_[0])) {
            animator_ = &animator;
            for (size_t i = 0; i < N; ++i) ids_[i] = animator.ParameterId(names_[i], type_);
        }
        return ids_;
    }

private:
    std::array<std::string_view, N> names_;  // string literals
    AnimatorParameterType type_;
    const Animator* animator_ = nullptr;  // only compared, never followed
    std::array<AnimatorParameterId, N> ids_{};
};

// One cached parameter id.
class CachedAnimatorParameter {
public:
    CachedAnimatorParameter(std::string_view name, AnimatorParameterType type) : ids_({name}, type) {}
    AnimatorParameterId Of(const Animator& animator) { return ids_.Of(animator)[0]; }

private:
    CachedAnimatorParameters<1> ids_;
};

void InstallAnimation(Runtime& runtime);

}  // namespace engine
