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

// The turning-bridge level: on the bridge the moment it has come to rest flat, then under the
// crusher the moment it is up.
inline LevelBot::Script L24Finish() {
    auto last = std::make_shared<float>(1e9f);
    auto turned = std::make_shared<bool>(false);
    auto bridgeAtRest = [last, turned](LevelBot& bot) {
        float a = std::fmod(bot.harness().Find("TurningBridge")->transform().localEulerAngles().z, 180.0f);
        if (a < 0) a += 180;
        const bool moving = std::abs(a - *last) > 0.01f;
        if (moving && *last < 1e9f) *turned = true;
        *last = a;
        return *turned && !moving && (a < 0.5f || a > 179.5f);
    };
    auto crusherUp = [](LevelBot& bot) {
        return bot.harness().Find("Crusher")->transform().position().y > 3.85f;
    };
    return Steps({WalkTo(4.4f), Stand(), Until(bridgeAtRest), WalkTo(14.1f), Stand(), Until(crusherUp),
                  WalkTo(27.1f), Enter()});
}

// Onto the bridge as soon as it starts to turn: it tips the character into the spikes.
inline LevelBot::Script L24Die() {
    auto turning = [](LevelBot& bot) {
        const float a = bot.harness().Find("TurningBridge")->transform().localEulerAngles().z;
        return std::abs(std::remainder(a, 180.0f)) > 10.0f;
    };
    return Steps({WalkTo(4.4f), Stand(), Until(turning), WalkTo(12.6f)});
}

// The lifting-portal level: into the purple hole, out at the top and onto the cliff, then past the
// blinking beam the moment it goes dark (or, to die, the moment it lights).
inline Step BeamSwitches(bool toOn) {
    auto was = std::make_shared<int>(-1);
    return [toOn, was](LevelBot& bot) {
        const bool on = bot.harness().Find("LightBeam")->GetComponent<engine::Collider2D>()->enabled();
        const bool now = *was == (toOn ? 0 : 1) && on == toOn;
        *was = on ? 1 : 0;
        return now;
    };
}

inline LevelBot::Script L25Through(bool toDeath) {
    return Steps({WalkTo(12.9f), Stand(), BeamSwitches(toDeath), WalkTo(27.1f), Enter()});
}

inline void AddWorldScripts(ScriptTable& table) {
    // Walking on, the red character falls through the yellow bridge into the spikes.
    table["L20"] = {L20Finish(), RunBlind(), 3};
    // Over the first pit, which the view shows, and on into the second, which it never showed.
    table["L21"] = {L21Finish(), Runner({{5.8f}}), 3};
    table["L22"] = {L22Finish(), L22Die(), 3};
    // Without a jump the run falls up through the hole into the spikes above it.
    table["L23"] = {L23Finish(), Runner({{}, 1e9f, false}), 3};
    table["L24"] = {L24Finish(), L24Die(), 3};
    table["L25"] = {L25Through(false), L25Through(true), 3};
}

}  // namespace fakeout::test::scripts
