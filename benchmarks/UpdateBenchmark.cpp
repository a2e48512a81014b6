// Update, physics and contacts of a real level per frame (a headless frame: no drawing), next
// to its floor: a bare Box2D world built from the same level's own bodies and fixtures and
// stepped as often as the level stepped in that frame, with no listener and no game around it.
// The bare bodies sleep and wake as the game's do (and drop out when the game destroys
// theirs), so the floor steps what the game steps. Both are timed frame by frame in the same
// process; the counters give p50 and p99 of each in microseconds, their ratio, and the mean
// number of awake moving bodies in either world.
//
// A running character may die before the level is reopened: the frames after that are the
// death screen over a level that goes on moving, next to a floor at rest. `alive_share` is the
// share of timed frames with the character still there and `alive_ratio_p50` the ratio of
// those frames alone, so a figure can be told apart from what the death screen costs.
//
//   build/default/benchmarks/fakeout_benchmarks --benchmark_filter=LevelFrame
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Engine.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics/PhysicsModule.h"
#include "Global/Tags.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Frames between restarts of the level when the character runs, so it never reaches the end.
constexpr int kRunFrames = 150;
constexpr int kIterations = 3000;

// A body of the level's world and its copy in the bare one.
struct BodyPair {
    b2Body* game;  // null once the game destroyed it (a character that died)
    b2Body* bare;
    bool awake = false;  // the game's body was awake at the start or the end of the frame
    bool seen = false;
};

// Finds each pair's game body in the game's world (a destroyed body's pointer is never
// followed) and notes whether it is awake; `keep` ors that into what is noted already.
void Observe(b2World& game, std::vector<BodyPair>& pairs, bool keep) {
    for (BodyPair& p : pairs) {
        p.seen = false;
        if (!keep) p.awake = false;
    }
    for (b2Body* b = game.GetBodyList(); b; b = b->GetNext())
        for (BodyPair& p : pairs)
            if (p.game == b) {
                p.seen = true;
                p.awake = p.awake || b->IsAwake();
                break;
            }
    for (BodyPair& p : pairs)
        if (!p.seen) p.game = nullptr;
}

// A copy of every body and fixture of a world: type, pose, velocities, damping, mass and shapes.
std::unique_ptr<b2World> CopyWorld(b2World& from, std::vector<BodyPair>& pairs) {
    pairs.clear();
    auto to = std::make_unique<b2World>(from.GetGravity());
    to->SetAllowSleeping(from.GetAllowSleeping());
    for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.allowSleep = b->IsSleepingAllowed();
        def.awake = b->IsAwake();
        def.fixedRotation = b->IsFixedRotation();
        def.bullet = b->IsBullet();
        def.enabled = b->IsEnabled();
        def.gravityScale = b->GetGravityScale();
        b2Body* copy = to->CreateBody(&def);
        if (b->GetType() != b2_staticBody) pairs.push_back({b, copy});
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.restitutionThreshold = f->GetRestitutionThreshold();
            fd.density = f->GetDensity();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            copy->CreateFixture(&fd);
        }
        if (b->GetType() == b2_dynamicBody) {
            b2MassData md;
            b->GetMassData(&md);
            copy->SetMassData(&md);
        }
    }
    return to;
}

struct Level {
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<b2World> bare;
    std::vector<BodyPair> pairs;
};

// As in the game: the first scene's long-lived managers, then the level.
void Open(Level& l, const std::string& level, bool run) {
    if (!l.rt) {
        engine::RuntimeConfig cfg;
        cfg.gameDir = FAKEOUT_SOURCE_GAME_DIR;
        cfg.echoLog = false;
        cfg.seed = 1;
        l.rt = engine::CreateRuntime(cfg, engine::EngineOptions{});
        l.rt->LoadScene("Boot");
        l.rt->RunFor(0.3, kFrame);
    }
    l.rt->LoadScene(level);
    l.rt->RunFrames(30, kFrame);  // warm-up: starts, first contacts, caches
    engine::Input(*l.rt).InjectAction("Move", engine::InputPhase::Performed, {run ? 1.0f : 0.0f, 0});
    l.rt->RunFrames(2, kFrame);
    l.bare = CopyWorld(l.rt->GetModule<engine::PhysicsModule>()->world(), l.pairs);
}

int Awake(b2World& w) {
    int n = 0;
    for (const b2Body* b = w.GetBodyList(); b; b = b->GetNext())
        n += b->GetType() != b2_staticBody && b->IsEnabled() && b->IsAwake();
    return n;
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
    return v[i];
}

void BM_LevelFrame(benchmark::State& state, const char* level, bool run) {
    using Clock = std::chrono::steady_clock;
    Level l;
    Open(l, level, run);
    std::vector<double> game, floor, gameAlive, floorAlive;
    for (auto* v : {&game, &floor, &gameAlive, &floorAlive}) v->reserve(8192);
    int sinceOpen = 0;
    double awakeGame = 0, awakeFloor = 0;
    for (auto _ : state) {
        if (run && ++sinceOpen > kRunFrames) {
            Open(l, level, run);
            sinceOpen = 0;
        }
        const double fixedBefore = l.rt->time().fixedTime;
        b2World& world = l.rt->GetModule<engine::PhysicsModule>()->world();
        Observe(world, l.pairs, false);
        auto t0 = Clock::now();
        l.rt->Frame(kFrame);
        auto t1 = Clock::now();
        const int steps =
            static_cast<int>(std::lround((l.rt->time().fixedTime - fixedBefore) / engine::Time::kFixedStep));
        // The floor steps the bodies the game kept awake in this frame (its character, whose
        // controller sets its velocity every step, a moving platform), lets the others sleep
        // and drops what the game destroyed: left alone, the copy's bodies either all fall
        // asleep (idle) or its character runs and falls on for ever where the game's died.
        Observe(world, l.pairs, true);
        for (BodyPair& p : l.pairs) {
            if (!p.game) {
                if (p.bare->IsEnabled()) p.bare->SetEnabled(false);
            } else if (p.bare->IsAwake() != p.awake) {
                p.bare->SetAwake(p.awake);
            }
        }
        auto t2 = Clock::now();
        for (int i = 0; i < steps; ++i)
            l.bare->Step(engine::Time::kFixedStep, engine::PhysicsModule::kVelocityIterations,
                         engine::PhysicsModule::kPositionIterations);
        auto t3 = Clock::now();
        awakeGame += Awake(world);
        awakeFloor += Awake(*l.bare);
        const double g = std::chrono::duration<double>(t1 - t0).count();
        game.push_back(g * 1e6);
        floor.push_back(std::chrono::duration<double>(t3 - t2).count() * 1e6);
        if (const engine::GameObject* player = l.rt->FindWithTag(fakeout::tags::kPlayer);
            player && player->activeInHierarchy()) {
            gameAlive.push_back(game.back());
            floorAlive.push_back(floor.back());
        }
        state.SetIterationTime(g);
    }
    const double g50 = Percentile(game, 0.5), g99 = Percentile(game, 0.99);
    const double f50 = Percentile(floor, 0.5), f99 = Percentile(floor, 0.99);
    state.counters["game_p50_us"] = g50;
    state.counters["game_p99_us"] = g99;
    state.counters["floor_p50_us"] = f50;
    state.counters["floor_p99_us"] = f99;
    state.counters["ratio_p50"] = f50 > 0 ? g50 / f50 : 0;
    state.counters["ratio_p99"] = f99 > 0 ? g99 / f99 : 0;
    const double a50 = Percentile(gameAlive, 0.5), af50 = Percentile(floorAlive, 0.5);
    state.counters["alive_share"] = static_cast<double>(gameAlive.size()) / static_cast<double>(game.size());
    state.counters["alive_ratio_p50"] = af50 > 0 ? a50 / af50 : 0;
    state.counters["bodies"] = l.bare->GetBodyCount();
    state.counters["awake_game"] = awakeGame / static_cast<double>(state.iterations());
    state.counters["awake_floor"] = awakeFloor / static_cast<double>(state.iterations());
}

// L9 is the heaviest level; L1 and L12 bracket the rest.
BENCHMARK_CAPTURE(BM_LevelFrame, L9_idle, "L9", false)
    ->UseManualTime()
    ->Iterations(kIterations)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, L9_running, "L9", true)
    ->UseManualTime()
    ->Iterations(kIterations)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, L1_running, "L1", true)
    ->UseManualTime()
    ->Iterations(kIterations)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, L12_running, "L12", true)
    ->UseManualTime()
    ->Iterations(kIterations)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
