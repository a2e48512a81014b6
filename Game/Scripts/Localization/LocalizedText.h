#pragma once
// Replaces the key authored in its object's world-space text label with the key's
// translation, once, when it starts.

#include "Engine/Core/Component.h"

namespace fakeout {

class LocalizedText : public engine::Component {
    ENGINE_COMPONENT(LocalizedText)
public:
    void Start() override;
};

}  // namespace fakeout
