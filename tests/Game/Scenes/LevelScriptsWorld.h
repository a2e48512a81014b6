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

// The upside-down level runs by itself: a jump (downward) over the hole in the ceiling, the crate
// that fell up turns the run back, the same hole again, and the door behind the start.
inline Step JumpPassing(float x, float dir) {
    return [x, dir](LevelBot& bot) {
        if ((bot.position().x - x) * dir < 0) return false;
        bot.PressJump();
        return true;
    };
}

inline LevelBot::Script L23Finish() {
    return Steps({JumpPassing(5.3f, 1), Until([](LevelBot& bot) { return bot.velocity().x < -0.5f; }),
                  JumpPassing(8.7f, -1), Until([](LevelBot&) { return false; })});
}

inline void AddWorldScripts(ScriptTable& table) {
    // Walking on, the red character falls through the yellow bridge into the spikes.
    table["L20"] = {L20Finish(), RunBlind(), 3};
    // Over the first pit, which the view shows, and on into the second, which it never showed.
    table["L21"] = {L21Finish(), Runner({{5.8f}}), 3};
    table["L22"] = {L22Finish(), L22Die(), 3};
    // Without a jump the run falls up through the hole into the spikes above it.
    table["L23"] = {L23Finish(), Runner({{}, 1e9f, false}), 3};
}

}  // namespace fakeout::test::scripts
