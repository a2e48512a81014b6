#pragma once
// Shows the three-digit number of the level entered last ("CurrentLevel").

#include <string>

#include "Engine/Core/Component.h"

namespace engine {
class Text;
}

namespace fakeout {

class Levels;

class LevelNumber : public engine::Component {
    ENGINE_COMPONENT(LevelNumber)
public:
    void Start() override;
    void Update() override;

private:
    engine::Handle<Levels> levels;
    engine::Handle<engine::Text> levelText;
    std::string levelName;
    bool shown_ = false;
    // The preferences' revision when the name was last read: read again only after a write.
    uint64_t readAt_ = 0;
};

}  // namespace fakeout
