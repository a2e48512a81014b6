// The start page as the player meets it after the first scene: its rate button and the panels
// that open over it.
#include <gtest/gtest.h>

#include "Engine/App/App.h"
#include "Engine/Render/RenderModule.h"
#include "Engine/UI/UI.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scenes/ScreenshotCheck.h"
#include "Game/Scripts/IAR/IARManager.h"
#include "Game/Scripts/UI/UIButtonsController.h"
#include "Support/LevelList.h"

using fakeout::test::Harness;
using fakeout::test::Picture;
using fakeout::test::scenes::RunUntil;

namespace {

bool ReachStartPage(Harness& h) {
    if (!h.Load(fakeout::test::kFirstScene) ||
        !RunUntil(h, 3, [&] { return h.rt().ActiveSceneName() == "StartPage"; }))
        return false;
    h.Frames(2);  // the menu controller has started and hidden its panels
    return true;
}

void Press(Harness& h, const std::string& button) {
    h.Find(button)->GetComponent<engine::Button>()->onClick.Invoke();
}

// The rate button is the rating manager's: it calls the one live manager, on the first visit of
// the start page and on every later one.
TEST(StartPage, RateButtonOpensTheStorePageThroughTheRatingManager) {
    Harness h;
    engine::AppServices& app = engine::App(h.rt());
    app.SetStoreUrlPrefix("https://store.example/details?id=");
    ASSERT_TRUE(ReachStartPage(h));
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        if (visit > 0) {
            ASSERT_TRUE(h.Load("LevelSelect"));
            ASSERT_TRUE(h.Load("StartPage"));
        }
        const auto& calls = h.Find("RateButton")->GetComponent<engine::Button>()->onClick.calls;
        ASSERT_EQ(calls.size(), 1u);
        ASSERT_NE(fakeout::IARManager::Instance.Get(), nullptr);
        EXPECT_EQ(calls[0].target.Get(), fakeout::IARManager::Instance->gameObject());
        EXPECT_EQ(calls[0].method, "OpenRatePage");
        Press(h, "RateButton");
    }
    const std::string page = "https://store.example/details?id=" + app.identifier();
    EXPECT_EQ(app.openedUrls(), (std::vector<std::string>{page, page}));
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

struct PanelCase {
    const char* name;
    void (fakeout::UIButtonsController::*open)();
};

class StartPagePanel : public ::testing::TestWithParam<PanelCase> {};

// A panel over the start page hides it: with the panel open, taking the big title away changes
// no pixel of the screen.
TEST_P(StartPagePanel, HidesTheTitleBehindIt) {
    Harness h;
    h.prefs().SetString("Language", "en");
    ASSERT_TRUE(ReachStartPage(h));
    (h.Tagged("Canvas")->GetComponent<fakeout::UIButtonsController>()->*GetParam().open)();
    h.Frames(2);
    const std::string dir = fakeout::test::MakeTempDir("panel");
    ASSERT_TRUE(engine::SaveScreenshot(h.rt(), dir + "/with.png"));
    h.Find("Title")->SetActive(false);
    h.Frames(1);
    ASSERT_TRUE(engine::SaveScreenshot(h.rt(), dir + "/without.png"));
    Picture with(dir + "/with.png"), without(dir + "/without.png");
    ASSERT_TRUE(with.ok() && without.ok());
    EXPECT_TRUE(with.SameAs(without)) << "the title shows through the " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Panels, StartPagePanel,
    ::testing::Values(PanelCase{"LanguagePanel", &fakeout::UIButtonsController::OnLanguagePanelOpenButton},
                      PanelCase{"ResetPanel", &fakeout::UIButtonsController::OnResetPanelOpenButton}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
