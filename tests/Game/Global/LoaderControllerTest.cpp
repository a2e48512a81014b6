/*
 * Drives scene loads through a LoaderController in scenes from the LoaderGame test data and checks
 * the loading screen, the progress bar, the wait before activation and the objects left
 * afterwards. Each test builds its own Harness, calls Boot to get the loader with its screen and
 * bar, then requests a scene and steps frames, since a load advances only as frames run. The
 * loader outlives scene changes, so the pointers taken at boot stay usable after a load. Timing
 * tests fix the frame time first, which makes progress and delays countable in frames.
 */
#include <gtest/gtest.h>

#include "Engine/UI/UI.h"
#include "Global/Levels.h"
#include "Global/LoaderController.h"
#include "Support/Harness.h"

using fakeout::Levels;
using fakeout::LoaderController;
using fakeout::test::Harness;
using fakeout::test::HarnessOptions;

namespace {

// Sets the time scale every frame, as the slow and fast levels do.
class LoaderTestTimeScaleKeeper : public engine::Component {
    ENGINE_COMPONENT(LoaderTestTimeScaleKeeper)
public:
    float scale = 1;
    void Fields(engine::FieldVisitor& f) override { f("scale", scale); }
    // LoadScene sets the scale to 1, so setting it again on each update is what keeps a load slow
    // while this object's scene is still the active one.
    void Update() override { runtime().SetTimeScale(scale); }
};
ENGINE_REGISTER_COMPONENT(LoaderTestTimeScaleKeeper);

HarnessOptions LoaderGame() {
    HarnessOptions o;
    o.gameDir = fakeout::test::TestDataDir() + "/LoaderGame";
    return o;
}

struct Booted {
    LoaderController* loader;
    engine::GameObject* screen;
    engine::Slider* bar;
};

// Runs one frame before looking anything up, so the loader has had its start and the screen is
// already hidden. The screen and bar are reached through FindChild from the loader's object.
Booted Boot(Harness& h) {
    EXPECT_TRUE(h.Load("Boot"));
    h.Frames(1);
    auto* loaderObj = h.Tagged("LoaderController");
    Booted b{loaderObj->GetComponent<LoaderController>(), loaderObj->FindChild("LoadingCanvas"), nullptr};
    b.bar = b.screen->FindChild("Bar")->GetComponent<engine::Slider>();
    return b;
}

TEST(LoaderController, HidesItsScreenAtStartAndBarFollowsProgress) {
    Harness h(LoaderGame());
    h.SetFrameTime(0.02);
    Booted b = Boot(h);
    EXPECT_FALSE(b.screen->activeSelf());

    b.loader->LoadScene("Two");
    EXPECT_TRUE(b.screen->activeSelf());
    h.Frames(1);
    EXPECT_FLOAT_EQ(b.bar->value, 0.5f) << "progress 0.45 shows half the bar";
    h.Frames(1);
    EXPECT_FLOAT_EQ(b.bar->value, 1.0f) << "progress 0.9 fills it";
    // Data counts as ready at progress 0.9, and the activation delay is measured from here. The 5
    // s limit ends the loop if the scene never activates, and the check after it then fails.
    const double ready = h.rt().time().time;
    while (h.rt().ActiveSceneName() != "Two" && h.rt().time().time < ready + 5) h.Frames(1);
    // The tolerance is one 0.02 s frame plus a little for rounding, because activation can only be
    // seen at a frame boundary.
    EXPECT_NEAR(h.rt().time().time - ready, LoaderController::kActivationDelay, 0.021);
    EXPECT_TRUE(b.screen->activeSelf()) << "hidden once the routine sees the load done";
    h.Frames(1);
    EXPECT_FALSE(b.screen->activeSelf());
    EXPECT_NE(h.Find("Two Marker"), nullptr);
}

struct ScaleCase {
    const char* scene;
    float startScale;
    double realSeconds;  // from data ready to activation
};

class LoaderTimeScale : public ::testing::TestWithParam<ScaleCase> {};

// The delay is 0.5 s of game time, so at scale 0.5 it takes 0.5 / 0.5 = 1.0 s of real time.
// Starting from scale 0 still gives 0.5 s, because LoadScene puts the scale back to 1 before the
// wait.
TEST_P(LoaderTimeScale, TheWaitIsInGameTime) {
    Harness h(LoaderGame());
    h.SetFrameTime(0.02);
    Booted b = Boot(h);
    if (std::string(GetParam().scene) == "Slow") {
        // Going to the slow scene first, so that its keeper stretches the next load.
        b.loader->LoadScene("Slow");
        while (h.rt().ActiveSceneName() != "Slow") h.Frames(1);
        h.Frames(2);
    }
    h.rt().SetTimeScale(GetParam().startScale);
    b.loader->LoadScene("Two");
    EXPECT_FLOAT_EQ(h.rt().timeScale(), 1.0f) << "a load resumes time";
    // Two frames bring the progress to 0.9, as in the bar test, so the clock starts when the data
    // is ready.
    h.Frames(2);
    const double ready = h.rt().time().realtimeSinceStartup;
    while (h.rt().ActiveSceneName() != "Two" && h.rt().time().realtimeSinceStartup < ready + 5) h.Frames(1);
    EXPECT_EQ(h.rt().ActiveSceneName(), "Two");
    EXPECT_NEAR(h.rt().time().realtimeSinceStartup - ready, GetParam().realSeconds, 0.041);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoaderTimeScale,
                         ::testing::Values(ScaleCase{"Boot", 1.0f, 0.5}, ScaleCase{"Boot", 0.0f, 0.5},
                                           ScaleCase{"Slow", 0.5f, 1.0}));

TEST(LoaderController, ReloadingTheActiveSceneStartsItAgain) {
    Harness h(LoaderGame());
    Booted b = Boot(h);
    b.loader->LoadScene("Two");
    h.Seconds(1);
    // A handle turns false once its object is destroyed. The name alone could not tell the old
    // marker from the one made by the second load.
    engine::Handle<engine::GameObject> marker(h.Find("Two Marker"));
    b.loader->LoadScene("Two");
    h.Seconds(1);
    EXPECT_FALSE(marker);
    EXPECT_NE(h.Find("Two Marker"), nullptr);
}

TEST(LoaderController, AnUnknownSceneKeepsTheCurrentOneAndHidesTheScreen) {
    Harness h(LoaderGame());
    Booted b = Boot(h);
    b.loader->LoadScene("Nowhere");
    // The screen must be hidden again after a failed load too, or it would stay over the scene
    // that is still running.
    h.Frames(2);
    EXPECT_EQ(h.rt().ActiveSceneName(), "Boot");
    EXPECT_FALSE(b.screen->activeSelf());
    EXPECT_TRUE(h.log().Contains("Nowhere", engine::LogLevel::Error));
}

TEST(LoaderController, ALaterCopyOfTheLoaderOrTheListRemovesItsOwnObject) {
    Harness h(LoaderGame());
    Booted b = Boot(h);
    // Held as a handle so that the check after the load shows the first loader itself survived,
    // not just some loader.
    engine::Handle<LoaderController> first(b.loader);
    b.loader->LoadScene("One");
    h.Seconds(1.5);
    ASSERT_EQ(h.rt().ActiveSceneName(), "One");
    EXPECT_NE(h.Find("One Marker"), nullptr);
    EXPECT_EQ(h.Find("Loader Copy"), nullptr);
    EXPECT_EQ(h.Find("Copy Child"), nullptr);
    EXPECT_EQ(h.Find("Levels Copy"), nullptr);
    EXPECT_TRUE(first);
    EXPECT_EQ(h.rt().FindGameObjectsWithTag("LoaderController").size(), 1u);
    auto* levels = h.Tagged("Levels")->GetComponent<Levels>();
    EXPECT_EQ(levels->scenes, (std::vector<std::string>{"One", "Two"})) << "the first list stays in force";
    EXPECT_EQ(Levels::Instance.Get(), levels);
    EXPECT_EQ(levels->IndexOf("Two"), 1);
    EXPECT_EQ(levels->IndexOf("Other"), -1);
}

}  // namespace
