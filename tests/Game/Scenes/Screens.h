#pragma once
// The screens a player sees, each opened from a fresh run as the game gets there, and the
// picture helpers of the screenshot tests (PNG files, pixel comparison).

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Draw/Screen.h"
#include "Engine/Render/RenderModule.h"
#include "Engine/UI/UI.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scripts/Damaged/DamagedObjects.h"
#include "Game/Scripts/Global/Levels.h"
#include "Game/Scripts/Player/PlayerGlobalController.h"
#include "Game/Scripts/UI/UIButtonsController.h"

namespace fakeout::test::screens {

inline bool WaitForScene(Harness& h, const std::string& name, double seconds = 5) {
    bool ok =
        scenes::RunUntil(h, seconds, [&] { return h.rt().ActiveSceneName() == name && h.Tagged("Canvas"); });
    h.Frames(3);  // the new scene's components start, the loading screen is gone
    return ok;
}

inline UIButtonsController* Controller(Harness& h) {
    engine::GameObject* canvas = h.Tagged("Canvas");
    return canvas ? canvas->GetComponent<UIButtonsController>() : nullptr;
}

inline bool StartPage(Harness& h) {
    return h.Load("Boot") && WaitForScene(h, "StartPage");
}

inline bool LevelList(Harness& h) {
    if (!StartPage(h) || !Controller(h)) return false;
    Controller(h)->OnPlayButton();
    return WaitForScene(h, "LevelSelect");
}

// A level as a level button opens it, at its first frame.
inline bool Level(Harness& h, const std::string& name) {
    if (!scenes::OpenLevelAfterBoot(h, name)) return false;
    h.Frames(1);
    return h.rt().ActiveSceneName() == name;
}

// The level list of the first scene, in order.
inline std::vector<std::string> LevelNames() {
    Harness h;
    if (!h.Load("Boot")) return {};
    engine::GameObject* o = h.Tagged("Levels");
    return o && o->GetComponent<Levels>() ? o->GetComponent<Levels>()->scenes : std::vector<std::string>{};
}

struct ScreenCase {
    std::string name;
    std::function<bool(Harness&)> open;
};

// The start page's panels and the level's panels, each as its button or event opens it.
inline std::vector<ScreenCase> MenuScreens() {
    auto panel = [](void (UIButtonsController::*open)()) {
        return [open](Harness& h) {
            if (!StartPage(h) || !Controller(h)) return false;
            (Controller(h)->*open)();
            h.Frames(2);
            return true;
        };
    };
    return {
        {"start-page", [](Harness& h) { return StartPage(h); }},
        {"language-panel", panel(&UIButtonsController::OnLanguagePanelOpenButton)},
        {"reset-panel", panel(&UIButtonsController::OnResetPanelOpenButton)},
        {"level-list", [](Harness& h) { return LevelList(h); }},
        {"pause-panel",
         [](Harness& h) {
             if (!Level(h, "L1") || !Controller(h)) return false;
             Controller(h)->OnPausedPanelButton();
             h.Frames(2);
             return true;
         }},
        {"death-panel",
         [](Harness& h) {
             if (!Level(h, "L1") || !h.Tagged("DeadObject")) return false;
             h.Tagged("DeadObject")->GetComponent<DamagedObjects>()->Dead();
             h.Frames(2);
             return true;
         }},
        {"next-level-panel",
         [](Harness& h) {
             // As the exit door leaves the level: the character frozen, the HUD away, the panel up.
             if (!Level(h, "L1")) return false;
             engine::GameObject* canvas = h.Tagged("Canvas");
             engine::GameObject* next = canvas ? canvas->FindChild("NextLevelPanel") : nullptr;
             if (!next) return false;
             if (auto* player = h.Tagged("Player"))
                 player->GetComponent<PlayerGlobalController>()->SetEnabled(false);
             if (auto* hud = h.Tagged("GamePanel")) hud->SetActive(false);
             next->SetActive(true);
             h.rt().SetTimeScale(0);
             h.Frames(2);
             return true;
         }},
    };
}

// --- pictures ------------------------------------------------------------------------------

inline bool SavePng(const engine::FrameImage& img, const std::string& path) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.rgba.data()), img.width, img.height, 32,
                                           img.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

inline engine::FrameImage LoadPng(const std::string& path) {
    engine::FrameImage out;
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return out;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return out;
    out = engine::CopyRgbaSurface(*s);
    SDL_FreeSurface(s);
    return out;
}

// Largest difference of the three colour channels at a pixel, 0..255.
inline int PixelDifference(const engine::FrameImage& a, const engine::FrameImage& b, size_t pixel) {
    int d = 0;
    for (size_t c = 0; c < 3; ++c)
        d = std::max(
            d, std::abs(static_cast<int>(a.rgba[pixel * 4 + c]) - static_cast<int>(b.rgba[pixel * 4 + c])));
    return d;
}

}  // namespace fakeout::test::screens
