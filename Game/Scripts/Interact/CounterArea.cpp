#include "Interact/CounterArea.h"

#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Physics2D.h"
#include "Engine/Render/Renderers.h"
#include "Global/Tags.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(CounterArea);

void CounterArea::Fields(engine::FieldVisitor& f) {
    f("counterText", counterText);
    f("counter", counter);
}

void CounterArea::Start() {
    if (!counterText)
        log().Error("CounterArea \"" + gameObject()->Path() + "\" in scene \"" + runtime().ActiveSceneName() +
                    "\": counterText names no TextMesh; its digit is not shown");
    ShowCounter();
}

void CounterArea::ShowCounter() {
    if (counterText) counterText->text = std::to_string(counter);
}

void CounterArea::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag(tags::kPlayer)) return;
    // counter + 1 reaching 10 or more wraps to 0; compared before adding, so a scene value at
    // the top of the int range cannot overflow.
    counter = counter >= 9 ? 0 : counter + 1;
    ShowCounter();
}

}  // namespace fakeout
