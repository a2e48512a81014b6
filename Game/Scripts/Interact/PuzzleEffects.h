#pragma once
// What the level puzzles do to the world: the button sequence and the input combination show
// their steps on a sign and reveal a hidden way when solved; those two and the code lock switch
// their two linked objects over.

#include "Engine/Core/Handle.h"
#include "Engine/Core/Routine.h"
#include "Engine/Draw/Sprite.h"

namespace engine {
class Component;
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace fakeout {

// The switch-over rule of the level puzzles: a linked object with an animation state machine
// gets its bool "Active" set to the value, any other object is switched on or off itself.
// An absent or destroyed object is left alone.
void SwitchOver(const engine::Handle<engine::GameObject>& object, bool value);

// The step feedback: the sign shows `sprite` for `seconds` of game time, then `after`.
engine::Routine ShowSignFor(engine::Handle<engine::SpriteRenderer> sign, engine::Sprite sprite, float seconds,
                            engine::Sprite after);

// Starts the step feedback on the puzzle's sign, cutting short the one `running`, if any; no sign,
// no feedback.
void ShowStepSign(engine::Component& puzzle, engine::RoutineHandle& running,
                  const engine::Handle<engine::SpriteRenderer>& sign, const engine::Sprite& sprite,
                  float seconds, const engine::Sprite& after);

// A solved sequence: its sign goes off for good and the linked objects switch over.
void RevealHidden(engine::Component& puzzle, const engine::Handle<engine::SpriteRenderer>& sign,
                  const engine::Handle<engine::GameObject>& activeObject,
                  const engine::Handle<engine::GameObject>& deactiveObject);

}  // namespace fakeout
