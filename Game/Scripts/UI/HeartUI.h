#pragma once
// The lives display: lives never run out, so it shows the infinity sign and no timer.

#include "Engine/Core/Component.h"

namespace engine {
class Text;
}

namespace fakeout {

class HeartUI : public engine::Component {
    ENGINE_COMPONENT(HeartUI)
public:
    // The label of the lives count; shows the infinity sign.
    engine::Handle<engine::Text> healthText;
    // The label of the time to the next life; left empty.
    engine::Handle<engine::Text> timerText;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
};

}  // namespace fakeout
