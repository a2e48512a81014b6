// The beep code: after the lead-in, groups of beeps with the light on during each beep; the
// sizes of the groups are the code's digits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Render/Renderers.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scripts/Global/SoundManager.h"
#include "Game/Scripts/Interact/SoundPassword.h"

using fakeout::SoundManager;
using fakeout::SoundPassword;
using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

std::string CodeScene(const std::string& code) {
    const std::string sequence = code.empty() ? "" : R"(, "bipCodeSequence": )" + code;
    return Scene(
        {Services(false),
         R"({"name": "Signal", "id": "signal", "components": [{"type": "SpriteRenderer", "sprite": "shape:circle"}]})",
         R"({"name": "Code", "components": [{"type": "SoundPassword", "bipClip": "Sounds/beep.wav",
                      "signalSprite": "#signal")" +
             sequence + "}]}"});
}

bool Beeping(Harness&) {
    if (!SoundManager::Instance) return false;
    for (const auto& s : SoundManager::Instance->Pool())
        if (s && s->isPlaying() && s->clip.path == "Sounds/beep.wav") return true;
    return false;
}

struct Record {
    std::vector<double> lightOn, lightOff;
    int beeps = 0;
    std::vector<double> beepStarts;
};

// Samples the light and the beeps after every frame for the given game time.
Record Watch(Harness& h, double seconds) {
    Record r;
    auto* light = h.Find("Signal")->GetComponent<engine::SpriteRenderer>();
    bool wasOn = light->enabled(), wasBeeping = Beeping(h);
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
        h.Frames(1);
        const double now = h.rt().time().time;
        const bool on = light->enabled(), beeping = Beeping(h);
        if (on && !wasOn) r.lightOn.push_back(now);
        if (!on && wasOn) r.lightOff.push_back(now);
        if (beeping && !wasBeeping) r.beepStarts.push_back(now);
        wasOn = on;
        wasBeeping = beeping;
    }
    r.beeps = static_cast<int>(r.beepStarts.size());
    return r;
}

// A moment of the schedule is met on the first frame at or after it.
void ExpectTimes(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_GE(got[i], want[i] - 1e-6) << "#" << i;
        EXPECT_LE(got[i], want[i] + 1.0 / 60 + 1e-6) << "#" << i;
    }
}

TEST(SoundPassword, TheLevelsOwnCodeHasThreeDigits) {
    SoundPassword code;
    EXPECT_EQ(code.bipCodeSequence, (std::vector<int>{3, 1, 4}));
}

TEST(SoundPassword, GroupsOfBeepsFollowTheScheduleWithTheLightOnDuringEachBeep) {
    Harness h;
    h.LoadText(CodeScene("[3, 1]"));
    h.Frames(1);
    EXPECT_FALSE(h.Find("Signal")->GetComponent<engine::SpriteRenderer>()->enabled())
        << "dark from the start";
    Record r = Watch(h, 8);
    // Lead-in 2 s; beeps 0.35 s apart; a group ends 0.15 s after its last light and waits 1 s.
    ExpectTimes(r.lightOn, {2.0, 2.35, 2.70, 4.05});
    ExpectTimes(r.lightOff, {2.2, 2.55, 2.90, 4.25});
    ExpectTimes(r.beepStarts, {2.0, 2.35, 2.70, 4.05});
    EXPECT_TRUE(h.Find("Code")->GetComponent<SoundPassword>()->Finished());
}

// The code's entries are the digits that the player counts; anything but a positive entry
// gives no beep, only the pause after a group.
TEST(SoundPassword, EachEntryGivesItsCountOfBeepsAndNoneForZeroOrLess) {
    struct Case {
        const char* code;
        int beeps;
        double lastLight;  // -1: none
    };
    for (const Case& c :
         {Case{"[]", 0, -1}, Case{"[0, 2]", 2, 3.35}, Case{"[-3, 1]", 1, 3.0}, Case{"[1, 0, 1]", 2, 4.35},
          Case{"", 8, 2.0 + 3 * 0.35 + 1 + 0.35 + 1 + 3 * 0.35}}) {
        SCOPED_TRACE(c.code);
        Harness h;
        h.LoadText(CodeScene(c.code));
        Record r = Watch(h, 12);
        EXPECT_EQ(r.beeps, c.beeps);
        EXPECT_EQ(static_cast<int>(r.lightOn.size()), c.beeps);
        if (c.lastLight >= 0) {
            ASSERT_FALSE(r.lightOn.empty());
            EXPECT_NEAR(r.lightOn.back(), c.lastLight, 1.0 / 60 + 1e-6);
        }
        EXPECT_TRUE(h.Find("Code")->GetComponent<SoundPassword>()->Finished());
    }
}

TEST(SoundPassword, PlaysOncePerSceneLoadAndStandsStillWhilePaused) {
    Harness h;
    h.LoadText(CodeScene("[2]"));
    h.Seconds(1);
    h.rt().SetTimeScale(0);
    Record paused = Watch(h, 5);
    EXPECT_EQ(paused.beeps, 0);
    h.rt().SetTimeScale(1);
    Record r = Watch(h, 8);
    EXPECT_EQ(r.beeps, 2);
    ASSERT_EQ(r.lightOn.size(), 2u);
    // The game clock stood still with the code, so the first beep keeps its moment.
    EXPECT_NEAR(r.lightOn[0], 2.0, 1.0 / 60 + 1e-6);
}

TEST(SoundPassword, WithoutItsLightTheCodeStillSoundsAndTheMissingFieldIsNamed) {
    Harness h;
    h.LoadText(Scene({Services(false), R"({"name": "Code", "components": [{"type": "SoundPassword",
                                           "bipClip": "Sounds/beep.wav", "bipCodeSequence": [2]}]})"}));
    h.Frames(1);
    EXPECT_TRUE(h.log().Contains("signalSprite", engine::LogLevel::Error));
    int starts = 0;
    bool was = false;
    for (int i = 0; i < 60 * 4; ++i) {
        h.Frames(1);
        const bool now = Beeping(h);
        starts += now && !was;
        was = now;
    }
    EXPECT_EQ(starts, 2);
}

}  // namespace
