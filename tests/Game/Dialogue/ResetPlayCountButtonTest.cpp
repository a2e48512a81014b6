// The play-count reset: the visit counts of the scene's active dialogue triggers go back to
// 0 and the scene reloads directly.
#include <gtest/gtest.h>

#include "DialogueScenes.h"
#include "Game/Scripts/Global/ResetPlayCountButton.h"

using fakeout::ResetPlayCountButton;
using fakeout::test::Harness;
using namespace fakeout::test::dialogue;
using namespace fakeout::test::scenes;

namespace {

// Turkish for "all play counts were reset". Two tests look for it at Info level, so it must stay
// in step with the text the component logs.
constexpr const char* kResetLine = "Tüm play count'lar sıfırlandı.";

// Keeps the first match of the walk over the objects. The result is null if none carries the
// component, and the callers below use it unchecked.
ResetPlayCountButton* ResetButton(Harness& h) {
    ResetPlayCountButton* found = nullptr;
    h.rt().ForEachObject([&](engine::GameObject& o) {
        if (!found) found = o.GetComponent<ResetPlayCountButton>();
    });
    return found;
}

// Opens a second store on the same directory, so the value comes from what was saved and not from
// the harness's live store; -1 means the key is absent. Its own muted log keeps this read out of
// h.log().
int Saved(Harness& h, const std::string& key) {
    engine::Log quiet;
    quiet.SetEcho(false);
    return engine::Prefs(h.prefsDir(), quiet).GetInt(key, -1);
}

// Marks the loaded scene, so that a reload shows as the mark's absence.
void Mark(Harness& h) {
    h.Find("Main Camera")->SetName("Marked");
}
// The scene name alone proves nothing, as it is the same before and after a reload: the mark must
// be gone and a fresh "Main Camera" present.
bool Reloaded(Harness& h, const std::string& scene) {
    return h.rt().ActiveSceneName() == scene && !h.Find("Marked") && h.Find("Main Camera");
}

TEST(PlayCountReset, ThePauseMenuButtonResetsThisScenesTriggersAndReloadsIt) {
    Harness h;
    ASSERT_NO_FATAL_FAILURE(Boot(h));
    ASSERT_NO_FATAL_FAILURE(OpenLevel(h, "L5"));
    h.prefs().SetInt("L5Stranger_PlayCount", 4);
    h.prefs().SetInt("L5PlusGuide_PlayCount", 2);
    h.prefs().SetInt("L1Stranger_PlayCount", 3);
    Mark(h);

    ASSERT_NO_FATAL_FAILURE(Tap(h, "PauseButton"));
    ASSERT_EQ(h.rt().timeScale(), 0.0f);
    // Emptied so that the reset line found below stems from this tap.
    h.log().Clear();
    ASSERT_NO_FATAL_FAILURE(Tap(h, "ReplayDialoguesButton"));
    EXPECT_EQ(h.prefs().GetInt("L5Stranger_PlayCount", -1), 0);
    EXPECT_EQ(Saved(h, "L5Stranger_PlayCount"), 0) << "saved";
    EXPECT_EQ(h.prefs().GetInt("L5PlusGuide_PlayCount", -1), 2) << "another scene's count";
    EXPECT_EQ(h.prefs().GetInt("L1Stranger_PlayCount", -1), 3) << "another scene's count";
    EXPECT_TRUE(h.log().Contains(kResetLine, engine::LogLevel::Info));
    EXPECT_TRUE(Reloaded(h, "L5"));
    EXPECT_EQ(h.Find("LoadingScreen"), nullptr) << "directly, without the loading screen";
}

TEST(PlayCountReset, ATriggerEnteredInThisVisitKeepsItsCountAndAfterAResetTheFirstEntryPlaysAgain) {
    Harness h;
    ASSERT_NO_FATAL_FAILURE(Boot(h));
    ASSERT_NO_FATAL_FAILURE(OpenLevel(h, "L5"));
    // Stands for two earlier visits: the entry below makes it 3 and picks "MeetingAgain".
    h.prefs().SetInt("L5Stranger_PlayCount", 2);
    Character hero(h);
    hero.root()->transform().SetPosition(engine::Vec2{17.5f, 0.5f});
    ASSERT_TRUE(RunUntil(h, 1, [&] { return Manager(h)->IsOpen(); }));
    EXPECT_EQ(Manager(h)->currentDialogueData->gameObject()->name(), "MeetingAgain");
    EXPECT_EQ(h.prefs().GetInt("L5Stranger_PlayCount", -1), 3);

    Mark(h);
    ResetButton(h)->OnResetPlayCounts();
    EXPECT_EQ(h.prefs().GetInt("L5Stranger_PlayCount", -1), 3) << "its trigger is switched off, so not found";
    h.Frames(1);
    ASSERT_TRUE(Reloaded(h, "L5"));
    h.Frames(2);

    // The reload brought an unmarked camera and a working trigger, so this second reset finds the
    // trigger and takes the count from 3 to 0.
    Mark(h);
    ResetButton(h)->OnResetPlayCounts();
    EXPECT_EQ(h.prefs().GetInt("L5Stranger_PlayCount", -1), 0);
    h.Frames(1);
    ASSERT_TRUE(Reloaded(h, "L5"));
    h.Frames(2);
    // Looks the character up again, because the reload replaced the one held in hero.
    Character(h).root()->transform().SetPosition(engine::Vec2{17.5f, 0.5f});
    ASSERT_TRUE(RunUntil(h, 1, [&] { return Manager(h)->IsOpen(); }));
    EXPECT_EQ(Manager(h)->currentDialogueData->gameObject()->name(), "FirstMeeting");
    EXPECT_EQ(h.prefs().GetInt("L5Stranger_PlayCount", -1), 1);
}

TEST(PlayCountReset, ASceneWithoutTriggersStoresNothingButStillSavesLogsAndReloads) {
    Harness h;
    ASSERT_NO_FATAL_FAILURE(Boot(h));
    ASSERT_NO_FATAL_FAILURE(OpenLevel(h, "L1"));
    auto* reset = h.Find("Main Camera")->AddComponent<ResetPlayCountButton>();
    // Set in the live store alone, so reading 1 through Saved shows that the reset writes the
    // store even with no count to change. It goes in before the size is taken, to keep the
    // comparison below fair.
    h.prefs().SetInt("Unsaved", 1);
    const size_t keys = h.prefs().Size();
    Mark(h);
    reset->OnResetPlayCounts();
    EXPECT_EQ(h.prefs().Size(), keys);
    EXPECT_EQ(Saved(h, "Unsaved"), 1) << "the store was saved";
    EXPECT_TRUE(h.log().Contains(kResetLine, engine::LogLevel::Info));
    h.Frames(1);
    EXPECT_TRUE(Reloaded(h, "L1"));
}

}  // namespace
