#pragma once
// Small inline scenes around the character template, shared by the character, hazard and
// scene tests: floors, the character, the services it talks to and the death road's objects.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/UI/UI.h"
#include "Game/Scripts/Damaged/DamagedObjects.h"
#include "Game/Scripts/Player/IsGroundedController.h"
#include "Game/Scripts/Player/PlayerGlobalController.h"
#include "Game/Scripts/Player/PlayerInputs.h"
#include "Game/Scripts/Player/PlayerJumpController.h"
#include "Game/Scripts/Player/PlayerMovementController.h"
#include "Support/Harness.h"

namespace fakeout::test::scenes {

inline std::string Num(float v) {
    return std::to_string(v);
}

// A static block centred at (x, y) with the given tag; "extra" adds components after its collider.
inline std::string Block(const std::string& name, const std::string& tag, float x, float y, float w, float h,
                         bool trigger = false, const std::string& extra = "") {
    std::string components = R"({"type": "BoxCollider2D", "size": [)" + Num(w) + ", " + Num(h) +
                             R"(], "isTrigger": )" + (trigger ? "true" : "false") + "}";
    if (!extra.empty()) components += ", " + extra;
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" + Num(x) + ", " + Num(y) +
           R"(], "components": [)" + components + "]}";
}

// A floor whose top surface is at y = 0, from x0 to x1.
inline std::string Floor(const std::string& name, float x0, float x1, const std::string& tag = "Ground") {
    return Block(name, tag, (x0 + x1) / 2, -0.5f, x1 - x0, 1);
}

// The character template standing (feet at y) at x. rootComponents overrides or adds root
// components; overrides is the body of the template's "overrides" object; children are extra
// children of the root.
inline std::string Player(float x, float y, const std::string& rootComponents = "",
                          const std::string& overrides = "", const std::string& children = "") {
    std::string s = R"({"template": "Templates/Player.json", "id": "player", "position": [)" + Num(x) + ", " +
                    Num(y + 0.5f) + "]";
    if (!rootComponents.empty()) s += R"(, "components": [)" + rootComponents + "]";
    if (!overrides.empty()) s += R"(, "overrides": {)" + overrides + "}";
    if (!children.empty()) s += R"(, "children": [)" + children + "]";
    return s + "}";
}

// The long-lived sound effects and, unless left out, the lives keeper.
inline std::string Services(bool heartManager = true) {
    std::string s =
        R"({"name": "Services", "children": [{"name": "SfxSource", "id": "sfxSource", "active": false,
                          "components": [{"type": "AudioSource"}]}]},
                       {"name": "SoundManager", "components": [{"type": "SoundManager", "audioSourceTemplate": "#sfxSource"}]})";
    if (heartManager)
        s += R"(, {"name": "HeartManager", "tag": "HeartManager", "components": [{"type": "HeartManager"}]})";
    return s;
}

// What the death road needs; a test may leave some out.
struct DeathRoadParts {
    bool deadObject = true;
    bool effect = true;
    bool gamePanel = true;
    bool deadPanel = true;
};

// The kill service, the death effect and the two panels the death road switches.
inline std::string DeathRoad(DeathRoadParts parts = {}) {
    std::string effect = R"(, "children": [{"name": "PlayerEffect", "tag": "PlayerEffect",
                              "components": [{"type": "SpriteRenderer", "sprite": "shape:circle"}]}])";
    std::string s = R"({"name": "Effects")" + (parts.effect ? effect : "") + "}";
    if (parts.deadObject)
        s += R"(, {"name": "DeadObject", "tag": "DeadObject", "components": [{"type": "DamagedObjects"}]})";
    std::string panels;
    if (parts.gamePanel)
        panels += R"({"name": "GamePanel", "tag": "GamePanel", "components": [{"type": "RectTransform"}]})";
    if (parts.deadPanel)
        panels += std::string(panels.empty() ? "" : ", ") +
                  R"({"name": "DeadPanel", "tag": "DeadPanel", "components": [{"type": "RectTransform"}]})";
    return s + R"(, {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + panels + "]}";
}

inline std::string Scene(std::initializer_list<std::string> objects) {
    std::string body;
    for (const auto& o : objects) {
        if (o.empty()) continue;
        body += (body.empty() ? "" : ",\n") + o;
    }
    return SceneJson("[" + body + "]");
}

// Quick access to the character's parts in a loaded scene.
struct Character {
    explicit Character(Harness& h) : h_(h) {}
    engine::GameObject* root() const { return h_.Tagged("Player"); }
    engine::Rigidbody2D* body() const {
        return root() ? root()->GetComponent<engine::Rigidbody2D>() : nullptr;
    }
    IsGroundedController* sensor() const { return Part<IsGroundedController>("IsGroundedController"); }
    PlayerInputs* inputs() const { return Part<PlayerInputs>("PlayerInputs"); }
    PlayerGlobalController* driver() const { return Root<PlayerGlobalController>(); }
    PlayerMovementController* movement() const { return Root<PlayerMovementController>(); }
    PlayerJumpController* jump() const { return Root<PlayerJumpController>(); }
    engine::Vec2 velocity() const { return body()->velocity(); }
    engine::Vec3 position() const { return root()->transform().position(); }

    template <class T>
    T* Root() const {
        return root() ? root()->GetComponent<T>() : nullptr;
    }
    template <class T>
    T* Part(const std::string& tag) const {
        engine::GameObject* o = h_.Tagged(tag);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // Keyboard and game controller, as the input module hands them to the character.
    void Hold(float axis) {
        engine::Input(h_.rt()).InjectAction("Move", engine::InputPhase::Performed, {axis, 0});
    }
    void PressJump() { engine::Input(h_.rt()).InjectAction("Jump", engine::InputPhase::Started, {1, 0}); }
    void ReleaseJump() { engine::Input(h_.rt()).InjectAction("Jump", engine::InputPhase::Canceled, {0, 0}); }

private:
    Harness& h_;
};

// Runs frames until the condition holds or the time runs out; true when it held.
template <class F>
bool RunUntil(Harness& h, double seconds, F&& condition) {
    int frames = static_cast<int>(seconds / h.frameTime()) + 1;
    for (int i = 0; i < frames; ++i) {
        if (condition()) return true;
        h.Frames(1);
    }
    return condition();
}

// Centre of a UI element in screen pixels, where a finger would press it.
inline engine::Vec2 UiCentre(Harness& h, const std::string& name) {
    auto r = h.Find(name)->GetComponent<engine::RectTransform>()->CanvasRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// As in the game: the first scene's long-lived managers, then the level.
inline bool OpenLevelAfterBoot(Harness& h, const std::string& level) {
    if (!h.Load("Boot")) return false;
    h.Seconds(0.3);
    return h.Load(level);
}

}  // namespace fakeout::test::scenes
