// Every level of the list is played by the level bot from two replays: one that finishes it
// through its real door and one that dies at its trick.
//
// The replays live in tests/Replays/<Level>.finish.json and <Level>.die.json. Each is made by
// the bot script of its level below; to make them again (after a level changes):
//   FAKEOUT_WRITE_REPLAYS=1 build/default/tests/game_scenes_tests --gtest_filter='LevelReplays*'
// A replay recorded on the desktop (fakeout --record FILE --level L3) can take a file's place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>

#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/Render/Renderers.h"
#include "Game/Scripts/Damaged/Electiric.h"
#include "Game/Scripts/Damaged/Gun.h"
#include "Game/Scripts/Dialogue/DialogueManager.h"
#include "Game/Scripts/Enemy/JumperEnemy.h"
#include "Game/Scripts/Enemy/WalkEnmy.h"
#include "Game/Scripts/Interact/ButtonComboSequence.h"
#include "Game/Scripts/Interact/ButtonLock.h"
#include "Game/Scripts/Interact/Lamb.h"
#include "Game/Scripts/Interact/Switch.h"
#include "Support/Harness.h"
#include "Support/LevelBot.h"

using fakeout::test::Harness;
using fakeout::test::LevelBot;
using fakeout::test::LevelEnd;

namespace {

// Runs right (or lets the level run), jumps where planned and wherever a wall stops the run,
// and presses interact at the door.
struct RunPlan {
    std::vector<float> jumpAt;  // jump when the character passes these x positions
    float doorX = 1e9f;         // interact from here on
    bool holdRight = true;      // false: the level runs the character by itself
};

LevelBot::Script Runner(RunPlan plan) {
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
LevelBot::Script RunBlind() {
    return [](LevelBot& bot) {
        bot.Hold(1);
        return true;
    };
}

// A script as a list of steps: each runs every frame until it says it is done.
using Step = std::function<bool(LevelBot&)>;

LevelBot::Script Steps(std::vector<Step> steps) {
    auto at = std::make_shared<size_t>(0);
    return [steps = std::move(steps), at](LevelBot& bot) {
        while (*at < steps.size() && steps[*at](bot)) ++*at;
        return true;
    };
}

// Walks toward x (jumping where a wall stops the walk); done there.
Step WalkTo(float x, std::vector<float> jumpAt = {}) {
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

Step Stand() {
    return [](LevelBot& bot) {
        bot.Hold(0);
        return true;
    };
}

Step Until(std::function<bool(LevelBot&)> condition) {
    return [condition](LevelBot& bot) { return condition(bot); };
}

Step Jump() {
    return [](LevelBot& bot) {
        bot.PressJump();
        return true;
    };
}

// Stands and presses interact now and then; never done.
Step Enter() {
    return [](LevelBot& bot) {
        bot.Hold(0);
        if (bot.frame() % 10 == 0) bot.TapInteract();
        return false;
    };
}

template <class T>
T* Part(LevelBot& bot, const std::string& name) {
    engine::GameObject* o = bot.harness().Find(name);
    return o ? o->GetComponent<T>() : nullptr;
}

bool In(LevelBot& bot, const std::string& scene) {
    return bot.harness().rt().ActiveSceneName() == scene;
}

// Taps the dialogue box's button until the dialogue is over.
Step TalkThrough() {
    return [](LevelBot& bot) {
        engine::GameObject* o = bot.harness().Tagged("DialogueManager");
        auto* manager = o ? o->GetComponent<fakeout::DialogueManager>() : nullptr;
        if (!manager || !manager->isOpen()) return true;
        bot.Hold(0);
        if (bot.frame() % 4 == 0) bot.TapUi("SkipButton");
        return false;
    };
}

Step DialogueOpen() {
    return [](LevelBot& bot) {
        engine::GameObject* o = bot.harness().Tagged("DialogueManager");
        auto* manager = o ? o->GetComponent<fakeout::DialogueManager>() : nullptr;
        return manager && manager->isOpen();
    };
}

// The talking level: over the gap to the stranger, through both dialogues, to the door.
LevelBot::Script L5Finish() {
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
LevelBot::Script L6Finish() {
    return Steps({WalkTo(3.2f), Stand(),
                  [](LevelBot& bot) {
                      if (bot.frame() % 10 == 0) bot.TapInteract();
                      auto* lever = Part<fakeout::Switch>(bot, "Lever");
                      return lever && lever->active;
                  },
                  WalkTo(27.1f, {15.5f}), Enter()});
}

// The plate level: the crate into the pit holds the gate; plates one, two, three by their pips.
LevelBot::Script L7Finish() {
    auto plates = [](LevelBot& bot) { return Part<fakeout::ButtonComboSequence>(bot, "PlateSign"); };
    return Steps({[plates](LevelBot& bot) {
                      bot.Hold(1);
                      return plates(bot) && plates(bot)->step() == 1;
                  },
                  WalkTo(19.0f), WalkTo(16.4f), Jump(),
                  [plates](LevelBot& bot) {
                      bot.Hold(-1);
                      return plates(bot)->step() == 2;
                  },
                  WalkTo(27.2f), Enter()});
}

// The light level: through the barrier while it is off, under the spinner, still at the red lamp.
LevelBot::Script L8Finish() {
    auto lastPhase = std::make_shared<int>(-1);
    return Steps(
        {WalkTo(3.0f), Stand(),
         [lastPhase](LevelBot& bot) {
             auto* barrier = Part<fakeout::Electiric>(bot, "ElectricBarrier");
             const int phase = static_cast<int>(barrier->phase());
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
LevelBot::Script L9Finish() {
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
LevelBot::Script L10Finish() {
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
             return w->waiting() && !w->walkingRight();
         }),
         [lead](LevelBot& bot) {
             bot.Hold(1);
             return bot.position().x > bot.harness().Find("Patroller")->transform().position().x - lead;
         },
         Jump(), WalkTo(7.3f), face(-1), Until([flew](LevelBot& bot) {
             auto* hopper = Part<fakeout::JumperEnemy>(bot, "Hopper");
             auto* body = hopper->gameObject()->GetComponent<engine::Rigidbody2D>();
             if (body->velocity().y > 3) *flew = true;
             return *flew && hopper->grounded() && std::abs(body->velocity().y) < 0.1f;
         }),
         [lead](LevelBot& bot) {
             bot.Hold(1);
             return bot.position().x > bot.harness().Find("Hopper")->transform().position().x - lead;
         },
         Jump(), WalkTo(18.3f), Until([](LevelBot& bot) { return std::abs(bot.velocity().y) < 0.01f; }),
         face(-1), Until([shot](LevelBot& bot) {
             auto* gun = Part<fakeout::Gun>(bot, "Dropper");
             if (gun->lastBullet() && gun->lastBullet()->activeSelf()) shot->Reset(gun->lastBullet());
             return *shot && !(*shot)->activeSelf();
         }),
         WalkTo(27.1f), Enter()});
}

// The stand-still level: over the gap and onto the ledge, then still until the door shows.
LevelBot::Script L11Finish() {
    return Steps({WalkTo(25.5f, {3.5f, 13.7f}), Stand(),
                  Until([](LevelBot& bot) { return bot.harness().Tagged("Door") != nullptr; }), WalkTo(26.7f),
                  Enter()});
}

// The drawing level: a finger draws a bridge over the pit, then the run to the door.
LevelBot::Script L12Finish() {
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
};

const std::map<std::string, LevelScripts>& Scripts() {
    static const std::map<std::string, LevelScripts> scripts = {
        {"L1", {Runner({{4.9f, 16.6f}, 27.5f}), RunBlind(), 2}},
        {"L2", {Runner({{14.2f}, 24.5f}), RunBlind(), 1}},
        {"L3",
         {Runner({{}, 28.0f}),
          {},
          1,
          "its watching zone sits above the reach of a jump, so nothing there kills"}},
        {"L4", {Runner({{7.0f, 19.0f}, 29.5f, false}), Runner({{}, 29.5f, false}), 1}},
        {"L5", {L5Finish(), RunBlind(), 1}},
        {"L6", {L6Finish(), RunBlind(), 3}},
        {"L7", {L7Finish(), {}, 3, "nothing in it kills"}},
        {"L8", {L8Finish(), RunBlind(), 0}},
        {"L9", {L9Finish(), RunBlind(), 3}},
        {"L10", {L10Finish(), RunBlind(), 3}},
        {"L11", {L11Finish(), RunBlind(), 0}},
        {"L12", {L12Finish(), RunBlind(), 0}},
    };
    return scripts;
}

struct Case {
    std::string level;
    LevelEnd end;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.level << " " << fakeout::test::LevelEndName(c.end);
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const auto& level : fakeout::test::LevelList())
        for (LevelEnd end : {LevelEnd::Finished, LevelEnd::Died}) cases.push_back({level, end});
    return cases;
}

std::string ReplayPath(const Case& c) {
    return fakeout::test::ReplayDir() + "/" + c.level + "." + fakeout::test::LevelEndName(c.end) + ".json";
}

class LevelReplays : public ::testing::TestWithParam<Case> {};

// With FAKEOUT_WRITE_REPLAYS set, the level's script plays first and its input becomes the
// replay file.
void WriteReplay(const Case& c) {
    auto it = Scripts().find(c.level);
    ASSERT_NE(it, Scripts().end()) << c.level << " has no bot script";
    const LevelBot::Script& script = c.end == LevelEnd::Finished ? it->second.finish : it->second.die;
    ASSERT_TRUE(script) << c.level << " has no " << fakeout::test::LevelEndName(c.end) << " script";
    Harness h;
    LevelBot bot(h);
    ASSERT_TRUE(bot.Open(c.level));
    const LevelEnd end = bot.Run(script);
    ASSERT_EQ(end, c.end) << c.level << ": the script ended with " << fakeout::test::LevelEndName(end)
                          << " at x " << bot.position().x << " y " << bot.position().y;
    std::string error;
    ASSERT_TRUE(bot.recorded().Save(ReplayPath(c), error)) << error;
}

TEST_P(LevelReplays, PlaysToItsEnd) {
    const Case& c = GetParam();
    if (c.end == LevelEnd::Died)
        if (auto it = Scripts().find(c.level); it != Scripts().end() && !it->second.die)
            GTEST_SKIP() << c.level << " has no dying replay yet: " << it->second.noDeath;
    if (std::getenv("FAKEOUT_WRITE_REPLAYS")) {
        ASSERT_NO_FATAL_FAILURE(WriteReplay(c));
    }
    std::string error;
    const auto replay = engine::Replay::Load(ReplayPath(c), error);
    ASSERT_TRUE(replay) << error << "\n(make it with FAKEOUT_WRITE_REPLAYS=1)";
    ASSERT_EQ(replay->scene, c.level);

    Harness h;
    LevelBot bot(h);
    ASSERT_TRUE(bot.Open(replay->scene, replay->seed));
    const LevelEnd end = bot.Play(*replay);
    ASSERT_EQ(end, c.end) << "the replay ended with " << fakeout::test::LevelEndName(end) << " at x "
                          << bot.position().x << " y " << bot.position().y;
    const std::string starsKey = c.level + "Stars";
    if (c.end == LevelEnd::Finished) {
        ASSERT_TRUE(h.prefs().HasKey(starsKey)) << "the door records the level as finished";
        auto it = Scripts().find(c.level);
        const int minStars = it == Scripts().end() ? 0 : it->second.minStars;
        EXPECT_GE(h.prefs().GetInt(starsKey, -1), minStars) << "the coins on the way are counted";
        EXPECT_EQ(h.Tagged("DeadPanel"), nullptr);
    } else {
        EXPECT_NE(h.Tagged("DeadPanel"), nullptr);
        EXPECT_EQ(h.Tagged("NextLevelPanel"), nullptr);
        EXPECT_FALSE(h.prefs().HasKey(starsKey)) << "a death records nothing";
        EXPECT_EQ(h.Tagged("Player"), nullptr) << "the death road takes the character away";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelReplays, ::testing::ValuesIn(Cases()), [](const auto& info) {
    return info.param.level + "_" + fakeout::test::LevelEndName(info.param.end);
});

}  // namespace

namespace {

// Plays recorded on the desktop (fakeout --record FILE --level NAME under a real window, with
// keys sent to it) and what the desktop showed when the recording ended: the headless harness
// plays them frame for frame to the same place.
struct DesktopPlay {
    const char* file;  // under tests/Replays/desktop
    LevelEnd end;
    float x, y;  // the character, as the desktop printed it on quitting
};

class DesktopReplays : public ::testing::TestWithParam<DesktopPlay> {};

TEST_P(DesktopReplays, PlayBackHeadlessAsOnTheDesktop) {
    const DesktopPlay& d = GetParam();
    std::string error;
    const auto replay = engine::Replay::Load(fakeout::test::ReplayDir() + "/desktop/" + d.file, error);
    ASSERT_TRUE(replay) << error;
    Harness h;
    LevelBot bot(h);
    ASSERT_TRUE(bot.Open(replay->scene, replay->seed));
    EXPECT_EQ(bot.PlayAll(*replay), d.end);
    if (d.end == LevelEnd::Died) {
        EXPECT_FALSE(bot.alive());
        return;
    }
    EXPECT_NEAR(bot.position().x, d.x, 0.0015f);
    EXPECT_NEAR(bot.position().y, d.y, 0.0015f);
}

INSTANTIATE_TEST_SUITE_P(Recorded, DesktopReplays,
                         ::testing::Values(DesktopPlay{"L1.finish.json", LevelEnd::Finished, 27.1f, 0.515f},
                                           DesktopPlay{"L1.short.json", LevelEnd::None, 26.3f, 0.515f},
                                           DesktopPlay{"L1.die.json", LevelEnd::Died, 0, 0}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             name = name.substr(0, name.rfind('.'));
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

}  // namespace
