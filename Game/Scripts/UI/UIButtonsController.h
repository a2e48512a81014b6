#pragma once
// The menu and panel controller on every scene's canvas (tag "Canvas"): the start page and
// level list buttons, the settings toggles with their faces, the settings reset, the
// language panel, pause and resume, restart and next level.

#include <string>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Component.h"
#include "Engine/Draw/Sprite.h"

namespace engine {
class Image;
class InputState;
class SpriteRenderer;
}  // namespace engine

namespace fakeout {

class DialogueManager;
class Levels;
class LoaderController;
class PlayerGlobalController;

class UIButtonsController : public engine::Component {
    ENGINE_COMPONENT(UIButtonsController)
public:
    // The click sound of every press.
    engine::AudioClip audioClip;
    // The language panel; replaced at start by the object tagged "LanguagePanel", hidden.
    engine::Handle<engine::GameObject> languagePanel;
    // The faces of the sound, music and vibration toggles, on and off.
    engine::Sprite soundOnSprite, soundOffSprite;
    engine::Sprite musicOnSprite, musicOffSprite;
    engine::Sprite vibrationOnSprite, vibrationOffSprite;
    // The toggles' images on the canvas that show those faces; any may be unset.
    engine::Handle<engine::Image> soundButtonImage, musicButtonImage, vibrationButtonImage;
    // The toggles' sprites in the world that show those faces; any may be unset.
    engine::Handle<engine::SpriteRenderer> soundButtonSprite, musicButtonSprite, vibrationButtonSprite;

    // Length of the pulse of each press, in milliseconds.
    static constexpr int kPulseMilliseconds = 50;

    void Fields(engine::FieldVisitor& f) override;
    static void DeclareMethods(engine::MethodTable<UIButtonsController>& m);
    void Start() override;
    // The keyboard and controllers: menu mode while no character is steered, and the back
    // key (Esc, the phone's back, the controller's back/start) as a phone's back button.
    void Update() override;

    void OnPlayButton();
    void OnBackStartPageButton();
    void OnExampleLevelButton();
    void OnExitButton();
    void OpenPlayStorePage();
    void OnSoundButton();
    void OnMusicButton();
    void OnVibrationButton();
    void OnResetPanelOpenButton();
    void OnResetPanelCloseButton();
    void OnResetButton();
    void OnLanguagePanelOpenButton();
    void OnLanguagePanelCloseButton();
    void OnPausedPanelButton();
    void OnGamePanelButton();
    void OnRestartButton();
    void OnNextLevelButton();

    // The store page of the game: the app services' store prefix followed by the identifier;
    // empty when the build sets no prefix.
    std::string PlayStoreURL() const;

private:
    void ButtonVibrate();
    // True while the character is steered: it is in the scene, shown and its driver is on.
    bool Steering();
    void Back();
    void MarkDefaultButtons();
    void LoadScene(const std::string& name);
    // Flips an on/off setting (missing counts as on) and saves; returns the new value.
    int Toggle(const char* key);
    void ShowFaces();
    static void SetFace(engine::Image* image, engine::SpriteRenderer* renderer, bool on,
                        const engine::Sprite& onSprite, const engine::Sprite& offSprite);

    engine::Handle<LoaderController> loaderController;
    engine::Handle<engine::GameObject> pausedPanel;
    engine::Handle<engine::GameObject> gamePanel;
    engine::Handle<engine::GameObject> resetPanel;
    engine::Handle<engine::GameObject> player;
    // The character's driver, as last found on it (asked every frame); found again once it goes.
    engine::Handle<PlayerGlobalController> driver;
    engine::Handle<Levels> levels;
    engine::InputState* input_ = nullptr;
    engine::Handle<DialogueManager> dialogue;
};

}  // namespace fakeout
