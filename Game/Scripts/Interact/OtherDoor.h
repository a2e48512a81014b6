#pragma once
// A passage door between a level and its twin scene (the level's name followed by "Back").
// Pressing interact in its trigger area freezes and hides the character and, 0.8 s of game time
// later, loads the twin, or for a door marked goBackwards the level again. It records nothing.

#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Routine.h"

namespace fakeout {

class InteractButton;
class Levels;
class LoaderController;
class PlayerInputs;

class OtherDoor : public engine::Component {
    ENGINE_COMPONENT(OtherDoor)
public:
    // The door leads from the twin back to the level instead of from the level to the twin.
    bool goBackwards = false;

    // Game seconds between the press and the scene load.
    static constexpr float kEnterSeconds = 0.8f;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    // The scene the door leads to: the listed level matching the stored "CurrentLevel" (the
    // first level when none is stored) followed by "Back", or with every "Back" removed when
    // going back; "StartPage" when no level matches.
    static std::string Destination(const std::vector<std::string>& scenes, bool hasCurrent,
                                   const std::string& current, bool goBackwards);

    engine::Routine DoorEnter();
    void FreezeAndHide();

    engine::Handle<InteractButton> interactButton;
    engine::Handle<LoaderController> loaderController;
    engine::Handle<PlayerInputs> playerInputs;
    engine::Handle<engine::GameObject> player;
    engine::Handle<Levels> levels;
    bool doorOpen = false;
    // The passage is taken once: a later arrival and press while the first is under way would
    // ask for a second scene load.
    bool entered_ = false;
};

}  // namespace fakeout
