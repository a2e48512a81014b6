/*
 * Joins three ways of opening a lock and pushes the result onto two linked objects every frame. A
 * lever, a floor button and a row of digit blocks compared with a stored code are combined by OR,
 * so one of them is enough. Start only reports a code that cannot match; Update runs regardless,
 * so the lever and the button still work. Nothing latches: the lock closes again in the first
 * frame in which no source holds.
 */
#include "Interact/ButtonLock.h"

#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Interact/ButtonController.h"
#include "Interact/CounterArea.h"
#include "Interact/PuzzleEffects.h"
#include "Interact/Switch.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(ButtonLock);

void ButtonLock::Fields(engine::FieldVisitor& f) {
    f("button", button);
    f("_switch", _switch);
    f("activeObject", activeObject);
    f("deactiveObject", deactiveObject);
    f("counterAreas", counterAreas);
    f("passwordNumber", passwordNumber);
}

void ButtonLock::Start() {
    const std::string where =
        "ButtonLock \"" + gameObject()->Path() + "\" in scene \"" + runtime().ActiveSceneName() + "\"";
    if (passwordNumber.size() < counterAreas.size())
        log().Error(where + ": passwordNumber has " + std::to_string(passwordNumber.size()) + " digits for " +
                    std::to_string(counterAreas.size()) + " counterAreas; the code can never match");
    for (size_t i = 0; i < counterAreas.size(); ++i)
        if (!counterAreas[i])
            log().Error(where + ": counterAreas[" + std::to_string(i) +
                        "] names no digit block; the code can never match");
}

void ButtonLock::Update() {
    // The code test stops at the first block that differs; a block or digit that is missing
    // counts as differing, so a faulty code keeps the lock closed.
    for (size_t i = 0; i < counterAreas.size(); ++i) {
        const CounterArea* block = counterAreas[i].Get();
        // The null and size tests must come before the digit is read. With code 3, 7 and blocks
        // showing 3, 5, block 0 sets the flag and block 1 clears it and ends the loop.
        if (!block || i >= passwordNumber.size() || block->counter != passwordNumber[i]) {
            passwordActive = false;
            break;
        }
        passwordActive = true;
    }
    const Switch* lever = _switch.Get();
    const ButtonController* plate = button.Get();
    // With no blocks the loop never runs and the flag keeps its old value, so the empty test stops
    // it from counting.
    open_ = (lever && lever->active) || (plate && plate->active) || (!counterAreas.empty() && passwordActive);
    SwitchOver(activeObject, !open_);
    SwitchOver(deactiveObject, open_);
}

}  // namespace fakeout
