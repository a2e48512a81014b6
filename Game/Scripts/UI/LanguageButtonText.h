#pragma once
// Shows the raw code of the stored language ("en", "tr"), read once at creation.

#include "Engine/Core/Component.h"

namespace fakeout {

class LanguageButtonText : public engine::Component {
    ENGINE_COMPONENT(LanguageButtonText)
public:
    void Awake() override;
};

}  // namespace fakeout
