#include "Game/Scripts/Global/HeartManager.h"

#include "Engine/Core/Reflection.h"
#include "Game/Scripts/Global/SingleInstance.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(HeartManager);

void HeartManager::Fields(engine::FieldVisitor& f) {
    f("maxHealth", maxHealth);
    f("currentHealth", currentHealth);
}

void HeartManager::Awake() {
    ClaimSingleInstance(*this, Instance);
}

void HeartManager::RemoveHeart(int /*value*/) {
    // Deaths are free in this game: the lives display shows an endless count.
}

}  // namespace fakeout
