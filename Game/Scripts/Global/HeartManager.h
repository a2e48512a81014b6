#pragma once
// The lives keeper, one for the whole run. Lives never run out: the counts come from the
// scene data and nothing lowers them; a death is still reported here.

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace fakeout {

class HeartManager : public engine::Component {
    ENGINE_COMPONENT(HeartManager)
public:
    // The lives shown at most, a count.
    int maxHealth = 10;
    // The lives left, a count; no death lowers it.
    int currentHealth = 10;

    // The live keeper; a keeper brought by a later scene removes itself.
    static inline engine::Handle<HeartManager> Instance;

    void Fields(engine::FieldVisitor& f) override;
    void Awake() override;

    // Called by the kill component with 1 on each death; the count stays as it is.
    void RemoveHeart(int value);
};

}  // namespace fakeout
