/*
 * Keeps one live scene list and finds positions in it by exact name.
 */
#include "Game/Scripts/Global/Levels.h"

#include <algorithm>

#include "Engine/Core/Reflection.h"
#include "Game/Scripts/Global/SingleInstance.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(Levels);

engine::Handle<Levels> Levels::Instance;

void Levels::Fields(engine::FieldVisitor& f) {
    f("scenes", scenes);
}

void Levels::Awake() {
    ClaimSingleInstance(*this, Instance);
}

// The first match wins for a repeated name; in a three-scene list the last gives 2.
int Levels::IndexOf(const std::string& sceneName) const {
    auto it = std::find(scenes.begin(), scenes.end(), sceneName);
    return it == scenes.end() ? -1 : static_cast<int>(it - scenes.begin());
}

}  // namespace fakeout
