#pragma once
// Builds the level-selection list when its scene starts: one numbered button per level,
// stars on finished levels, the unlock rule, and the scroll position at the player's progress.

#include <map>
#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace fakeout {

class Levels;

class LevelCreated : public engine::Component {
    ENGINE_COMPONENT(LevelCreated)
public:
    // Copied once per level; carries a LevelButton and the "LevelText" and "StarText" labels.
    engine::Handle<engine::GameObject> levelButtonTemplate;
    // The scrolled content (with a RectTransform) the buttons are put in.
    engine::Handle<engine::GameObject> contentParent;
    // Distance between two buttons, in canvas units.
    float spacingY = 200;
    // The visible rectangle of the list, whose height the scroll position is measured in.
    engine::Handle<engine::RectTransform> scrollRectTransform;
    engine::Handle<engine::ScrollRect> scrollRect;

    // The face of a finished level, of the one to play next and of a locked one.
    static constexpr engine::Color kFinished{0, 1, 0, 1};
    static constexpr engine::Color kNext{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
    static constexpr engine::Color kLocked{0.5f, 0.5f, 0.5f, 1};
    // A stored star count is drawn as that many stars; damaged data is kept to this range.
    static constexpr int kMaxShownStars = 99;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;

    int TotalLevels() const { return totalLevels_; }
    const std::map<int, int>& CompletedLevels() const { return completedLevels_; }

private:
    void BuildButtons(const std::vector<std::string>& scenes);
    void SetScrollPosition();

    int totalLevels_ = 100;
    engine::Handle<Levels> levels;
    std::map<int, int> completedLevels_;
};

}  // namespace fakeout
