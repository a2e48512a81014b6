#pragma once

#include <string>

#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/UI.h"

namespace fakeout {

// Shows the raw code of the stored language ("en", "tr"), read once at creation.
class LanguageButtonText : public engine::Component {
    ENGINE_COMPONENT(LanguageButtonText)
public:
    void Awake() override;
};

}  // namespace fakeout
