/*
 * Start turns the ordered scene names in Levels and the stored star counts into the level list. It
 * first fills completedLevels_, keyed by level number from 1, then BuildButtons creates and
 * colours the buttons, and SetScrollPosition moves the view. Both later steps take the size of
 * that map as the player's progress, so it must be filled before they run.
 */
#include "UI/LevelCreated.h"

#include <algorithm>

#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/UI.h"
#include "Global/Levels.h"
#include "Global/PrefKeys.h"
#include "Global/Tags.h"
#include "UI/LevelButton.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(LevelCreated);

void LevelCreated::Fields(engine::FieldVisitor& f) {
    f("levelButtonTemplate", levelButtonTemplate);
    f("contentParent", contentParent);
    f("spacingY", spacingY);
    f("scrollRectTransform", scrollRectTransform);
    f("scrollRect", scrollRect);
}

void LevelCreated::Start() {
    levels.Reset(runtime().FindComponentWithTag<Levels>(tags::kLevels));
    if (!levels) {
        log().Error("LevelCreated: no object tagged \"Levels\"; the level list stays empty");
        return;
    }
    const std::vector<std::string>& scenes = levels->scenes;
    const int n = static_cast<int>(scenes.size());
    for (int k = 1; k <= n; ++k) {
        const std::string key = prefkeys::StarsKey(scenes[k - 1]);
        // The key's presence marks a level as finished, so a stored 0 still counts: the button is
        // green and open, with no stars.
        if (prefs().HasKey(key)) completedLevels_[k] = std::clamp(prefs().GetInt(key, 0), 0, kMaxShownStars);
    }
    totalLevels_ = n;
    // On a first run the first scene becomes the current level, so later readers find a name.
    if (!prefs().HasKey(prefkeys::kCurrentLevel) && n > 0) {
        prefs().SetString(prefkeys::kCurrentLevel, scenes.front());
        prefs().Save();
    }
    BuildButtons(scenes);
    SetScrollPosition();
}

void LevelCreated::BuildButtons(const std::vector<std::string>& scenes) {
    auto* content = contentParent ? contentParent->GetComponent<engine::RectTransform>() : nullptr;
    if (!content || !levelButtonTemplate) {
        log().Error(
            "LevelCreated: \"contentParent\" (with a RectTransform) and \"levelButtonTemplate\" must be set");
        return;
    }
    const int n = static_cast<int>(scenes.size());
    // Ten levels at the default spacing give a height of 200 * 10 + 60 = 2060.
    content->sizeDelta = {0, spacingY * static_cast<float>(n) + 60};
    // With levels 1 to 4 finished this is 4, and level 5 gets the "next" face below.
    const int finished = static_cast<int>(completedLevels_.size());
    // Stays -1 when no scene is called "Building", and then every button keeps its strip. Found at
    // index 4 it becomes 5, and buttons 1 to 5 lose theirs.
    int building = -1;
    for (int i = 0; i < n; ++i)
        if (scenes[i] == "Building") {
            building = i + 1;
            break;
        }
    for (int i = 1; i <= n; ++i) {
        engine::GameObject* button = runtime().Instantiate(*levelButtonTemplate, contentParent.Get());
        if (!button->activeSelf()) button->SetActive(true);
        // Positions run downwards from the top: y is -30 for the first button and -230 for the
        // second at the default spacing.
        if (auto* rect = button->GetComponent<engine::RectTransform>())
            rect->anchoredPosition = {0, -30 - spacingY * static_cast<float>(i - 1)};
        if (building >= i)
            if (auto* strip = button->FindChild("Safety Strip")) strip->SetActive(false);
        if (auto* label = button->FindChild("LevelText"))
            if (auto* text = label->GetComponent<engine::Text>()) text->text = ThreeDigits(i);
        if (auto* lb = button->GetComponent<LevelButton>()) lb->levelName = scenes[i - 1];

        std::string stars;
        engine::Color face = kLocked;
        bool open = false;
        if (auto it = completedLevels_.find(i); it != completedLevels_.end()) {
            for (int s = 0; s < it->second; ++s) stars += "★";
            face = kFinished;
            open = true;
        } else if (i == finished + 1) {
            face = kNext;
            open = true;
        }
        if (auto* label = button->FindChild("StarText"))
            if (auto* text = label->GetComponent<engine::Text>()) text->text = stars;
        if (auto* image = button->GetComponent<engine::Image>()) image->color = face;
        if (auto* b = button->GetComponent<engine::Button>()) {
            b->interactable = open;
            // The keyboard starts on the level to play next (the last one when all are done).
            b->defaultFocus = i == std::min(finished + 1, n);
        }
    }
}

void LevelCreated::SetScrollPosition() {
    auto* content = contentParent ? contentParent->GetComponent<engine::RectTransform>() : nullptr;
    if (!content || !scrollRect || !scrollRectTransform) return;
    // This is the height BuildButtons has just set, so the order of the two calls in Start
    // matters.
    const float contentHeight = content->sizeDelta.y;
    const float viewHeight = scrollRectTransform->rectSize().y;
    const float finished = static_cast<float>(completedLevels_.size());
    // A list no taller than its view has nothing to scroll: show its top.
    float v = 1;
    // 1 is the top of the list and 0 the bottom. With a 2060 high content, a 1060 high view and 3
    // finished levels, v is 1 - (200 * 2 + 30) / 1000 = 0.57. With none finished the formula gives
    // 1.17, which the clamp brings back to 1.
    if (contentHeight - viewHeight > 0)
        v = 1 - (spacingY * (finished - 1) + 30) / (contentHeight - viewHeight);
    scrollRect->SetVerticalNormalizedPosition(std::clamp(v, 0.0f, 1.0f));
}

}  // namespace fakeout
