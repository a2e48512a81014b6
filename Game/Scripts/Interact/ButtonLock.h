#pragma once
// The code lock: keeps a way closed and opens it while its lever is on, its floor button is
// pressed, or every digit block shows its digit of the code. Decided afresh every frame, and
// the two linked objects are held in that state every frame.

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace fakeout {

class ButtonController;
class CounterArea;
class Switch;

class ButtonLock : public engine::Component {
    ENGINE_COMPONENT(ButtonLock)
public:
    // Optional: the lock is open while this floor button is pressed.
    engine::Handle<ButtonController> button;
    // Optional: the lock is open while this lever is on.
    engine::Handle<Switch> _switch;
    // Switched on while the lock is closed, off while it is open.
    engine::Handle<engine::GameObject> activeObject;
    // Switched off while the lock is closed, on while it is open.
    engine::Handle<engine::GameObject> deactiveObject;
    // The digit blocks that show the code.
    std::vector<engine::Handle<CounterArea>> counterAreas;
    // The code: one digit (0..9) per block, in the order of counterAreas.
    std::vector<int> passwordNumber;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;

    bool IsOpen() const { return open_; }

private:
    // The blocks showed the code at the last test; kept between frames.
    bool passwordActive = false;
    bool open_ = false;
};

}  // namespace fakeout
