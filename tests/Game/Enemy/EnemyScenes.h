#pragma once
// Small inline scene parts for the enemy and gun tests: template instances, a stand-in for
// the character that tests can move at will, walls on chosen layers, and guns around a
// harmless bullet.

#include <string>

#include "Game/Player/PlayerScenes.h"

namespace fakeout::test::enemies {

using scenes::Num;

// An instance of a template at (x, y). components: fields of its root components; overrides:
// the body of its "overrides" object; more: extra members of the instance ("scale": ...).
inline std::string Instance(const std::string& file, const std::string& name, float x, float y,
                            const std::string& components = "", const std::string& overrides = "",
                            const std::string& more = "") {
    std::string s = R"({"template": "Templates/)" + file + R"(", "name": ")" + name + R"(", "position": [)" +
                    Num(x) + ", " + Num(y) + "]";
    if (!components.empty()) s += R"(, "components": [)" + components + "]";
    if (!overrides.empty()) s += R"(, "overrides": {)" + overrides + "}";
    if (!more.empty()) s += ", " + more;
    return s + "}";
}

// Something tagged "Player" that only has a position and a facing (the sign of its scale).
inline std::string Target(float x, float y, float facing = 1) {
    return R"({"name": "Target", "tag": "Player", "position": [)" + Num(x) + ", " + Num(y) +
           R"(], "scale": [)" + Num(facing) + ", 1]}";
}

// A stand-in for the character's body that touches triggers: a kinematic box tagged "Player".
inline std::string Toucher(float x, float y) {
    return R"({"name": "Toucher", "tag": "Player", "layer": "Player", "position": [)" + Num(x) + ", " +
           Num(y) +
           R"(], "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"},
                                 {"type": "BoxCollider2D", "size": [0.8, 0.8]}]})";
}

// A static box centred at (x, y) with a tag and a layer.
inline std::string Wall(const std::string& name, float x, float y, float w, float h, const std::string& tag,
                        const std::string& layer = "Default") {
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "layer": ")" + layer +
           R"(", "position": [)" + Num(x) + ", " + Num(y) +
           R"(], "components": [{"type": "BoxCollider2D", "size": [)" + Num(w) + ", " + Num(h) + "]}]}";
}

// Moves an object, its body too when it has one.
inline void Teleport(engine::GameObject& o, engine::Vec2 p) {
    if (auto* rb = o.GetComponent<engine::Rigidbody2D>())
        rb->SetPosition(p);
    else
        o.transform().SetPosition(engine::Vec3(p, o.transform().position().z));
}

// Dead as the death road leaves it: character gone, death panel shown, game panel hidden.
inline bool Died(Harness& h) {
    return !h.Tagged("Player") && h.Tagged("DeadPanel") && !h.Tagged("GamePanel");
}

}  // namespace fakeout::test::enemies

namespace fakeout::test::guns {

using enemies::Num;

// An inactive scene object that pools copy: a kinematic trigger with a Bullet and a straight
// flight, and no kill component, so a test's stand-in survives its hits.
inline std::string BulletModel() {
    return R"({"name": "Model", "id": "model", "active": false, "layer": "Ignore Raycast", "components": [
                {"type": "Rigidbody2D", "bodyType": "Kinematic"},
                {"type": "CircleCollider2D", "radius": 0.15, "isTrigger": true},
                {"type": "Bullet"}, {"type": "FireBullet", "speed": 5}]})";
}

// The gun template at (x, y), turned by `rotation`, detecting within `radius`, firing copies of
// the bullet model; gunFields are extra fields of its Gun.
inline std::string GunAt(float x, float y, float rotation, const std::string& gunFields, int poolSize = 10,
                         float radius = 3, const std::string& bullet = "#model") {
    return R"({"template": "Templates/Gun.json", "name": "Gun", "position": [)" + Num(x) + ", " + Num(y) +
           R"(], "rotation": )" + Num(rotation) + R"(, "components": [
              {"type": "CircleCollider2D", "radius": )" +
           Num(radius) + R"(},
              {"type": "BulletPool", "bulletTemplate": )" +
           (bullet.empty() ? "null" : "\"" + bullet + "\"") + R"(, "poolSize": )" + std::to_string(poolSize) +
           R"(},
              {"type": "Gun")" +
           gunFields + "}]}";
}

}  // namespace fakeout::test::guns
