#pragma once
// Shows the three-digit number of the level entered last ("CurrentLevel").

#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/Prefs.h"
#include "Game/Scripts/Global/PrefKeys.h"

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
    engine::CachedPrefString currentLevel_{prefkeys::kCurrentLevel, ""};
};

}  // namespace fakeout
