#pragma once
// The character's measured reach on real physics: how high the feet rise and how far a jump
// at full run speed carries, so that levels place what must be met within it.

#include <algorithm>
#include <string>

#include "Game/Player/PlayerScenes.h"

namespace fakeout::test::scenes {

struct Reach {
    float apex = 0;      // highest point of the feet above the take-off floor
    float length = 0;    // take-off to landing on the same floor, at full run speed
    float headApex = 0;  // highest point of the top of the body
    float runSpeed = 0;  // horizontal speed at take-off
};

// Runs right for a second on a long floor, jumps once and watches the flight.
// jumpFields: extra fields of the root's PlayerJumpController, e.g. "\"colorActive\": true".
inline Reach MeasureReach(const std::string& jumpFields = "") {
    Harness h;
    const std::string jump =
        R"({"type": "PlayerJumpController", "colors": ["#e8574d", "#4cc77f", "#4a90e2", "#f5c542"])" +
        (jumpFields.empty() ? "" : ", " + jumpFields) + "}";
    h.LoadText(Scene({Services(), DeathRoad(), Floor("Floor", -10, 200), Player(0, 0, jump)}));
    Character hero(h);
    h.Frames(2);
    hero.Hold(1);
    h.Seconds(1);
    Reach r;
    r.runSpeed = hero.velocity().x;
    const float floorFeet = hero.position().y - 0.5f;
    const float takeOff = hero.position().x;
    hero.PressJump();
    h.Frames(1);
    hero.ReleaseJump();
    bool rising = true;
    for (int f = 0; f < 60 * 10; ++f) {
        h.Frames(1);
        const float feet = hero.position().y - 0.5f - floorFeet;
        r.apex = std::max(r.apex, feet);
        if (hero.velocity().y < 0) rising = false;
        if (!rising && feet <= 0.01f) {
            r.length = hero.position().x - takeOff;
            break;
        }
    }
    r.headApex = r.apex + 1.0f;  // the body is one unit tall
    return r;
}

}  // namespace fakeout::test::scenes
