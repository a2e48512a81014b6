// Installs what the player sees, hears and touches: input (with the SDL event pump), UI,
// audio, application services and, last, rendering. Windowed, the window opens first, so
// that a machine without a display gets no half-built runtime.
#include "Engine/App/App.h"
#include "Engine/Audio/Audio.h"
#include "Engine/Draw/Screen.h"
#include "Engine/Engine.h"
#include "Engine/Input/Input.h"
#include "Engine/Platform/Window.h"
#include "Engine/Render/RenderModule.h"
#include "Engine/UI/UI.h"

namespace engine {

bool InstallPresentation(Runtime& runtime, const EngineOptions& options) {
    std::unique_ptr<Window> window;
    if (!options.headless) {
        WindowOptions wo;
        wo.width = options.windowWidth;
        wo.height = options.windowHeight;
        window = Window::Open(wo, nullptr);
        if (!window) return false;  // the reason is left in SDL_GetError()
        int w = 0, h = 0;
        window->Size(w, h);
        GetScreen(runtime).SetWindowSize(w, h);
    }
    InstallInput(runtime, options);
    InstallUI(runtime);
    InstallAudio(runtime, options);
    InstallApp(runtime, options);
    InstallRender(runtime, std::move(window));
    return true;
}

}  // namespace engine
