#pragma once
// The stand-still countdown: the exit door (tag "Door") is hidden when the level starts and
// shown once the character has stood still, with no move and no jump held, for the whole
// countdown. A user-interface label shows the seconds left, rounded up; any input starts the
// countdown again from full. Once the door shows, the component does nothing more.

#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace engine {
class Text;
}  // namespace engine

namespace fakeout {

class PlayerInputs;

class Wait : public engine::Component {
    ENGINE_COMPONENT(Wait)
public:
    // Shows the whole seconds left (required).
    engine::Handle<engine::Text> countdownText;
    // How long the character must stand still, in seconds of game time.
    float countdownTime = 5;

    void Fields(engine::FieldVisitor& f) override;
    static void DeclareMethods(engine::MethodTable<Wait>& m);
    void Start() override;
    void Update() override;

    // Starts the countdown from full when it is not running.
    void StartCountdown();
    // Stops the countdown, fills it again and empties the label.
    void ResetCountdown();

    // Seconds of game time left on the countdown.
    float Remaining() const { return currentTime; }
    bool Counting() const { return isCountingDown; }
    bool DoorShown() const { return showDoorOnce; }

private:
    void ShowDoor();
    void ShowLabel(const std::string& text);

    float currentTime = 0;
    bool isCountingDown = false;
    engine::Handle<engine::GameObject> door;
    engine::Handle<PlayerInputs> playerInputs;
    bool showDoorOnce = false;
};

}  // namespace fakeout
