// Cost of one physics step on a level-sized world (200 bodies, 50 trigger zones, a floor of 20
// blocks): the module's whole step (transform sync, Box2D step, write-back, contact dispatch to
// components) next to a bare Box2D step of the same world. Arg 0 keeps every body awake (the
// busy case); arg 1 lets resting bodies sleep, as the game does.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <string>

#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Engine.h"
#include "Engine/Physics/PhysicsModule.h"

namespace {

// A receiver on every body and zone, like the game's contact handlers.
class PhysicsBenchCounter : public engine::Component {
    ENGINE_COMPONENT(PhysicsBenchCounter)
public:
    // One total for all six callbacks, since the benchmark only needs to know how many calls
    // reached the component.
    int64_t events = 0;
    void OnTriggerEnter2D(engine::Collider2D&) override { ++events; }
    void OnTriggerStay2D(engine::Collider2D&) override { ++events; }
    void OnTriggerExit2D(engine::Collider2D&) override { ++events; }
    void OnCollisionEnter2D(const engine::Collision2D&) override { ++events; }
    void OnCollisionStay2D(const engine::Collision2D&) override { ++events; }
    void OnCollisionExit2D(const engine::Collision2D&) override { ++events; }
};
// LevelScene names this type in its JSON, so it has to be registered before a level is loaded.
ENGINE_REGISTER_COMPONENT(PhysicsBenchCounter);

// std::to_string writes plain decimals without an exponent, for example -47.500000, which is valid
// as a JSON number.
std::string Num(float v) {
    return std::to_string(v);
}

std::string LevelScene() {
    std::string s = "{\"objects\": [";
    // A comma goes before each object but the first. Objects end in a brace, so the text ends in
    // '[' only while the list is still empty.
    auto add = [&](const std::string& o) { s += (s.back() == '[' ? "" : ",") + o; };
    // Centres run from -47.5 to 47.5 in steps of 5, so the blocks join into one floor from -50 to
    // 50 with its top at y = 0.
    for (int i = 0; i < 20; ++i)
        add(R"({"name": "Floor)" + std::to_string(i) +
            R"(", "tag": "Ground", "layer": "Ground", "position": [)" + Num(i * 5.0f - 50 + 2.5f) +
            R"(, -0.5], "components": [{"type": "BoxCollider2D", "size": [5, 1]}]})");
    // Zones stand 2 apart and are 1.5 wide, from the floor up to y = 2, so resting bodies overlap
    // many of them and keep trigger contacts going.
    for (int i = 0; i < 50; ++i)
        add(R"({"name": "Zone)" + std::to_string(i) + R"(", "position": [)" + Num(i * 2.0f - 50 + 1) +
            R"(, 1], "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [1.5, 2]},
                                     {"type": "PhysicsBenchCounter"}]})");
    // Two rows of 100 bodies, 0.95 apart and at most 0.6 wide, so neighbours start clear of each
    // other. Body i and body i + 100 share the same x and the same shape.
    for (int i = 0; i < 200; ++i) {
        std::string shape = i % 2 ? R"({"type": "CircleCollider2D", "radius": 0.3})"
                                  : R"({"type": "BoxCollider2D", "size": [0.6, 0.6]})";
        add(R"({"name": "Body)" + std::to_string(i) + R"(", "position": [)" + Num((i % 100) * 0.95f - 48) +
            ", " + Num(0.5f + (i / 100) * 1.5f) + R"(], "components": [{"type": "Rigidbody2D"}, )" + shape +
            R"(, {"type": "PhysicsBenchCounter"}]})");
    }
    return s + "]}";
}

// The runtime owns the module, so physics is valid only while rt lives. Moving a Level moves the
// pointer and not the runtime, which keeps physics valid.
struct Level {
    std::unique_ptr<engine::Runtime> rt;
    engine::PhysicsModule* physics = nullptr;
};

// Both benchmarks build their world here, so their results differ by the step they time and not by
// the scene.
Level MakeLevel(bool allowSleep) {
    engine::RuntimeConfig cfg;
    cfg.gameDir = FAKEOUT_SOURCE_GAME_DIR;
    cfg.echoLog = false;
    cfg.seed = 1;
    Level l;
    l.rt = engine::CreateRuntime(cfg, engine::EngineOptions{});
    l.rt->LoadSceneFromText("PhysicsBench", LevelScene());
    l.physics = l.rt->GetModule<engine::PhysicsModule>();
    // Set before the settling steps, so that with sleeping allowed the bodies can already be at
    // rest when timing begins.
    l.physics->world().SetAllowSleeping(allowSleep);
    // The bodies start above the floor; these steps keep their fall and landing out of the
    // measurement.
    for (int i = 0; i < 150; ++i) l.physics->FixedStep(engine::Time::kFixedStep);  // settle
    return l;
}

void BM_PhysicsStepWithDispatch(benchmark::State& state) {
    Level l = MakeLevel(state.range(0) != 0);
    auto counters = l.rt->FindObjectsOfType<PhysicsBenchCounter>();
    // Settling has already raised the counters, so they go back to 0 and the average covers timed
    // steps only.
    for (auto* c : counters) c->events = 0;
    for (auto _ : state) l.physics->FixedStep(engine::Time::kFixedStep);
    int64_t events = 0;
    for (auto* c : counters) events += c->events;
    // An average per step, because the library picks the number of iterations itself and raw
    // totals would not compare between runs.
    state.counters["events/step"] = static_cast<double>(events) / static_cast<double>(state.iterations());
    state.counters["contacts"] = l.physics->world().GetContactCount();
}
BENCHMARK(BM_PhysicsStepWithDispatch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Steps the Box2D world directly with the module's own step length and iteration counts. The gap
// to BM_PhysicsStepWithDispatch is then the cost of the work around the solver.
void BM_BareBox2DStep(benchmark::State& state) {
    Level l = MakeLevel(state.range(0) != 0);
    b2World& world = l.physics->world();
    for (auto _ : state)
        world.Step(engine::Time::kFixedStep, engine::PhysicsModule::kVelocityIterations,
                   engine::PhysicsModule::kPositionIterations);
    state.counters["contacts"] = world.GetContactCount();
}
BENCHMARK(BM_BareBox2DStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
