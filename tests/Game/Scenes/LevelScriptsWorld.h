#pragma once
// Bot scripts of the levels built on gravity, colours, the camera, moving platforms and finger-driven
// objects. Included by LevelScripts.h, after the building blocks and before the table.

namespace fakeout::test::scripts {

// The colour level: one jump per platform, so the colour comes round to each platform's own.
inline LevelBot::Script L20Finish() {
    return Runner({{5.0f, 11.0f, 16.0f, 20.6f}, 27.5f});
}

// The camera-nudge level: hops on the way bring the view along; the pits are jumped as they show.
inline LevelBot::Script L21Finish() {
    return Runner({{0.0f, 2.5f, 5.8f, 10.0f, 12.8f, 17.0f, 18.6f}, 22.8f});
}

// The gravity-zone level: a jump in the purple air turns the character onto the ceiling; it walks
// the ceiling over the pit, and leaving the air sets it upright onto the far floor.
inline Step OnCeiling() {
    return Until([](LevelBot& bot) { return bot.position().y > 3.0f && std::abs(bot.velocity().y) < 0.01f; });
}

inline LevelBot::Script L22Finish() {
    return Steps({WalkTo(5.0f), Stand(), Jump(), OnCeiling(), WalkTo(21.4f), Enter()});
}

// A second jump over the pit turns the character back, down into the spikes.
inline LevelBot::Script L22Die() {
    return Steps({WalkTo(5.0f), Stand(), Jump(), OnCeiling(), WalkTo(10.0f), Stand(), Jump(),
                  Until([](LevelBot&) { return false; })});
}

inline void AddWorldScripts(ScriptTable& table) {
    // Walking on, the red character falls through the yellow bridge into the spikes.
    table["L20"] = {L20Finish(), RunBlind(), 3};
    // Over the first pit, which the view shows, and on into the second, which it never showed.
    table["L21"] = {L21Finish(), Runner({{5.8f}}), 3};
    table["L22"] = {L22Finish(), L22Die(), 3};
}

}  // namespace fakeout::test::scripts
