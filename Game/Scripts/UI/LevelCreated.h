#pragma once
// Builds the level-selection list when its scene starts: one numbered button per level,
// stars on finished levels, the unlock rule, and the scroll position at the player's progress.

#include <map>

#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/UI.h"

namespace fakeout {

class Levels;

class LevelCreated : public engine::Component {
    ENGINE_COMPONENT(LevelCreated)
public:
    engine::Handle<engine::GameObject> levelButtonTemplate;
    engine::Handle<engine::GameObject> contentParent;
    float spacingY = 200;
    engine::Handle<engine::RectTransform> scrollRectTransform;
    engine::Handle<engine::ScrollRect> scrollRect;

    static constexpr engine::Color kFinished{0, 1, 0, 1};
    static constexpr engine::Color kNext{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
    static constexpr engine::Color kLocked{0.5f, 0.5f, 0.5f, 1};
    // A stored star count is drawn as that many stars; damaged data is kept to this range.
    static constexpr int kMaxShownStars = 99;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;

    int totalLevels() const { return totalLevels_; }
    const std::map<int, int>& completedLevels() const { return completedLevels_; }

private:
    void BuildButtons(const std::vector<std::string>& scenes);
    void SetScrollPosition();

    int totalLevels_ = 100;
    engine::Handle<Levels> levels;
    std::map<int, int> completedLevels_;
};

}  // namespace fakeout
