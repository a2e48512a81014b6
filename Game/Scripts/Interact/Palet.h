#pragma once
// A conveyor belt: slides the objects resting on it left or right at 0.8 x `speed` units
// per second, or holds them, with its belt animation ("Right" bool, playback rate) in step.

#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Handle.h"

namespace fakeout {

class Palet : public engine::Component {
    ENGINE_COMPONENT(Palet)
public:
    enum class Type { Left = 0, Right = 1, Stop = 2 };

    // Belt speed factor: carried objects slide at kSlideSpeed x speed world units per second, the
    // animation plays at speed x its rate.
    float speed = 1;
    // Belt direction; read every frame, so it may change at any time.
    Type rotation = Type::Left;

    // Slide speed of the load at a speed factor of 1, in world units per second.
    static constexpr float kSlideSpeed = 0.8f;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;

    size_t CarriedCount() const { return allObject.size(); }

private:
    void BeltAnimation(Type type);
    void Rotation(Type type, engine::Transform& carried);

    // One entry per contact that began and has not ended, in order of contact.
    std::vector<engine::Handle<engine::GameObject>> allObject;
    engine::Handle<engine::Animator> animator;
    // What the handle gives, kept until the runtime next lets something go.
    engine::KeptFromHandles<engine::Animator*> animatorNow_;
    engine::CachedAnimatorParameter right{"Right", engine::AnimatorParameterType::Bool};
    // The playback rate the scene gave the belt.
    float startSpeed = 1;
};

}  // namespace fakeout

template <>
struct engine::EnumNames<fakeout::Palet::Type> {
    static constexpr bool kDefined = true;
    static const std::vector<std::string>& Names() {
        static const std::vector<std::string> n = {"Left", "Right", "Stop"};
        return n;
    }
};
