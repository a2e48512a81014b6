// Rules every level scene keeps (the level list, its "Plus" and "Back" twins and the example
// level): what a level places can be met by the character, and every hazard and trick trigger
// lies within the character's measured reach of something it can stand on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Collider2D.h"
#include "Game/Player/Reach.h"
#include "Game/Scripts/Player/PlayerJumpController.h"
#include "Support/LevelBot.h"

using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

namespace fs = std::filesystem;

struct Box2 {
    float x0 = std::numeric_limits<float>::max(), y0 = std::numeric_limits<float>::max();
    float x1 = std::numeric_limits<float>::lowest(), y1 = std::numeric_limits<float>::lowest();
    void Add(engine::Vec2 p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    bool empty() const { return x0 > x1; }
};

// The collider's outline in world space (rotation and scale included).
Box2 Bounds(const engine::Collider2D& c) {
    engine::ColliderGeometry g;
    c.Geometry(g);
    std::vector<engine::Vec2> local;
    const engine::Vec2 o = g.offset;
    switch (g.kind) {
        case engine::ColliderGeometry::Kind::Box:
        case engine::ColliderGeometry::Kind::Capsule: {
            const engine::Vec2 e{g.size.x / 2 + g.radius, g.size.y / 2 + g.radius};
            local = {{o.x - e.x, o.y - e.y},
                     {o.x + e.x, o.y - e.y},
                     {o.x + e.x, o.y + e.y},
                     {o.x - e.x, o.y + e.y}};
            break;
        }
        case engine::ColliderGeometry::Kind::Circle:
            local = {{o.x - g.radius, o.y - g.radius},
                     {o.x + g.radius, o.y + g.radius},
                     {o.x - g.radius, o.y + g.radius},
                     {o.x + g.radius, o.y - g.radius}};
            break;
        default:
            for (auto p : g.points) local.push_back({p.x + o.x, p.y + o.y});
    }
    Box2 b;
    for (auto p : local) b.Add(c.transform().TransformPoint(p));
    return b;
}

// The game's own component classes: one header each under Game/Scripts.
const std::set<std::string>& GameComponents() {
    static const std::set<std::string> names = [] {
        std::set<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(fakeout::test::GameDir() + "/Scripts"))
            if (e.path().extension() == ".h") out.insert(e.path().stem().string());
        return out;
    }();
    return names;
}

// Components that act on the whole scene or only through other objects, wherever they sit.
// Enemies that come to the character count as met wherever they start.
const std::set<std::string> kSceneWide = {"CoinManager",           "CameraController",
                                          "DamagedObjects",        "LoaderController",
                                          "SoundManager",          "MusicManager",
                                          "HeartManager",          "Levels",
                                          "LanguageManager",       "IARManager",
                                          "SingleSoundController", "FlyingEnemy",
                                          "GhostFollower",         "Gost",
                                          "NarratorController",    "Wait",
                                          "WalkDarkStopLight",     "LightIntensityController"};

// Components whose object the character meets by touch: hazards and trick triggers.
const std::set<std::string> kTriggers = {"DamagedObjects",   "CameraDead", "FakeDoor",       "PassageIcon",
                                         "DialogueObject",   "OtherDoor",  "DoorController", "Switch",
                                         "ButtonController", "Key",        "Coin",           "BlackCoin",
                                         "DownUpPortal",     "Electiric",  "MoveSpike",      "DamagedLight"};

// Out of reach today and moved by the level rewrite; each line is one known fault.
struct Known {
    const char* scene;
    const char* object;
};
const std::vector<Known> kKnownOutOfReach = {};

bool IsFloor(const engine::GameObject& o) {
    for (const char* tag : {"Ground", "IceGround", "Box", "Wind"})
        if (o.CompareTag(tag)) return true;
    return false;
}

bool OnCharacter(const engine::GameObject& o) {
    for (const engine::GameObject* p = &o; p; p = p->parent())
        if (p->CompareTag("Player")) return true;
    return false;
}

std::vector<std::string> LevelScenes() {
    std::vector<std::string> out = fakeout::test::LevelScenes();
    const size_t listed = out.size();
    for (size_t i = 0; i < listed; ++i)
        for (const char* twin : {"Plus", "Back"})
            if (fs::exists(fakeout::test::GameDir() + "/Scenes/" + out[i] + twin + ".json"))
                out.push_back(out[i] + twin);
    out.push_back("SampleScene");
    return out;
}

// One line for each placed thing the character cannot meet; known faults left out unless asked.
std::string ReachFaults(const std::string& scene, bool withKnown) {
    Harness h;
    if (!h.Load("Boot")) return "the first scene does not load";
    h.Seconds(0.3);
    if (!h.Load(scene)) return scene + " does not load";
    h.Frames(2);

    engine::GameObject* hero = h.Tagged("Player");
    if (!hero) return scene + " has no character";
    auto* jump = hero->GetComponent<fakeout::PlayerJumpController>();
    static const Reach plain = MeasureReach();
    static const Reach colour = MeasureReach("\"colorActive\": true");
    const Reach& reach = jump && jump->colorActive ? colour : plain;

    // What the character can stand on: the tops of solid floors, also those a trick shows
    // later (a bridge after a dialogue, a lever's walkway).
    std::vector<Box2> floors;
    h.rt().ForEachObject([&](engine::GameObject& o) {
        if (!IsFloor(o) || OnCharacter(o)) return;
        for (auto* c : o.GetComponents<engine::Collider2D>())
            if (!c->isTrigger) floors.push_back(Bounds(*c));
    });
    if (floors.empty()) return scene + " has nothing to stand on";
    // From a floor the body covers up to its top at the apex, a jump's length beyond either
    // end, and anything below (a fall).
    auto reachable = [&](const Box2& b) {
        for (const Box2& f : floors)
            if (b.x1 >= f.x0 - reach.length && b.x0 <= f.x1 + reach.length && b.y0 <= f.y1 + reach.headApex)
                return true;
        return false;
    };

    std::string faults;
    h.rt().ForEachObject([&](engine::GameObject& o) {
        if (!o.activeInHierarchy() || OnCharacter(o) || o.CompareTag("DeadObject")) return;
        std::vector<std::string> placed;
        bool trigger = false;
        for (const auto& c : o.components()) {
            const std::string type = c->TypeName();
            if (!GameComponents().count(type) || kSceneWide.count(type)) continue;
            placed.push_back(type);
            trigger = trigger || kTriggers.count(type) > 0;
        }
        if (placed.empty()) return;
        Box2 b;
        for (auto* c : o.GetComponents<engine::Collider2D>()) {
            Box2 cb = Bounds(*c);
            b.Add({cb.x0, cb.y0});
            b.Add({cb.x1, cb.y1});
        }
        // Without a collider of its own the component acts through other objects or the
        // scene; only a touch trigger must have one.
        if (b.empty()) {
            if (trigger) faults += o.Path() + " (" + placed.front() + ") has no collider to be touched\n";
            return;
        }
        if (reachable(b)) return;
        for (const Known& k : kKnownOutOfReach)
            if (!withKnown && scene == k.scene && o.name() == k.object) return;
        faults += o.Path() + " (" + placed.front() + ") at x " + std::to_string(b.x0) + ".." +
                  std::to_string(b.x1) + ", y " + std::to_string(b.y0) + ".." + std::to_string(b.y1) +
                  " is out of the character's reach\n";
    });
    return faults;
}

class LevelRules : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelRules, EverythingPlacedIsWithinTheCharactersReach) {
    EXPECT_EQ(ReachFaults(GetParam(), false), "") << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Scenes, LevelRules, ::testing::ValuesIn(LevelScenes()),
                         [](const auto& info) { return info.param; });

// The known faults are still faults: once one is mended, its line goes.
TEST(LevelRules, KnownFaultsAreStillOutOfReach) {
    for (const Known& k : kKnownOutOfReach)
        EXPECT_NE(ReachFaults(k.scene, true).find(std::string(k.object) + " ("), std::string::npos)
            << k.scene << " " << k.object << " is within reach now: drop its line";
}

}  // namespace
