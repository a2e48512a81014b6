#pragma once
// Replaces the key authored in its object's UI text label (or, lacking one, its world-space
// text label) with the key's translation, once, when it starts.

#include "Engine/Core/Component.h"

namespace fakeout {

class LocalizedTextUI : public engine::Component {
    ENGINE_COMPONENT(LocalizedTextUI)
public:
    void Start() override;
};

}  // namespace fakeout
