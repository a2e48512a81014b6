#pragma once
// An invisible dialogue trigger. When the character's body walks in, it counts the visit in
// the preference store, plays the dialogue of this visit (the last entry from then on) and
// switches itself off for the rest of the scene.

#include <vector>

#include "Engine/Core/Component.h"

namespace engine {
class SpriteRenderer;
}

namespace fakeout {

class DialogueData;
class DialogueManager;

class DialogueObject : public engine::Component {
    ENGINE_COMPONENT(DialogueObject)
public:
    // Entry k for the k-th visit, the last for every later one; an empty entry plays nothing.
    std::vector<engine::Handle<DialogueData>> dialogue;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    engine::Handle<DialogueManager> dialogueManager;
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    int playCount = 0;
};

}  // namespace fakeout
