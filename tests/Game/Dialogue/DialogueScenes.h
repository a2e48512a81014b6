#pragma once
// Inline scenes for the dialogue tests: the character on a floor, a canvas holding the
// dialogue box as the levels have it, dialogues and triggers. The long-lived services come
// from the game's first scene (Boot), so the lines are translated by the real language files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Audio/Audio.h"
#include "Engine/Core/Log.h"
#include "Engine/UI/UI.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scripts/Dialogue/DialogueData.h"
#include "Game/Scripts/Dialogue/DialogueManager.h"
#include "Game/Scripts/Dialogue/DialogueObject.h"
#include "Game/Scripts/Global/SoundManager.h"

namespace fakeout::test::dialogue {

// Long clips as typing sounds: every typed unit keeps one pooled source busy, so plays can be counted.
inline constexpr const char* kNormalClip = "Sounds/music_level1.ogg";
inline constexpr const char* kAngryClip = "Sounds/music_level2.ogg";

// The canvas with the dialogue box; the box starts hidden, as in the levels.
inline std::string Canvas() {
    return std::string(
               R"({"name": "Canvas", "tag": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "DialogueManager", "tag": "DialogueManager", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "DialogueManager", "normalSound": ")") +
           kNormalClip + R"(", "angrySound": ")" + kAngryClip + R"(",
         "dialogueText": "#dialogueText", "dialogueBox": "#dialogueBox", "skipButton": "#skipButton",
         "faceAnimation": "#face"}],
       "children": [{"name": "DialogueBox", "id": "dialogueBox", "active": false,
                     "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
                     "children": [
          {"name": "Face", "id": "face", "components": [{"type": "RectTransform"},
             {"type": "Animator", "controller": "Animations/Face.json", "updateMode": "UnscaledTime"}],
           "children": [{"name": "Mouth", "components": [{"type": "RectTransform"}]},
                        {"name": "EyeLeft", "components": [{"type": "RectTransform"}]},
                        {"name": "EyeRight", "components": [{"type": "RectTransform"}]},
                        {"name": "BrowLeft", "components": [{"type": "RectTransform"}]},
                        {"name": "BrowRight", "components": [{"type": "RectTransform"}]}]},
          {"name": "DialogueText", "id": "dialogueText", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
          {"name": "SkipButton", "id": "skipButton", "components": [
             {"type": "RectTransform", "anchoredPosition": [600, -300], "sizeDelta": [150, 110]},
             {"type": "Image", "sprite": "shape:rounded"}, {"type": "Button"}]}]}]}]})";
}

// One dialogue; `fields` adds members of its component ("\"deleteObjects\": true, ...").
inline std::string Data(const std::string& name, const std::string& lines = "[]",
                        const std::string& fields = "") {
    return R"({"name": ")" + name + R"(", "id": ")" + name +
           R"(", "components": [{"type": "DialogueData", "lines": )" + lines +
           (fields.empty() ? "" : ", " + fields) + "}]}";
}

// A trigger area at (x, y); `dialogues` is the JSON list of its entries ("[\"#A\", null]").
inline std::string Trigger(const std::string& name, float x, float y, float w, float h,
                           const std::string& dialogues) {
    return R"({"name": ")" + name + R"(", "tag": "DialogueObject", "position": [)" + scenes::Num(x) + ", " +
           scenes::Num(y) + R"(], "components": [
        {"type": "BoxCollider2D", "size": [)" +
           scenes::Num(w) + ", " + scenes::Num(h) + R"(], "isTrigger": true},
        {"type": "SpriteRenderer", "sprite": "shape:rect"},
        {"type": "DialogueObject", "dialogue": )" +
           dialogues + "}]}";
}

// A plain marker object (the objects that end actions show or destroy).
inline std::string Marker(const std::string& name) {
    return R"({"name": ")" + name + R"(", "id": ")" + name + R"("})";
}

// A level: floor, the character standing at x = 0, the canvas and the given objects.
inline std::string Level(std::initializer_list<std::string> objects) {
    std::string body = scenes::Floor("Floor", -10, 30) + ",\n" + scenes::Player(0, 0) + ",\n" + Canvas();
    for (const auto& o : objects)
        if (!o.empty()) body += ",\n" + o;
    return SceneJson("[" + body + "]");
}

// Runs the game's first scene up to the start page, in English: the loader, the sound manager
// and the language manager are then alive for the scenes the test loads.
inline void Boot(Harness& h) {
    h.prefs().SetString("Language", "en");
    ASSERT_TRUE(h.Load("Boot"));
    ASSERT_TRUE(scenes::RunUntil(h, 5, [&] { return h.rt().ActiveSceneName() == "StartPage"; }));
    h.Frames(1);
}

// Presses and releases a finger on the centre of a UI element.
inline void Tap(Harness& h, const std::string& name) {
    engine::GameObject* o = h.Find(name);
    ASSERT_NE(o, nullptr) << name;
    auto* rect = o->GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr) << name;
    auto r = rect->CanvasRect();
    engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    engine::Input(h.rt()).InjectTouch(0, centre, engine::TouchPhase::Began);
    h.Frames(1);
    engine::Input(h.rt()).InjectTouch(0, centre, engine::TouchPhase::Ended);
    h.Frames(1);
}

// A level scene file opened directly, once its canvas is there.
inline void OpenLevel(Harness& h, const std::string& name) {
    ASSERT_TRUE(h.rt().LoadScene(name));
    ASSERT_TRUE(
        scenes::RunUntil(h, 2, [&] { return h.rt().ActiveSceneName() == name && h.Tagged("Canvas"); }));
    h.Frames(2);
}

inline DialogueManager* Manager(Harness& h) {
    engine::GameObject* o = h.Tagged("DialogueManager");
    return o ? o->GetComponent<DialogueManager>() : nullptr;
}

inline DialogueData* DataOf(Harness& h, const std::string& name) {
    engine::GameObject* found = nullptr;
    h.rt().ForEachObject([&](engine::GameObject& o) {
        if (!found && o.name() == name && o.GetComponent<DialogueData>()) found = &o;
    });
    return found ? found->GetComponent<DialogueData>() : nullptr;
}

// What the box shows and does, read through the scene's own objects.
struct Box {
    explicit Box(Harness& h) : h_(h) {}
    DialogueManager* manager() const { return Manager(h_); }
    std::string label() const { return manager()->dialogueText->text; }
    std::string face() const { return manager()->faceAnimation->CurrentState(); }
    bool shown() const { return manager()->dialogueBox->activeSelf(); }
    // The box's one button, as a click delivers it.
    void Click() const { manager()->skipButton->onClick.Invoke(); }
    // Typed steps so far: one log line each.
    int steps() const {
        int n = 0;
        for (const auto& e : h_.log().Entries())
            if (e.level == engine::LogLevel::Info && e.text == "PlaySFX normalSound") ++n;
        return n;
    }
    // Pooled sources now sounding the given clip.
    int sounding(const std::string& clip) const {
        int n = 0;
        for (const auto& s : SoundManager::Instance->Pool())
            if (s && s->isPlaying() && s->clip.path == clip) ++n;
        return n;
    }

private:
    Harness& h_;
};

}  // namespace fakeout::test::dialogue
