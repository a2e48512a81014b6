// Cost of drawing one frame of a real scene on SDL's software renderer at 1280x720 (the
// renderer a phone without a usable GPU driver, and this machine's window, fall back on),
// next to its floor: the same frame's draw list replayed as bare SDL calls on the same
// renderer, each quad one SDL_RenderCopy (or SDL_RenderFillRect for a flat colour) clipped to
// the view by hand, opaque fills without blending. Counters: engine_ms, floor_ms and
// ratio = engine / floor. L9 is the heaviest level; StartPage the first menu.
//
// FAKEOUT_RENDER_SHOTS=DIR also saves each scene's frame there as a PNG, to compare pictures
// before and after a change to the renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Engine/Core/Prefs.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Engine.h"
#include "Engine/Render/Painter.h"
#include "Engine/Render/RenderModule.h"
#include "Engine/Render/Renderers.h"

namespace {

namespace fs = std::filesystem;

// One quad of the floor, clipped and converted once, outside the timed loop.
struct FloorCall {
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    SDL_FRect dst{};
    SDL_Color color{};
    bool geometry = false;  // a rotated quad: drawn as the same two triangles
    SDL_Vertex vertices[4]{};
};

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// The floor's calls for a recorded frame, clipped to `view`.
std::vector<FloorCall> FloorCalls(const std::vector<engine::PaintedQuad>& quads, const SDL_Rect& view) {
    std::vector<FloorCall> calls;
    for (const auto& q : quads) {
        FloorCall call;
        call.texture = q.texture;
        call.color = q.color;
        const SDL_FPoint* c = q.corners;
        bool aligned = std::fabs(c[0].y - c[1].y) < 1e-3f && std::fabs(c[0].x - c[3].x) < 1e-3f;
        if (!aligned) {
            const SDL_FPoint uvs[4] = {
                {q.uv.u0, q.uv.v0}, {q.uv.u1, q.uv.v0}, {q.uv.u1, q.uv.v1}, {q.uv.u0, q.uv.v1}};
            call.geometry = true;
            for (int i = 0; i < 4; ++i) call.vertices[i] = {c[i], q.color, uvs[i]};
            calls.push_back(call);
            continue;
        }
        // Corner 0 holds (u0, v0), corner 1 (u1, v0), corner 3 (u0, v1); either may be mirrored.
        float x0 = c[0].x, x1 = c[1].x, y0 = c[0].y, y1 = c[3].y;
        float lo = static_cast<float>(view.x), hi = static_cast<float>(view.x + view.w);
        float top = static_cast<float>(view.y), bottom = static_cast<float>(view.y + view.h);
        float cx0 = std::clamp(x0, lo, hi), cx1 = std::clamp(x1, lo, hi);
        float cy0 = std::clamp(y0, top, bottom), cy1 = std::clamp(y1, top, bottom);
        if (cx0 == cx1 || cy0 == cy1) continue;
        call.dst = {std::min(cx0, cx1), std::min(cy0, cy1), std::fabs(cx1 - cx0), std::fabs(cy1 - cy0)};
        if (q.texture) {
            int tw = 0, th = 0;
            SDL_QueryTexture(q.texture, nullptr, nullptr, &tw, &th);
            float u0 = Lerp(q.uv.u0, q.uv.u1, (cx0 - x0) / (x1 - x0));
            float u1 = Lerp(q.uv.u0, q.uv.u1, (cx1 - x0) / (x1 - x0));
            float v0 = Lerp(q.uv.v0, q.uv.v1, (cy0 - y0) / (y1 - y0));
            float v1 = Lerp(q.uv.v0, q.uv.v1, (cy1 - y0) / (y1 - y0));
            // Mirrored quads are drawn unmirrored: the floor is the cost of the pixels.
            float su = std::min(u0, u1) * tw, sv = std::min(v0, v1) * th;
            call.src = {static_cast<int>(std::lround(su)), static_cast<int>(std::lround(sv)),
                        std::max(1, static_cast<int>(std::lround(std::fabs(u1 - u0) * tw))),
                        std::max(1, static_cast<int>(std::lround(std::fabs(v1 - v0) * th)))};
        }
        calls.push_back(call);
    }
    return calls;
}

void DrawFloor(SDL_Renderer* r, const std::vector<FloorCall>& calls, SDL_Color background) {
    static const int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, background.r, background.g, background.b, 255);
    SDL_RenderClear(r);
    for (const auto& call : calls) {
        if (call.geometry) {
            SDL_RenderGeometry(r, call.texture, call.vertices, 4, kQuadIndices, 6);
        } else if (call.texture) {
            SDL_SetTextureColorMod(call.texture, call.color.r, call.color.g, call.color.b);
            SDL_SetTextureAlphaMod(call.texture, call.color.a);
            SDL_RenderCopyF(r, call.texture, &call.src, &call.dst);
        } else {
            SDL_SetRenderDrawBlendMode(r, call.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r, call.color.r, call.color.g, call.color.b, call.color.a);
            SDL_RenderFillRectF(r, &call.dst);
        }
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_RenderFlush(r);
}

// A headless runtime showing `scene` as the player first sees it: booted, then half a second
// into the scene.
std::unique_ptr<engine::Runtime> OpenScene(const std::string& scene, const std::string& prefsDir) {
    engine::RuntimeConfig cfg;
    cfg.gameDir = FAKEOUT_SOURCE_GAME_DIR;
    cfg.prefsDir = prefsDir;
    cfg.echoLog = false;
    cfg.seed = 1;
    auto rt = engine::CreateRuntime(cfg, engine::EngineOptions{});
    if (!rt) return nullptr;
    rt->prefs().SetString("Language", "en");
    if (!rt->LoadScene("Boot")) return nullptr;
    rt->RunFor(0.3, 1.0 / 60.0);
    if (scene != rt->ActiveSceneName()) {
        if (!rt->LoadScene(scene)) return nullptr;
        rt->RunFor(0.5, 1.0 / 60.0);
    }
    if (rt->ActiveSceneName() != scene) return nullptr;
    return rt;
}

void BM_RenderFrame(benchmark::State& state, const std::string& scene) {
    const fakeout::bench::ScratchFolder prefs;
    auto rt = OpenScene(scene, prefs.Path());
    engine::RenderModule* render = rt ? engine::GetRender(*rt) : nullptr;
    SDL_Renderer* r = render ? render->sdlRenderer() : nullptr;
    if (!r) {
        state.SkipWithError(("could not open scene " + scene).c_str());
        return;
    }
    if (const char* dir = std::getenv("FAKEOUT_RENDER_SHOTS"); dir && *dir)
        render->SaveScreenshot((fs::path(dir) / (scene + ".png")).string());

    // One frame recorded to build the floor, and to warm the caches.
    render->drawEveryHeadlessFrame = true;
    std::vector<engine::PaintedQuad> quads;
    render->RecordQuadsInto(&quads);
    render->Render();
    render->RecordQuadsInto(nullptr);
    SDL_RenderFlush(r);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    std::vector<FloorCall> floor = FloorCalls(quads, {0, 0, ow, oh});
    engine::Camera* cam = engine::Camera::main(*rt);
    SDL_Color background = engine::ToSdlColor(cam ? cam->backgroundColor : engine::Color::Black());

    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        render->Render();
        SDL_RenderFlush(r);
        auto t1 = Clock::now();
        DrawFloor(r, floor, background);
        auto t2 = Clock::now();
        double e = std::chrono::duration<double>(t1 - t0).count();
        engineSeconds += e;
        floorSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(e);
    }
    double n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engineSeconds / n * 1e3;
    state.counters["floor_ms"] = floorSeconds / n * 1e3;
    state.counters["ratio"] = floorSeconds > 0 ? engineSeconds / floorSeconds : 0;
    state.counters["quads"] = static_cast<double>(quads.size());
    state.counters["floor_calls"] = static_cast<double>(floor.size());
    render->drawEveryHeadlessFrame = false;
    rt.reset();
}

BENCHMARK_CAPTURE(BM_RenderFrame, L9, std::string("L9"))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, StartPage, std::string("StartPage"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
