#pragma once
// Bot scripts of the levels built on gravity, colours, the camera, moving platforms and finger-driven
// objects. Included by LevelScripts.h, after the building blocks and before the table.

#include <algorithm>

#include "Engine/UI/UI.h"

// The helpers live in a namespace of their own so that they never clash with the other themed
// script files.
namespace fakeout::test::scripts::world {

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

// The finger level: a tap lays the drawbridge over the first pit, the crate is dragged off its
// shelf to the cliff's foot as a step, and the plank icon is dragged from the display over the
// wide pit, where it becomes a bridge.
inline engine::Vec2 OnScreen(LevelBot& bot, engine::Vec2 world) {
    return engine::Camera::main(bot.harness().rt())->WorldToScreenPoint(world);
}

inline Step TapAt(engine::Vec2 world) {
    return [world](LevelBot& bot) {
        bot.Tap(OnScreen(bot, world));
        return true;
    };
}

// A finger stroke from one screen point to another over some frames; `from` and `to` are read
// when the stroke starts, so a point on the camera is taken where the camera is then.
inline Step Stroke(std::function<engine::Vec2(LevelBot&)> from, std::function<engine::Vec2(LevelBot&)> to,
                   int frames = 20) {
    struct State {
        int at = -1;
        engine::Vec2 a{}, b{};
    };
    auto s = std::make_shared<State>();
    return [from, to, frames, s](LevelBot& bot) {
        if (s->at < 0) {
            s->a = from(bot);
            s->b = to(bot);
            bot.Finger(s->a, engine::TouchPhase::Began);
            s->at = 0;
            return false;
        }
        ++s->at;
        const float t = std::min(1.0f, static_cast<float>(s->at) / static_cast<float>(frames));
        const engine::Vec2 p{s->a.x + (s->b.x - s->a.x) * t, s->a.y + (s->b.y - s->a.y) * t};
        bot.Finger(p, s->at <= frames ? engine::TouchPhase::Moved : engine::TouchPhase::Ended);
        return s->at > frames;
    };
}

inline std::function<engine::Vec2(LevelBot&)> WorldPoint(engine::Vec2 world) {
    return [world](LevelBot& bot) { return OnScreen(bot, world); };
}

inline engine::Vec2 IconCentre(LevelBot& bot, const std::string& name) {
    auto* rect = bot.harness().Find(name)->GetComponent<engine::RectTransform>();
    const auto r = rect->CanvasRect();
    return engine::Vec2{r.x + r.w / 2, r.y + r.h / 2} * rect->canvas()->scaleFactor();
}

inline Step Wait(double seconds) {
    auto until = std::make_shared<double>(-1);
    return [seconds, until](LevelBot& bot) {
        if (*until < 0) *until = bot.seconds() + seconds;
        return bot.seconds() >= *until;
    };
}

inline LevelBot::Script L26Finish() {
    return Steps(
        {WalkTo(4.2f), Stand(), TapAt({6.5f, 0.5f}), Wait(0.8), WalkTo(13.0f), Stand(),
         Stroke(WorldPoint({11, 3.5f}), WorldPoint({15.2f, 1.2f})), Wait(1.0), WalkTo(20.5f), Stand(),
         Stroke([](LevelBot& bot) { return IconCentre(bot, "PlankIcon"); }, WorldPoint({24.5f, 2.4f})),
         Wait(0.3), WalkTo(33.1f), Enter()});
}

// The drawbridge laid, then tapped again under the character: it stands up and drops it.
inline LevelBot::Script L26Die() {
    return Steps({WalkTo(4.2f), Stand(), TapAt({6.5f, 0.5f}), Wait(0.8), WalkTo(6.5f), Stand(),
                  TapAt({5.2f, -0.2f}), Until([](LevelBot&) { return false; })});
}

}  // namespace fakeout::test::scripts::world

namespace fakeout::test::scripts {

inline void AddWorldScripts(ScriptTable& table) {
    using namespace world;
    // Walking on, the red character falls through the yellow bridge into the spikes.
    table["L20"] = {L20Finish(), RunBlind(), 3};
    // Over the first pit, which the view shows, and on into the second, which it never showed.
    table["L21"] = {L21Finish(), Runner({{5.8f}}), 3};
    table["L22"] = {L22Finish(), L22Die(), 3};
    // Without a jump the run falls up through the hole into the spikes above it.
    table["L23"] = {L23Finish(), Runner({{}, 1e9f, false}), 3};
    table["L24"] = {L24Finish(), L24Die(), 3};
    table["L25"] = {L25Through(false), L25Through(true), 3};
    table["L26"] = {L26Finish(), L26Die(), 3};
}

}  // namespace fakeout::test::scripts
