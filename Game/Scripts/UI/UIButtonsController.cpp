/*
 * One component serves the menu, pause, reset, language and end-of-level buttons. Start finds the
 * panels, player, loader and dialogue by tag, hides the panels that must begin closed, and shows
 * the stored settings on their buttons. Button events then call the handlers, which give feedback
 * through ButtonVibrate and go on to switch panels, flip a stored setting or load a scene. Update
 * decides each frame between menu and steering input and routes the Cancel command to Back.
 * Pausing works through the time scale and the player's driver component, and Steering reads the
 * latter.
 */
#include "UI/UIButtonsController.h"

#include <algorithm>
#include <iterator>

#include "Engine/App/App.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/Renderers.h"
#include "Engine/UI/UI.h"
#include "Game/Scripts/Dialogue/DialogueManager.h"
#include "Global/Levels.h"
#include "Global/LoaderController.h"
#include "Global/MusicManager.h"
#include "Global/PrefKeys.h"
#include "Global/SoundManager.h"
#include "Global/Tags.h"
#include "Player/PlayerGlobalController.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(UIButtonsController);

void UIButtonsController::Fields(engine::FieldVisitor& f) {
    f("audioClip", audioClip);
    f("languagePanel", languagePanel);
    f("soundOnSprite", soundOnSprite)("soundOffSprite", soundOffSprite);
    f("musicOnSprite", musicOnSprite)("musicOffSprite", musicOffSprite);
    f("vibrationOnSprite", vibrationOnSprite)("vibrationOffSprite", vibrationOffSprite);
    f("soundButtonImage", soundButtonImage)("musicButtonImage", musicButtonImage);
    f("vibrationButtonImage", vibrationButtonImage);
    f("soundButtonSprite", soundButtonSprite)("musicButtonSprite", musicButtonSprite);
    f("vibrationButtonSprite", vibrationButtonSprite);
}

// Besides serving the scene's events, these names are compared as text in MarkDefaultButtons and
// Back, so a renamed handler has to be changed in those lists as well.
void UIButtonsController::DeclareMethods(engine::MethodTable<UIButtonsController>& m) {
    m("OnPlayButton", &UIButtonsController::OnPlayButton);
    m("OnBackStartPageButton", &UIButtonsController::OnBackStartPageButton);
    m("OnExampleLevelButton", &UIButtonsController::OnExampleLevelButton);
    m("OnExitButton", &UIButtonsController::OnExitButton);
    m("OpenPlayStorePage", &UIButtonsController::OpenPlayStorePage);
    m("OnSoundButton", &UIButtonsController::OnSoundButton);
    m("OnMusicButton", &UIButtonsController::OnMusicButton);
    m("OnVibrationButton", &UIButtonsController::OnVibrationButton);
    m("OnResetPanelOpenButton", &UIButtonsController::OnResetPanelOpenButton);
    m("OnResetPanelCloseButton", &UIButtonsController::OnResetPanelCloseButton);
    m("OnResetButton", &UIButtonsController::OnResetButton);
    m("OnLanguagePanelOpenButton", &UIButtonsController::OnLanguagePanelOpenButton);
    m("OnLanguagePanelCloseButton", &UIButtonsController::OnLanguagePanelCloseButton);
    m("OnPausedPanelButton", &UIButtonsController::OnPausedPanelButton);
    m("OnGamePanelButton", &UIButtonsController::OnGamePanelButton);
    m("OnRestartButton", &UIButtonsController::OnRestartButton);
    m("OnNextLevelButton", &UIButtonsController::OnNextLevelButton);
}

namespace {
// Hands back the object after hiding it, so the caller can keep a handle and show it later; null
// when the scene has no object with the tag.
engine::GameObject* HideTagged(engine::Runtime& rt, std::string_view tag) {
    engine::GameObject* o = rt.FindWithTag(tag);
    if (o) o->SetActive(false);
    return o;
}
// Scenes do not all have each panel, so an empty handle is passed over.
void SetActive(const engine::Handle<engine::GameObject>& o, bool active) {
    if (o) o->SetActive(active);
}
}  // namespace

void UIButtonsController::Start() {
    levels.Reset(runtime().FindComponentWithTag<Levels>(tags::kLevels));
    player.Reset(runtime().FindWithTag(tags::kPlayer));
    // A level left from the pause panel by a restart or a return to the start page never goes
    // through OnGamePanelButton, so the scale of 0 set by the pause is undone here.
    runtime().SetTimeScale(1);
    engine::App(runtime()).InitHaptics();
    loaderController.Reset(runtime().FindComponentWithTag<LoaderController>(tags::kLoaderController));
    pausedPanel.Reset(HideTagged(runtime(), tags::kPausedPanel));
    gamePanel.Reset(runtime().FindWithTag(tags::kGamePanel));
    resetPanel.Reset(HideTagged(runtime(), tags::kResetPanel));
    languagePanel.Reset(HideTagged(runtime(), tags::kLanguagePanel));
    dialogue.Reset(runtime().FindComponentWithTag<DialogueManager>(tags::kDialogueManager));
    MarkDefaultButtons();
    ShowFaces();
}

void UIButtonsController::MarkDefaultButtons() {
    // Where the keyboard focus starts on each screen: the way on (play, resume, try again, next
    // level), and on the reset question the answer that keeps the progress.
    static constexpr const char* kDefaults[] = {"OnPlayButton", "OnGamePanelButton", "OnRestartButton",
                                                "OnNextLevelButton", "OnResetPanelCloseButton"};
    // The panels are hidden by now, so the canvas is walked with its inactive objects.
    std::vector<engine::GameObject*> stack{gameObject()};
    // Walks the tree below this component's own object with an explicit stack; buttons outside
    // that tree are not marked.
    while (!stack.empty()) {
        engine::GameObject* o = stack.back();
        stack.pop_back();
        for (size_t i = 0; i < o->childCount(); ++i) stack.push_back(o->GetChild(i));
        for (engine::Button* b : o->GetComponents<engine::Button>())
            for (const engine::EventCall& call : b->onClick.calls)
                if (call.component == "UIButtonsController" &&
                    std::find_if(std::begin(kDefaults), std::end(kDefaults),
                                 [&](const char* m) { return call.method == m; }) != std::end(kDefaults))
                    b->defaultFocus = true;
    }
}

// Tells whether the player is being controlled now: there must be an active player object whose
// driver is enabled. Pausing disables the driver, which makes this false and so turns menu mode on
// in Update.
bool UIButtonsController::Steering() {
    if (!player || !player->activeInHierarchy()) return false;
    // Components are only ever added behind the others, so the first driver found stays the
    // first until it is destroyed.
    PlayerGlobalController* d = driver.Get();
    // The cached driver is looked up again only when there is none yet or the old one has been
    // destroyed.
    if (!d || d->IsDestroyed()) {
        d = player->GetComponent<PlayerGlobalController>();
        driver.Reset(d);
    }
    return d && d->enabled();
}

void UIButtonsController::Update() {
    // The runtime's input module never changes once there is one.
    if (!input_) input_ = &engine::Input(runtime());
    engine::InputState& in = *input_;
    // While a dialogue is open, both keyboard navigation and the Cancel command are held back
    // below.
    const bool talking = dialogue && dialogue->IsOpen();
    // The dialogue box reads its own keys; the focus stays off meanwhile.
    in.SetMenuMode(!Steering());
    engine::SetUINavigationEnabled(runtime(), !talking);
    if (in.GetUiCommandDown(engine::UiCommand::Cancel) && !talking) Back();
}

void UIButtonsController::Back() {
    // What a phone's back button does here: close the open panel, resume, leave the level
    // list or a finished or failed level for the start page, or pause the level. The button
    // on screen is pressed, so the click feedback is the same as a tap's.
    static constexpr const char* kBackHandlers[] = {"OnLanguagePanelCloseButton", "OnResetPanelCloseButton",
                                                    "OnGamePanelButton", "OnBackStartPageButton",
                                                    "OnPausedPanelButton"};
    std::vector<engine::Button*> buttons = engine::NavigableButtons(runtime());
    // The handler list is the outer loop, so its order sets the priority, not the order of the
    // buttons. If a resume button and a start page button are both available, resume is pressed.
    for (const char* handler : kBackHandlers)
        for (engine::Button* b : buttons)
            for (const engine::EventCall& call : b->onClick.calls)
                if (call.method == handler && call.component == "UIButtonsController") {
                    // Returns straight after the click, so one Cancel takes one step back; the
                    // click may also have changed which buttons are available, which makes the
                    // collected list out of date.
                    b->OnPointerClick(engine::PointerEvent{});
                    return;
                }
}

// A setting's button may be drawn by a UI image or by a sprite renderer; either pointer can be
// null and is then skipped.
void UIButtonsController::SetFace(engine::Image* image, engine::SpriteRenderer* renderer, bool on,
                                  const engine::Sprite& onSprite, const engine::Sprite& offSprite) {
    if (renderer) renderer->sprite = on ? onSprite : offSprite;
    if (image) image->sprite = on ? onSprite : offSprite;
}

// A setting counts as on only when it reads 1, and a missing key reads 1, so a fresh install shows
// everything on.
void UIButtonsController::ShowFaces() {
    const bool sound = prefs().GetInt(prefkeys::kSoundOn, 1) == 1;
    const bool music = prefs().GetInt(prefkeys::kMusicOn, 1) == 1;
    const bool vibration = prefs().GetInt(prefkeys::kVibrationOn, 1) == 1;
    SetFace(soundButtonImage.Get(), nullptr, sound, soundOnSprite, soundOffSprite);
    SetFace(musicButtonImage.Get(), nullptr, music, musicOnSprite, musicOffSprite);
    SetFace(vibrationButtonImage.Get(), nullptr, vibration, vibrationOnSprite, vibrationOffSprite);
    SetFace(nullptr, soundButtonSprite.Get(), sound, soundOnSprite, soundOffSprite);
    SetFace(nullptr, musicButtonSprite.Get(), music, musicOnSprite, musicOffSprite);
    SetFace(nullptr, vibrationButtonSprite.Get(), vibration, vibrationOnSprite, vibrationOffSprite);
}

// Gives the click sound as well as the pulse. The two are independent: a missing clip or sound
// manager does not stop the vibration.
void UIButtonsController::ButtonVibrate() {
    if (audioClip && SoundManager::Instance) SoundManager::Instance->PlaySFX(audioClip, nullptr, 1.0f);
    if (prefs().GetInt(prefkeys::kVibrationOn, 1) == 1) engine::App(runtime()).Vibrate(kPulseMilliseconds);
}

void UIButtonsController::LoadScene(const std::string& name) {
    if (loaderController) {
        loaderController->LoadScene(name);
    } else {
        log().Error("UIButtonsController: no object tagged \"LoaderController\"; cannot load \"" + name +
                    "\"");
    }
}

void UIButtonsController::OnPlayButton() {
    ButtonVibrate();
    LoadScene("LevelSelect");
}

void UIButtonsController::OnBackStartPageButton() {
    ButtonVibrate();
    LoadScene("StartPage");
}

void UIButtonsController::OnExampleLevelButton() {
    ButtonVibrate();
    LoadScene("SampleScene");
}

void UIButtonsController::OnExitButton() {
    ButtonVibrate();
    engine::App(runtime()).Quit();
}

// An empty result means that no store is configured. Without the test the bare identifier would be
// returned as if it were an address.
std::string UIButtonsController::PlayStoreURL() const {
    engine::AppServices& app = engine::App(runtime());
    std::string prefix = app.storeUrlPrefix();
    return prefix.empty() ? std::string() : prefix + app.identifier();
}

void UIButtonsController::OpenPlayStorePage() {
    std::string url = PlayStoreURL();
    if (url.empty()) {
        log().Error("UIButtonsController: no store address is set (FAKEOUT_STORE_URL_PREFIX)");
        return;
    }
    engine::App(runtime()).OpenURL(url);
}

// Flips a stored setting and returns the new value. A missing key counts as 1, so the first press
// stores 0; any stored value other than 1 turns into 1.
int UIButtonsController::Toggle(const char* key) {
    int value = prefs().GetInt(key, 1) == 1 ? 0 : 1;
    prefs().SetInt(key, value);
    prefs().Save();
    return value;
}

void UIButtonsController::OnSoundButton() {
    ButtonVibrate();
    bool on = Toggle(prefkeys::kSoundOn) == 1;
    SetFace(soundButtonImage.Get(), soundButtonSprite.Get(), on, soundOnSprite, soundOffSprite);
}

void UIButtonsController::OnMusicButton() {
    ButtonVibrate();
    bool on = Toggle(prefkeys::kMusicOn) == 1;
    // Called after Toggle has stored the new value, because the call itself does not carry it.
    if (MusicManager::instance) MusicManager::instance->IsMusicOnUpdate();
    SetFace(musicButtonImage.Get(), musicButtonSprite.Get(), on, musicOnSprite, musicOffSprite);
}

void UIButtonsController::OnVibrationButton() {
    // Feedback is asked for on both sides of the toggle, and each call reads the setting afresh.
    // Switching off pulses only here, under the old value; switching on pulses only in the second
    // call, which lets the player feel the new setting.
    ButtonVibrate();
    bool on = Toggle(prefkeys::kVibrationOn) == 1;
    SetFace(vibrationButtonImage.Get(), vibrationButtonSprite.Get(), on, vibrationOnSprite,
            vibrationOffSprite);
    ButtonVibrate();
}

void UIButtonsController::OnResetPanelOpenButton() {
    ButtonVibrate();
    SetActive(resetPanel, true);
}

void UIButtonsController::OnResetPanelCloseButton() {
    ButtonVibrate();
    SetActive(resetPanel, false);
}

// Wipes every stored preference, the stars, current level and language included, not just the
// settings on this screen. The feedback comes first, so it still follows the player's old
// vibration setting.
void UIButtonsController::OnResetButton() {
    ButtonVibrate();
    prefs().DeleteAll();
    prefs().Save();
    // The music follows the reset setting (on) at once rather than at the next start.
    if (MusicManager::instance) MusicManager::instance->IsMusicOnUpdate();
    // Reloading the scene makes its components start again and read the now empty preferences.
    LoadScene(runtime().ActiveSceneName());
    SetActive(resetPanel, false);
}

void UIButtonsController::OnLanguagePanelOpenButton() {
    ButtonVibrate();
    SetActive(languagePanel, true);
}

void UIButtonsController::OnLanguagePanelCloseButton() {
    ButtonVibrate();
    SetActive(languagePanel, false);
}

// Swaps the panels, then stops the level in two ways: the disabled driver ends steering, and the
// zero time scale halts whatever runs on scaled time. OnGamePanelButton must undo each of these
// steps, so a change here needs its counterpart there.
void UIButtonsController::OnPausedPanelButton() {
    ButtonVibrate();
    SetActive(pausedPanel, true);
    SetActive(gamePanel, false);
    if (player)
        if (auto* driver = player->GetComponent<PlayerGlobalController>()) driver->SetEnabled(false);
    runtime().SetTimeScale(0);
}

void UIButtonsController::OnGamePanelButton() {
    ButtonVibrate();
    SetActive(pausedPanel, false);
    SetActive(gamePanel, true);
    if (player)
        if (auto* driver = player->GetComponent<PlayerGlobalController>()) driver->SetEnabled(true);
    runtime().SetTimeScale(1);
}

void UIButtonsController::OnRestartButton() {
    ButtonVibrate();
    // Loading the active scene again is the whole restart; the new scene's Start puts the time
    // scale back to 1.
    LoadScene(runtime().ActiveSceneName());
}

void UIButtonsController::OnNextLevelButton() {
    ButtonVibrate();
    // A named local, so that the reference below has a list to refer to for the rest of the
    // function when there is no Levels object.
    const std::vector<std::string> empty;
    const std::vector<std::string>& scenes = levels ? levels->scenes : empty;
    if (scenes.empty()) {
        // Nothing to continue to: back to the menu rather than reading past an empty list.
        LoadScene("StartPage");
        return;
    }
    // With no stored level the first scene is taken as current, so the second one is loaded.
    const std::string current = prefs().GetString(prefkeys::kCurrentLevel, scenes.front());
    // Stays -1 when the stored name is not in the list, which makes next 0 and starts from the
    // first scene. In a list of 5, a current level at index 4 gives next 5, past the end, and
    // leads to the start page instead.
    int p = -1;
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i] == current) {
            p = static_cast<int>(i);
            break;
        }
    const size_t next = static_cast<size_t>(p + 1);
    if (next >= scenes.size()) {
        LoadScene("StartPage");
        return;
    }
    log().Info("Yüklenen Sahne = " + scenes[next]);
    LoadScene(scenes[next]);
}

}  // namespace fakeout
