#pragma once
// The code lock: keeps a way closed and opens it while its lever is on, its floor button is
// pressed, or every digit block shows its digit of the code. Decided afresh every frame, and
// the two linked objects are held in that state every frame.

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Reflection.h"

namespace fakeout {

class ButtonController;
class CounterArea;
class Switch;

class ButtonLock : public engine::Component {
    ENGINE_COMPONENT(ButtonLock)
public:
    // Optional: open while pressed.
    engine::Handle<ButtonController> button;
    // Optional: open while the lever is on.
    engine::Handle<Switch> _switch;
    // On while closed, off while open; and the other way round.
    engine::Handle<engine::GameObject> activeObject;
    engine::Handle<engine::GameObject> deactiveObject;
    // The blocks that show the code, and the code, one digit per block in the same order.
    std::vector<engine::Handle<CounterArea>> counterAreas;
    std::vector<int> passwordNumber;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;

    bool isOpen() const { return open_; }

private:
    // The blocks showed the code at the last test; kept between frames.
    bool passwordActive = false;
    bool open_ = false;
};

}  // namespace fakeout
