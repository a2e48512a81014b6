#include "Game/Scripts/Global/CameraController.h"

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Render/Renderers.h"
#include "Game/Scripts/Global/Tags.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(CameraController);

void CameraController::Fields(engine::FieldVisitor& f) {
    f("targetPlayer", targetPlayer);
    f("offset", offset);
    f("smoothSpeed", smoothSpeed);
    f("xOffset", xOffset);
    f("yOffset", yOffset);
}

float CameraController::Limit(float value, float lower, float upper) {
    if (value < lower) return lower;
    if (value > upper) return upper;
    return value;
}

void CameraController::Start() {
    player.Reset(runtime().FindWithTag(tags::kPlayer));
    leftLimit.Reset(gameObject()->FindChild("LeftLimit"));
    rightLimit.Reset(gameObject()->FindChild("RightLimit"));
    topLimit.Reset(gameObject()->FindChild("TopLimit"));
    bottomLimit.Reset(gameObject()->FindChild("BottomLimit"));
    followed_.Forget();

    std::vector<std::string> missing;
    if (!player) missing.emplace_back("an active object tagged \"Player\"");
    if (!leftLimit) missing.emplace_back("the child \"LeftLimit\"");
    if (!rightLimit) missing.emplace_back("the child \"RightLimit\"");
    if (!topLimit) missing.emplace_back("the child \"TopLimit\"");
    if (!bottomLimit) missing.emplace_back("the child \"BottomLimit\"");
    if (!missing.empty()) {
        std::string text = "CameraController on \"" + gameObject()->Path() + "\" in scene \"" +
                           runtime().ActiveSceneName() + "\" does not follow: it needs ";
        for (size_t i = 0; i < missing.size(); ++i) text += (i ? ", " : "") + missing[i];
        log().Error(text);
        return;
    }

    // The markers stay where they were authored while the camera moves.
    for (auto* marker : {&leftLimit, &rightLimit, &topLimit, &bottomLimit}) {
        (*marker)->SetParent(nullptr, true);
        if (auto* sprite = (*marker)->GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(false);
    }
    ready = true;
    if (targetPlayer) {
        const engine::Vec2 target = Target(*player, *leftLimit, *rightLimit, *topLimit, *bottomLimit);
        transform().SetPosition(engine::Vec3(target.x, target.y, transform().position().z));
    }
}

namespace {
bool SameBits(engine::Vec3 a, engine::Vec3 b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}
}  // namespace

engine::Vec2 CameraController::Target(const engine::GameObject& followed, const engine::GameObject& left,
                                      const engine::GameObject& right, const engine::GameObject& top,
                                      const engine::GameObject& bottom) const {
    // A character taken out after a death is only inactive: its last position still counts.
    const engine::Vec3 target = followed.transform().position();
    // World positions are cached by the transforms themselves: reading them is cheap.
    const float x = Limit(target.x + offset.x, left.transform().position().x + xOffset,
                          right.transform().position().x - xOffset);
    const float y = Limit(target.y + offset.y, bottom.transform().position().y + yOffset,
                          top.transform().position().y - yOffset);
    return {x, y};
}

void CameraController::LateUpdate() {
    if (!ready || !targetPlayer) return;
    // Each asked for once: none can go before the frame ends, as destruction waits for it.
    const Followed& now = followed_.Get(runtime().Releases(), [&](Followed& f) {
        f = {player.Get(), leftLimit.Get(), rightLimit.Get(), topLimit.Get(), bottomLimit.Get()};
    });
    const engine::GameObject* followed = now.player;
    const engine::GameObject* left = now.left;
    const engine::GameObject* right = now.right;
    const engine::GameObject* top = now.top;
    const engine::GameObject* bottom = now.bottom;
    if (!followed || !left || !right || !top || !bottom) {
        // A destroyed target never comes back: the camera stops for good.
        ready = false;
        log().Error("CameraController on \"" + gameObject()->Path() +
                    "\" stopped following: its character or a limit marker was destroyed");
        return;
    }
    const engine::Vec2 target = Target(*followed, *left, *right, *top, *bottom);
    engine::Transform& self = transform();
    const engine::Vec3 current = self.position();
    const float t = engine::mathf::Clamp01(smoothSpeed);
    const engine::Vec3 next(current.x + (target.x - current.x) * t, current.y + (target.y - current.y) * t,
                            current.z);
    // A top-level camera at rest is not written: its local position is what the write would
    // store, to the bit, and a write would make everything below it work out its place in the
    // world again. Below a parent a write goes through the parent's inverse, whose rounding stays.
    if (!gameObject()->parent() && SameBits(next, self.localPosition())) return;
    self.SetPosition(next);
}

}  // namespace fakeout
