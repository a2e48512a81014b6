/*
 * Start hides the spikes, and a player-tagged collider entering the trigger activates them unless
 * isTrue is set.
 */
#include "Game/Scripts/Damaged/PassageIcon.h"

#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider2D.h"
#include "Game/Scripts/Global/Tags.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(PassageIcon);

void PassageIcon::Fields(engine::FieldVisitor& f) {
    f("isTrue", isTrue);
    f("spikes", spikes);
}

void PassageIcon::Start() {
    if (spikes) {
        // Applies to the right passage too; this component then never shows its spikes.
        spikes->SetActive(false);
    } else if (!isTrue) {
        // Only the wrong passage needs spikes, so a right one without them passes silently.
        log().Error("PassageIcon \"" + gameObject()->Path() + "\" in scene \"" + runtime().ActiveSceneName() +
                    "\": field \"spikes\" names no object; the wrong passage springs nothing");
    }
}

void PassageIcon::OnTriggerEnter2D(engine::Collider2D& other) {
    if (isTrue || !other.gameObject()->CompareTag(tags::kPlayer)) return;
    // One-way: nothing hides them again.
    if (spikes) spikes->SetActive(true);
}

}  // namespace fakeout
