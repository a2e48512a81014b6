#pragma once
// Animation state machines. A controller is data under the data folder
// (e.g. "Animations/Player.json"): parameters, states with clips, transitions on parameter
// conditions and an "any state" source. The animator applies the current clip's keys to
// its object (sprite, colour, alpha, local position/rotation/scale offsets, a collider's
// enabled flag, a child's active flag).

#include <memory>
#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/Reflection.h"

namespace engine {

struct AnimatorController;  // parsed controller data, shared between animators

// A reference to a controller file; in scene files its relative path under the data folder.
struct AnimatorControllerRef {
    std::string path;
    std::shared_ptr<const AnimatorController> controller;
};
template <>
struct FieldCodec<AnimatorControllerRef> {
    static void Read(const Json& j, AnimatorControllerRef& v, FieldContext& c);
    static Json Write(const AnimatorControllerRef& v, FieldContext& c);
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

class Animator : public Component {
    ENGINE_COMPONENT(Animator)
public:
    AnimatorControllerRef controller;
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    void Fields(FieldVisitor& f) override;

    // Setting an unknown parameter logs a warning once and does nothing.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    bool HasParameter(const std::string& name) const;
    const std::string& CurrentState() const;
    void Play(const std::string& state);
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

void InstallAnimation(Runtime& runtime);

}  // namespace engine
