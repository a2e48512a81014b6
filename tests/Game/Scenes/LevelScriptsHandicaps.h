#pragma once
// Bot scripts of the levels built on the character's own handicaps.
// Included by LevelScripts.h, after the building blocks and before the table.

namespace fakeout::test::scripts {

// The first frames of a level, before a press or a tap counts.
inline Step Settle() {
    return Until([](LevelBot& bot) { return bot.frame() > 10; });
}

// Holds still for good.
inline Step StandForGood() {
    return [](LevelBot& bot) {
        bot.Hold(0);
        return false;
    };
}

// Holds a direction for good.
inline Step HoldForGood(float dir) {
    return [dir](LevelBot& bot) {
        bot.Hold(dir);
        return false;
    };
}

// The idle level: stopping kills, so every jump is made on the run and the door is walked into.
inline LevelBot::Script L13Finish() {
    return Runner({{4.4f, 10.6f, 16.0f}});
}

// The idle level's death: a stop under the sign that says to take a breath.
inline LevelBot::Script L13Die() {
    return Steps({WalkTo(8.5f, {4.4f}), StandForGood()});
}

// The lurching level: the bursts throw the character either way; whichever way it goes, it jumps
// a spike strip that comes near.
inline LevelBot::Script L14Finish() {
    auto flight = std::make_shared<float>(0);  // the way it took off, held until it lands
    auto lastVy = std::make_shared<float>(1);
    return [flight, lastVy](LevelBot& bot) {
        static constexpr float kStrips[] = {3, 9, 15, 21};
        const float x = bot.position().x;
        const float vx = bot.velocity().x;
        // Still for two frames: on the ground, not at the top of a jump.
        const bool grounded = std::abs(bot.velocity().y) < 0.01f && std::abs(*lastVy) < 0.01f;
        *lastVy = bot.velocity().y;
        if (grounded) *flight = 0;
        bot.Hold(*flight != 0 ? *flight : (x > 27.1f ? 0.0f : 1.0f));
        for (float strip : kStrips) {
            const float ahead = vx > 0 ? strip - 0.6f - (x + 0.4f) : (x - 0.4f) - (strip + 0.6f);
            if (grounded && std::abs(vx) > 1 && ahead > 0 && ahead < 0.6f) {
                bot.PressJump();
                *flight = vx > 0 ? 1.0f : -1.0f;
            }
        }
        if (x > 27.1f && bot.frame() % 10 == 0) bot.TapInteract();
        return true;
    };
}

// The pace level: the slider tapped at its middle gives a speed that clears the pits and lands
// on the island.
inline LevelBot::Script L15Finish() {
    return Steps({Settle(),
                  [](LevelBot& bot) {
                      bot.TapUi("SpeedSlider");
                      return true;
                  },
                  WalkTo(27.1f, {3.8f, 12.8f, 17.3f}), Enter()});
}

// The pace level's death: the jump at the starting speed falls short into the first pit.
inline LevelBot::Script L15Die() {
    return Steps({WalkTo(3.7f), Jump(), HoldForGood(1)});
}

// The leap level: left off the upper floor, down to the lower one, and right under it to the door.
inline LevelBot::Script L16Finish() {
    return Steps({WalkTo(-9.0f), Stand(), Until([](LevelBot& bot) { return bot.position().y < -2; }),
                  WalkTo(27.1f), Enter()});
}

// The leap level's death: right along the upper floor, past the wrong marker, and a jump over the
// spikes it springs.
inline LevelBot::Script L16Die() {
    return Steps({WalkTo(16.3f), Jump(), HoldForGood(1)});
}

// The swapping level: the keyboard's arrows never swap, only the on-screen ones do.
inline LevelBot::Script L17Finish() {
    return Steps({WalkTo(27.1f, {1.0f, 8.0f, 15.0f}), Enter()});
}

// The swapping level's death: after one jump the finger on the right arrow's place presses the
// left arrow, which runs the character back into the spikes behind it.
inline LevelBot::Script L17Die() {
    auto place = std::make_shared<engine::Vec2>();
    return Steps(
        {[place](LevelBot& bot) {
             auto r = bot.harness().Find("RightButton")->GetComponent<engine::RectTransform>()->CanvasRect();
             *place = {r.x + r.w / 2, r.y + r.h / 2};
             return true;
         },
         Settle(), Jump(), Until([](LevelBot& bot) { return bot.velocity().y < -1; }),
         Until([](LevelBot& bot) { return std::abs(bot.velocity().y) < 0.01f; }),
         [place](LevelBot& bot) {
             bot.Finger(*place, engine::TouchPhase::Began);
             return true;
         },
         StandForGood()});
}

// The three-jump level: the two pits and the ledge take all three; the high coin is left.
inline LevelBot::Script L18Finish() {
    return Steps({WalkTo(27.1f, {4.4f, 13.4f, 21.0f}), Enter()});
}

// The three-jump level's death: two jumps spent on the spot, the third over the first pit, and
// none left for the second.
inline LevelBot::Script L18Die() {
    auto landed = [] {
        return Until([](LevelBot& bot) { return std::abs(bot.velocity().y) < 0.01f && bot.frame() > 0; });
    };
    auto lifted = [] { return Until([](LevelBot& bot) { return bot.velocity().y > 1; }); };
    return Steps(
        {Jump(), lifted(), landed(), Jump(), lifted(), landed(), WalkTo(13.0f, {4.4f}), HoldForGood(1)});
}

// The hopping level: over the charger while it charges under the hop, then a stop before the pit
// and a start just as a hop leaves the ground, to land beyond it.
inline LevelBot::Script L19Finish() {
    return Steps(
        {WalkTo(21.0f), Stand(), Until([](LevelBot& bot) { return bot.velocity().y > 5; }), WalkTo(29.0f)});
}

// The hopping level's death: hopping on the spot in the charger's sight.
inline LevelBot::Script L19Die() {
    return Steps({WalkTo(9.0f), StandForGood()});
}

inline void AddHandicapScripts(ScriptTable& table) {
    table["L13"] = {L13Finish(), L13Die(), 3};
    table["L14"] = {L14Finish(), RunBlind(), 0};
    table["L15"] = {L15Finish(), L15Die(), 2};
    table["L16"] = {L16Finish(), L16Die(), 3};
    table["L17"] = {L17Finish(), L17Die(), 2};
    table["L18"] = {L18Finish(), L18Die(), 2};
    table["L19"] = {L19Finish(), L19Die(), 0};
}

}  // namespace fakeout::test::scripts
