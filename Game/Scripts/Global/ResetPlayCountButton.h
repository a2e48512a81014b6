#pragma once
// A button service: sets the visit counts of the scene's dialogue triggers back to 0 and
// reloads the scene, so that its dialogues start again from their first variant.

#include "Engine/Core/Component.h"

namespace fakeout {

class ResetPlayCountButton : public engine::Component {
    ENGINE_COMPONENT(ResetPlayCountButton)
public:
    static void DeclareMethods(engine::MethodTable<ResetPlayCountButton>& m);

    // Only the triggers still active are found: one already entered in this visit keeps its count.
    void OnResetPlayCounts();
};

}  // namespace fakeout
