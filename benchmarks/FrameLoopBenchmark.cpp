// Cost of one frame of the runtime on a scene of 500 objects with a trivial component.
#include <benchmark/benchmark.h>

#include <string>

#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Engine.h"

namespace {

// The per-frame work is one read and one write of the object's rotation, which keeps the component
// cheap next to the loop that calls it.
class BenchSpinner : public engine::Component {
    ENGINE_COMPONENT(BenchSpinner)
public:
    float speed = 90;
    void Fields(engine::FieldVisitor& f) override { f("speed", speed); }
    void Update() override {
        auto e = transform().localEulerAngles();
        e.z += speed * time().deltaTime;
        transform().SetLocalEulerAngles(e);
    }
};
ENGINE_REGISTER_COMPONENT(BenchSpinner);

// Writes the scene as JSON text, with objects in rows of 50: object 120 lands at (20, 2), and 500
// objects fill 10 rows.
std::string Scene(int objects) {
    std::string s = "{\"objects\": [";
    for (int i = 0; i < objects; ++i) {
        if (i) s += ",";
        s += "{\"name\": \"O" + std::to_string(i) + "\", \"position\": [" + std::to_string(i % 50) + ", " +
             std::to_string(i / 50) + "], \"components\": [{\"type\": \"BenchSpinner\"}]}";
    }
    return s + "]}";
}

void BM_FrameLoop500Objects(benchmark::State& state) {
    engine::RuntimeConfig cfg;
    cfg.gameDir = FAKEOUT_SOURCE_GAME_DIR;
    cfg.echoLog = false;
    cfg.seed = 1;
    auto rt = engine::CreateRuntime(cfg, engine::EngineOptions{});
    rt->LoadSceneFromText("Bench", Scene(500));
    // One frame runs before timing starts, so first-frame work stays out of the result.
    rt->Frame(1.0 / 60.0);
    for (auto _ : state) rt->Frame(1.0 / 60.0);
    // Counts every object in every frame, so the reported rate is objects per second.
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_FrameLoop500Objects);

}  // namespace
