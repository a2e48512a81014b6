#pragma once
// Bot scripts of the levels built on device and timing puzzles, enemies and coins.
// Included by LevelScripts.h, after the building blocks and before the table.

#include "Game/Scripts/Interact/CounterArea.h"

namespace fakeout::test::scripts {

// The phone at rest, face up: gravity along -y.
inline constexpr engine::Vec3 kPhoneLevel{0, -1, 0};

// Holds the phone's acceleration at g for the given seconds, then back to rest.
inline Step Phone(engine::Vec3 g, double seconds) {
    auto since = std::make_shared<double>(-1);
    return [g, seconds, since](LevelBot& bot) {
        if (*since < 0) {
            *since = bot.seconds();
            bot.Accel(g);
        }
        if (bot.seconds() - *since < seconds) return false;
        bot.Accel(kPhoneLevel);
        return true;
    };
}

// The shake level: a shake in front of the spikes clears both strips.
inline LevelBot::Script L27Finish() {
    return Steps({WalkTo(3.0f), Stand(), Phone({3, -1, 0}, 0.15), WalkTo(26.0f), Enter()});
}

// Sets the phone's acceleration and goes on at once; it stays so until set again.
inline Step SetPhone(engine::Vec3 g) {
    return [g](LevelBot& bot) {
        bot.Accel(g);
        return true;
    };
}

// The tilt level: the phone tilted left turns the plank into a ramp up over the spikes to the ledge.
inline LevelBot::Script L28Finish() {
    return Steps({SetPhone({-0.5f, -1, 0}), WalkTo(27.1f), SetPhone(kPhoneLevel), Enter()});
}

// Holds the move axis for a few frames, then lets go: one new move.
inline Step Tap(float dir) {
    auto n = std::make_shared<int>(0);
    return [dir, n](LevelBot& bot) {
        bot.Hold((*n)++ < 6 ? dir : 0.0f);
        return *n > 10;
    };
}

// The knocking level: at the glitching wall, left, right, left and a jump open the way.
inline LevelBot::Script L32Finish() {
    return Steps({WalkTo(16.5f), Stand(), Tap(-1), Tap(1), Tap(-1), Jump(), Until([](LevelBot& bot) {
                      engine::GameObject* wall = bot.harness().Find("SecretWall");
                      return !wall || !wall->activeSelf();
                  }),
                  WalkTo(27.1f), Enter()});
}

// Jumps straight up into the block above until it shows the digit, landing between bumps.
inline Step BumpTo(std::string block, int digit) {
    return [block, digit](LevelBot& bot) {
        auto* counter = Part<fakeout::CounterArea>(bot, block);
        if (counter->counter == digit) return true;
        bot.Hold(0);
        if (std::abs(bot.velocity().y) < 0.01f) bot.PressJump();
        return false;
    };
}

// The digit block level: bump the code 2 4 in, then the lever opens the second gate.
inline LevelBot::Script L33Finish() {
    return Steps({WalkTo(4.0f), BumpTo("DigitA", 2), WalkTo(7.5f), BumpTo("DigitB", 4), WalkTo(15.5f),
                  Stand(),
                  [](LevelBot& bot) {
                      if (bot.frame() % 10 == 0) bot.TapInteract();
                      auto* lever = Part<fakeout::Switch>(bot, "Lever");
                      return lever && lever->active;
                  },
                  WalkTo(27.1f), Enter()});
}

// Taps a button of the heads-up display, then gives it a few frames to act.
inline Step Press(std::string button) {
    auto n = std::make_shared<int>(0);
    return [button, n](LevelBot& bot) {
        if ((*n)++ == 0) bot.TapUi(button);
        return *n > 6;
    };
}

// The beep level: the code the lamp beeps (3 1 4) into the blocks, then the music off in the
// pause menu takes the deadly note out of the corridor.
inline std::vector<Step> L31Code() {
    return {WalkTo(6.0f),        BumpTo("DigitA", 3), WalkTo(8.5f),
            BumpTo("DigitB", 1), WalkTo(11.0f),       BumpTo("DigitC", 4)};
}

inline LevelBot::Script L31Finish() {
    std::vector<Step> steps = L31Code();
    for (Step s : {WalkTo(16.5f), Stand(), Press("PauseButton"), Press("MusicButton"), Press("ResumeButton"),
                   WalkTo(27.1f), Enter()})
        steps.push_back(s);
    return Steps(steps);
}

// With the music on, the note is a wall of death.
inline LevelBot::Script L31Die() {
    std::vector<Step> steps = L31Code();
    steps.push_back(WalkTo(27.1f));
    return Steps(steps);
}

// The haunted level: away from the key (a ghost), past the shy narrator, over the trap coin,
// through the dark coin, the numbered coins, the door.
inline LevelBot::Script L34Finish() {
    return Runner({{8.3f}, 27.5f});
}

// Going back for the key wakes the ghost.
inline LevelBot::Script L34Die() {
    return Steps({WalkTo(-3.5f), Stand(), Until([](LevelBot&) { return false; })});
}

inline void AddPuzzleScripts(ScriptTable& table) {
    table["L27"] = {L27Finish(), RunBlind(), 3};
    table["L28"] = {L28Finish(), RunBlind(), 3};
    // Half and double speed: the same jumps, only the clock differs.
    table["L29"] = {Runner({{5.6f, 13.6f, 20.6f}, 27.5f}), RunBlind(), 3};
    // Nothing kills in these two: their second replay shows the trick answer a wrong try.
    table["L32"] = {L32Finish(), RunBlind(), 3, "", [](LevelBot& bot) {
                        return bot.harness().log().Contains("Yanlış adım!");  // a wrong step of the knock
                    }};
    table["L33"] = {L33Finish(), Steps({WalkTo(4.0f), BumpTo("DigitA", 1)}), 3, "", [](LevelBot& bot) {
                        return Part<fakeout::CounterArea>(bot, "DigitA")->counter ==
                               1;  // one bump counts one
                    }};
    table["L31"] = {L31Finish(), L31Die(), 3};
    table["L34"] = {L34Finish(), L34Die(), 3};
    table["L30"] = {Runner({{7.9f, 12.5f, 17.9f}, 27.5f}), RunBlind(), 3};
}

}  // namespace fakeout::test::scripts
