#pragma once

#include <string>

#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/UI.h"

namespace fakeout {

// The lives display: lives never run out, so it shows the infinity sign and no timer.
class HeartUI : public engine::Component {
    ENGINE_COMPONENT(HeartUI)
public:
    engine::Handle<engine::Text> healthText;
    engine::Handle<engine::Text> timerText;

    void Fields(engine::FieldVisitor& f) override {
        f("healthText", healthText);
        f("timerText", timerText);
    }
    void Start() override;
};

}  // namespace fakeout
