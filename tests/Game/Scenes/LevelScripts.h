#pragma once
// The level bot's scripts, one way to finish each level of the list and one way to die in it.
// The replay table plays the files they make (tests/Replays); the level-run tests play the
// scripts themselves and check what happens on the way.

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/Render/Renderers.h"
#include "Engine/UI/UI.h"
#include "Game/Scripts/Damaged/Electiric.h"
#include "Game/Scripts/Damaged/Gun.h"
#include "Game/Scripts/Dialogue/DialogueManager.h"
#include "Game/Scripts/Enemy/JumperEnemy.h"
#include "Game/Scripts/Enemy/WalkEnmy.h"
#include "Game/Scripts/Interact/ButtonComboSequence.h"
#include "Game/Scripts/Interact/Lamb.h"
#include "Game/Scripts/Interact/Switch.h"
#include "Support/LevelBot.h"

namespace fakeout::test::scripts {

// Runs right (or lets the level run), jumps where planned and wherever a wall stops the run,
// and presses interact at the door.
struct RunPlan {
    std::vector<float> jumpAt;  // jump when the character passes these x positions
    float doorX = 1e9f;         // interact from here on
    bool holdRight = true;      // false: the level runs the character by itself
};

inline LevelBot::Script Runner(RunPlan plan) {
    struct State {
        size_t next = 0;
        float lastX = -1e9f;
        int stuck = 0;
    };
    auto s = std::make_shared<State>();
    return [plan, s](LevelBot& bot) {
        const float x = bot.position().x;
        if (plan.holdRight) bot.Hold(x > plan.doorX - 0.4f ? 0.0f : 1.0f);
        s->stuck = (x - s->lastX < 0.005f && x < plan.doorX - 0.4f) ? s->stuck + 1 : 0;
        s->lastX = x;
        const bool planned = s->next < plan.jumpAt.size() && x > plan.jumpAt[s->next];
        if (planned) ++s->next;
        if (planned || s->stuck > 12) {
            bot.PressJump();
            s->stuck = 0;
        }
        if (x > plan.doorX - 0.4f && bot.frame() % 10 == 0) bot.TapInteract();
        return true;
    };
}

// Runs right without ever jumping: into the first gap, spike or hazard.
inline LevelBot::Script RunBlind() {
    return [](LevelBot& bot) {
        bot.Hold(1);
        return true;
    };
}

// A script as a list of steps: each runs every frame until it says it is done.
using Step = std::function<bool(LevelBot&)>;

inline LevelBot::Script Steps(std::vector<Step> steps) {
    auto at = std::make_shared<size_t>(0);
    return [steps = std::move(steps), at](LevelBot& bot) {
        while (*at < steps.size() && steps[*at](bot)) ++*at;
        return true;
    };
}

// Walks toward x (jumping where a wall stops the walk); done there.
inline Step WalkTo(float x, std::vector<float> jumpAt = {}) {
    struct State {
        size_t next = 0;
        float lastX = -1e9f;
        int stuck = 0;
    };
    auto s = std::make_shared<State>();
    return [x, jumpAt, s](LevelBot& bot) {
        const float at = bot.position().x;
        const float dir = x > at ? 1.0f : -1.0f;
        if (std::abs(at - x) < 0.1f || (dir > 0 && at > x) || (dir < 0 && at < x)) return true;
        bot.Hold(dir);
        s->stuck = std::abs(at - s->lastX) < 0.005f ? s->stuck + 1 : 0;
        s->lastX = at;
        const bool planned =
            s->next < jumpAt.size() && (dir > 0 ? at > jumpAt[s->next] : at < jumpAt[s->next]);
        if (planned) ++s->next;
        if (planned || s->stuck > 12) {
            bot.PressJump();
            s->stuck = 0;
        }
        return false;
    };
}

inline Step Stand() {
    return [](LevelBot& bot) {
        bot.Hold(0);
        return true;
    };
}

inline Step Until(std::function<bool(LevelBot&)> condition) {
    return [condition](LevelBot& bot) { return condition(bot); };
}

inline Step Jump() {
    return [](LevelBot& bot) {
        bot.PressJump();
        return true;
    };
}

// Stands and presses interact now and then; never done.
inline Step Enter() {
    return [](LevelBot& bot) {
        bot.Hold(0);
        if (bot.frame() % 10 == 0) bot.TapInteract();
        return false;
    };
}

template <class T>
inline T* Part(LevelBot& bot, const std::string& name) {
    engine::GameObject* o = bot.harness().Find(name);
    return o ? o->GetComponent<T>() : nullptr;
}

inline bool In(LevelBot& bot, const std::string& scene) {
    return bot.harness().rt().ActiveSceneName() == scene;
}

// Taps the dialogue box's button until the dialogue is over.
inline Step TalkThrough() {
    return [](LevelBot& bot) {
        engine::GameObject* o = bot.harness().Tagged("DialogueManager");
        auto* manager = o ? o->GetComponent<fakeout::DialogueManager>() : nullptr;
        if (!manager || !manager->IsOpen()) return true;
        bot.Hold(0);
        if (bot.frame() % 4 == 0) bot.TapUi("SkipButton");
        return false;
    };
}

inline Step DialogueOpen() {
    return [](LevelBot& bot) {
        engine::GameObject* o = bot.harness().Tagged("DialogueManager");
        auto* manager = o ? o->GetComponent<fakeout::DialogueManager>() : nullptr;
        return manager && manager->IsOpen();
    };
}

// The talking level: over the gap to the stranger, through both dialogues, to the door.
inline LevelBot::Script L5Finish() {
    auto walk = WalkTo(40, {5.2f});
    return Steps({[walk](LevelBot& bot) {
                      walk(bot);
                      return DialogueOpen()(bot);
                  },
                  TalkThrough(), Until([](LevelBot& bot) { return In(bot, "L5Plus") && bot.alive(); }),
                  [](LevelBot& bot) {
                      bot.Hold(1);
                      return DialogueOpen()(bot);
                  },
                  TalkThrough(), WalkTo(25.2f), Enter()});
}

// The key level: throw the lever, take the key (it opens the gate), the star, the door.
inline LevelBot::Script L6Finish() {
    return Steps({WalkTo(3.2f), Stand(),
                  [](LevelBot& bot) {
                      if (bot.frame() % 10 == 0) bot.TapInteract();
                      auto* lever = Part<fakeout::Switch>(bot, "Lever");
                      return lever && lever->active;
                  },
                  WalkTo(27.1f, {15.5f}), Enter()});
}

// The plate level: the crate into the pit holds the gate; plates one, two, three by their pips.
inline LevelBot::Script L7Finish() {
    auto plates = [](LevelBot& bot) { return Part<fakeout::ButtonComboSequence>(bot, "PlateSign"); };
    return Steps({[plates](LevelBot& bot) {
                      bot.Hold(1);
                      return plates(bot) && plates(bot)->Step() == 1;
                  },
                  WalkTo(19.0f), WalkTo(16.4f), Jump(),
                  [plates](LevelBot& bot) {
                      bot.Hold(-1);
                      return plates(bot)->Step() == 2;
                  },
                  WalkTo(27.2f), Enter()});
}

// The light level: through the barrier while it is off, under the spinner, still at the red lamp.
inline LevelBot::Script L8Finish() {
    auto lastPhase = std::make_shared<int>(-1);
    return Steps(
        {WalkTo(3.0f), Stand(),
         [lastPhase](LevelBot& bot) {
             auto* barrier = Part<fakeout::Electiric>(bot, "ElectricBarrier");
             const int phase = static_cast<int>(barrier->CurrentPhase());
             const bool go = *lastPhase >= 0 &&
                             *lastPhase != static_cast<int>(fakeout::Electiric::Phase::Off) &&
                             phase == static_cast<int>(fakeout::Electiric::Phase::Off);
             *lastPhase = phase;
             return go;
         },
         WalkTo(8.0f), Stand(),
         [](LevelBot& bot) {
             float a = std::fmod(bot.harness().Find("Spinner")->transform().localEulerAngles().z, 180.0f);
             if (a < 0) a += 180;
             return a > 95 && a < 115;
         },
         [walk = WalkTo(27.5f, {22.6f})](LevelBot& bot) {
             engine::GameObject* lamp = bot.harness().Find("Lamp");
             auto* lamb = lamp ? lamp->GetComponent<fakeout::Lamb>() : nullptr;
             if (lamb && lamp->GetComponent<engine::SpriteRenderer>()->sprite.source == lamb->red.source) {
                 bot.Hold(0);
                 return false;
             }
             return walk(bot);
         },
         Enter()});
}

// The platform level: ride the ferry, over the belt, the crumbling and bouncing floors, the cloud.
inline LevelBot::Script L9Finish() {
    auto homeSince = std::make_shared<double>(-1);
    const float ferryStart = 1.8f, ferryEnd = 5.2f;
    auto ferryX = [](LevelBot& bot) {
        return bot.harness().Find("MovingPlatform")->transform().position().x;
    };
    return Steps({WalkTo(0.45f), Stand(),
                  [=](LevelBot& bot) {
                      const double now = bot.seconds();
                      const bool home = std::abs(ferryX(bot) - ferryStart) < 0.01f;
                      *homeSince = home ? (*homeSince < 0 ? now : *homeSince) : -1;
                      return *homeSince >= 0 && now - *homeSince < 0.6;
                  },
                  [=](LevelBot& bot) {
                      bot.Hold(1);
                      engine::GameObject* ferry = bot.harness().Find("MovingPlatform");
                      return bot.harness().Tagged("Player")->parent() == ferry &&
                             bot.position().x >= ferryX(bot) - 0.1f;
                  },
                  Stand(), Until([=](LevelBot& bot) { return ferryX(bot) >= ferryEnd - 0.01f; }),
                  [](LevelBot& bot) {
                      bot.Hold(1);
                      return bot.position().x > 21.3f && bot.position().y > 3;
                  },
                  Stand(),
                  [](LevelBot& bot) {
                      engine::GameObject* cloud = bot.harness().Find("Cloud");
                      return cloud->GetComponent<engine::Collider2D>()->enabled() &&
                             cloud->GetComponent<engine::SpriteRenderer>()->color.a > 0.75f;
                  },
                  WalkTo(28.4f), Enter()});
}

// The enemy level: over the patroller while it waits, over the hopper once it landed, past the gun.
inline LevelBot::Script L10Finish() {
    constexpr float lead = 1.75f;
    auto flew = std::make_shared<bool>(false);
    auto shot = std::make_shared<engine::Handle<engine::GameObject>>();
    auto face = [](float dir) {
        auto n = std::make_shared<int>(0);
        return Step([dir, n](LevelBot& bot) {
            bot.Hold((*n)++ == 0 ? dir : 0.0f);
            return *n > 1;
        });
    };
    return Steps(
        {WalkTo(-2.5f), face(-1), Until([](LevelBot& bot) {
             auto* w = Part<fakeout::WalkEnmy>(bot, "Patroller");
             return w->Waiting() && !w->WalkingRight();
         }),
         [lead](LevelBot& bot) {
             bot.Hold(1);
             return bot.position().x > bot.harness().Find("Patroller")->transform().position().x - lead;
         },
         Jump(), WalkTo(7.3f), face(-1), Until([flew](LevelBot& bot) {
             auto* hopper = Part<fakeout::JumperEnemy>(bot, "Hopper");
             auto* body = hopper->gameObject()->GetComponent<engine::Rigidbody2D>();
             if (body->velocity().y > 3) *flew = true;
             return *flew && hopper->Grounded() && std::abs(body->velocity().y) < 0.1f;
         }),
         [lead](LevelBot& bot) {
             bot.Hold(1);
             return bot.position().x > bot.harness().Find("Hopper")->transform().position().x - lead;
         },
         Jump(), WalkTo(18.3f), Until([](LevelBot& bot) { return std::abs(bot.velocity().y) < 0.01f; }),
         face(-1), Until([shot](LevelBot& bot) {
             auto* gun = Part<fakeout::Gun>(bot, "Dropper");
             if (gun->LastBullet() && gun->LastBullet()->activeSelf()) shot->Reset(gun->LastBullet());
             return *shot && !(*shot)->activeSelf();
         }),
         WalkTo(27.1f), Enter()});
}

// The stand-still level: over the gap and onto the ledge, then still until the door shows.
inline LevelBot::Script L11Finish() {
    return Steps({WalkTo(25.5f, {3.5f, 13.7f}), Stand(),
                  Until([](LevelBot& bot) { return bot.harness().Tagged("Door") != nullptr; }), WalkTo(26.7f),
                  Enter()});
}

// The drawing level: a finger draws a bridge over the pit, then the run to the door.
inline LevelBot::Script L12Finish() {
    auto screen = [](LevelBot& bot, engine::Vec2 world) {
        return engine::Camera::main(bot.harness().rt())->WorldToScreenPoint(world);
    };
    auto x = std::make_shared<float>(5.8f);
    return Steps({[=](LevelBot& bot) {
                      bot.Finger(screen(bot, {*x, -0.13f}), engine::TouchPhase::Began);
                      return true;
                  },
                  [=](LevelBot& bot) {
                      *x += 0.25f;
                      if (*x < 11.4f) {
                          bot.Finger(screen(bot, {*x, -0.13f}), engine::TouchPhase::Moved);
                          return false;
                      }
                      bot.Finger(screen(bot, {11.3f, -0.13f}), engine::TouchPhase::Ended);
                      return true;
                  },
                  WalkTo(27.1f, {13.4f}), Enter()});
}

struct LevelScripts {
    LevelBot::Script finish;
    LevelBot::Script die;  // empty: the level has no death yet, for the reason below
    int minStars = 0;      // stars a finishing play takes at least
    const char* noDeath = "";
    // For a level where nothing kills: true once the trick has shown. The "die" script then
    // shows the trick instead (its replay is <Level>.trick.json), stopping once this holds.
    std::function<bool(LevelBot&)> fired = nullptr;
};

using ScriptTable = std::map<std::string, LevelScripts>;

}  // namespace fakeout::test::scripts

// The scripts of the later levels, by theme: each file adds its levels' entries to the table.
#include "LevelScriptsHandicaps.h"
#include "LevelScriptsPuzzles.h"
#include "LevelScriptsWorld.h"

namespace fakeout::test::scripts {

inline const ScriptTable& Scripts() {
    static const ScriptTable scripts = [] {
        ScriptTable table = {
            {"L1", {Runner({{4.9f, 16.6f}, 27.5f}), RunBlind(), 2}},
            {"L2", {Runner({{14.2f}, 24.5f}), RunBlind(), 1}},
            {"L3",
             {Runner({{}, 28.0f}), Steps({WalkTo(22.0f), Jump(), Until([](LevelBot& bot) {
                                              bot.Hold(1);  // on through the watching zone in the air
                                              return false;
                                          })}),
              1}},
            {"L4", {Runner({{7.0f, 19.0f}, 29.5f, false}), Runner({{}, 29.5f, false}), 1}},
            {"L5", {L5Finish(), RunBlind(), 1}},
            {"L6", {L6Finish(), RunBlind(), 3}},
            // Nothing kills in it: the second replay steps on the plates out of order.
            {"L7",
             {L7Finish(), RunBlind(), 3, "",
              [](LevelBot& bot) { return bot.harness().log().Contains("Yanlış buton!"); }}},
            {"L8", {L8Finish(), RunBlind(), 3}},
            {"L9", {L9Finish(), RunBlind(), 3}},
            {"L10", {L10Finish(), RunBlind(), 3}},
            {"L11", {L11Finish(), RunBlind(), 1}},
            {"L12", {L12Finish(), RunBlind(), 3}},
        };
        AddHandicapScripts(table);
        AddWorldScripts(table);
        AddPuzzleScripts(table);
        return table;
    }();
    return scripts;
}

}  // namespace fakeout::test::scripts
