/*
 * Update polls the stored level name, but looks up its position and rewrites the label only when
 * the name has changed.
 */
#include "UI/LevelNumber.h"

#include "Engine/Core/Runtime.h"
#include "Engine/UI/UI.h"
#include "Global/Levels.h"
#include "Global/Tags.h"
#include "UI/LevelButton.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(LevelNumber);

void LevelNumber::Start() {
    levels.Reset(runtime().FindComponentWithTag<Levels>(tags::kLevels));
    levelText.Reset(gameObject()->GetComponent<engine::Text>());
}

void LevelNumber::Update() {
    if (shown_ && !currentLevel_.Stale(prefs())) return;
    const std::string& current = currentLevel_.Get(prefs());
    // The first frame always paints, even when the stored name is empty.
    if (shown_ && current == levelName) return;
    shown_ = true;
    levelName = current;
    // IndexOf counts from 0 and the label from 1, so index 11 shows "012"; without a Levels object
    // p is -1 and the label shows "000".
    const int p = levels ? levels->IndexOf(current) : -1;
    if (levelText) levelText->text = ThreeDigits(p + 1);
}

}  // namespace fakeout
