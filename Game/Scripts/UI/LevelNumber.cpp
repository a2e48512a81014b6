#include "UI/LevelNumber.h"

#include "Global/Levels.h"
#include "UI/LevelButton.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(LevelNumber);

void LevelNumber::Start() {
    if (auto* o = runtime().FindWithTag("Levels")) levels.Reset(o->GetComponent<Levels>());
    levelText.Reset(gameObject()->GetComponent<engine::Text>());
}

void LevelNumber::Update() {
    const std::string current = prefs().GetString("CurrentLevel", "");
    // The first frame always paints, even when the stored name is empty.
    if (shown_ && current == levelName) return;
    shown_ = true;
    levelName = current;
    const int p = levels ? levels->IndexOf(current) : -1;
    if (levelText) levelText->text = ThreeDigits(p + 1);
}

}  // namespace fakeout
