#pragma once
// A marker for level objects; it has no fields and no behaviour, and nothing looks for it.

#include "Engine/Core/Component.h"

namespace fakeout {

class RotationObjectJump : public engine::Component {
    ENGINE_COMPONENT(RotationObjectJump)
};

}  // namespace fakeout
