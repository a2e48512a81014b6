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

namespace {

// Whether the player did anything this frame: a frame with input is always shown, so that
// whatever answers it is never held back by the unchanged-frame skip.
class InputActivity {
public:
    explicit InputActivity(const InputState& input) : input_(input) {}
    bool operator()() {
        const Vec2 mouse = input_.mousePosition();
        bool active = mouse.x != mouse_.x || mouse.y != mouse_.y;
        mouse_ = mouse;
        active = active || input_.touchCount() > 0 || input_.jumpHeld() || input_.interactHeld();
        const Vec2 move = input_.moveValue(), scroll = input_.scrollDelta();
        active = active || move.x != 0 || move.y != 0 || scroll.x != 0 || scroll.y != 0;
        for (int button = 0; button < 3 && !active; ++button)
            active = input_.GetMouseButton(button) || input_.GetMouseButtonUp(button);
        for (int c = 0; c < kUiCommandCount && !active; ++c)
            active = input_.GetUiCommandDown(static_cast<UiCommand>(c));
        return active;
    }

private:
    const InputState& input_;
    Vec2 mouse_{};
};

}  // namespace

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
    // Both modules live as long as the runtime.
    GetRender(runtime)->inputActive = InputActivity(Input(runtime));
    return true;
}

}  // namespace engine
