/*
 * Carries objects by shifting their positions directly, without forces or velocities. Collision
 * events add and remove entries in allObject, and Update first sets the animator from the current
 * direction and speed, then moves each listed object that still exists. Both steps read the same
 * rotation and speed, which keeps picture and motion together.
 */
#include "Interact/Palet.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Physics2D.h"
#include "Global/Tags.h"
#include "Interact/Riders.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(Palet);

namespace {

// The tags of the objects the belt carries.
constexpr std::array<std::string_view, 7> kCarriedTags{
    tags::kPlayer, tags::kChicken, tags::kMiniBox, tags::kGround, tags::kEnemy, tags::kEgg, tags::kBox};

}  // namespace

void Palet::Fields(engine::FieldVisitor& f) {
    f("speed", speed);
    f("rotation", rotation);
}

void Palet::Start() {
    allObject.clear();
    animator.Reset(gameObject()->GetComponent<engine::Animator>());
    // Drops a pointer kept from before, so the next BeltAnimation asks the handle just set.
    animatorNow_.Forget();
    if (animator) {
        // BeltAnimation overwrites the animator's speed every frame, so the original rate has to
        // be saved first. With a rate of 1.5 and speed 2 it plays at 3 each frame rather than
        // doubling again and again.
        startSpeed = animator->speed;
    } else {
        log().Warning("Palet on \"" + gameObject()->Path() +
                      "\": no Animator; the belt carries without animation");
    }
}

void Palet::Update() {
    BeltAnimation(rotation);
    for (size_t i = 0; i < allObject.size(); ++i)
        if (engine::GameObject* o = allObject[i].Get()) Rotation(rotation, o->transform());
}

void Palet::BeltAnimation(Type type) {
    engine::Animator* a =
        animatorNow_.Get(runtime().Releases(), [&](engine::Animator*& now) { now = animator.Get(); });
    if (!a) return;
    a->speed = speed * startSpeed;
    switch (type) {
        case Type::Left:
            a->SetBool(right.Of(*a), false);
            break;
        case Type::Right:
            a->SetBool(right.Of(*a), true);
            break;
        case Type::Stop:
            // Overrides the rate set above. "Right" keeps its last value, and the rate returns on
            // the first frame with another direction.
            a->speed = 0;
            break;
    }
}

void Palet::Rotation(Type type, engine::Transform& carried) {
    float dx = 0;
    switch (type) {
        case Type::Left:
            // At speed 2 and a 0.02 s frame this is -0.8 x 2 x 0.02 = -0.032 units. A negative
            // speed would reverse both directions.
            dx = -kSlideSpeed * speed * time().deltaTime;
            break;
        case Type::Right:
            dx = kSlideSpeed * speed * time().deltaTime;
            break;
        case Type::Stop:
            return;
    }
    const engine::Vec3 p = carried.position();
    carried.SetPosition(engine::Vec3{p.x + dx, p.y, p.z});
}

void Palet::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.gameObject && HasAnyTag(*collision.gameObject, kCarriedTags))
        allObject.emplace_back(collision.gameObject);
}

void Palet::OnCollisionExit2D(const engine::Collision2D& collision) {
    if (!collision.gameObject || !HasAnyTag(*collision.gameObject, kCarriedTags)) return;
    auto it = std::find_if(
        allObject.begin(), allObject.end(),
        [&](const engine::Handle<engine::GameObject>& h) { return h.Get() == collision.gameObject; });
    // Removes one entry per ended contact, so an object touching with two colliders is carried
    // until both have left. The end check matters because erasing end() is undefined.
    if (it != allObject.end()) allObject.erase(it);
}

}  // namespace fakeout
