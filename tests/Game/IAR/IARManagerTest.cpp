// The rating link: the store address prefix and the app's identifier, through the platform's link service.
#include <gtest/gtest.h>

#include "Engine/App/App.h"
#include "Engine/UI/UI.h"
#include "Game/Scripts/IAR/IARManager.h"
#include "Support/Harness.h"

using fakeout::IARManager;
using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace {

// The manager and a menu button bound to it in the scene data.
std::string Menu() {
    // The button is tied to the manager by id, component name and method name, all as text.
    // Renaming OpenRatePage still compiles and shows up here as a press that opens nothing.
    return SceneJson(R"([
      {"name": "IARManager", "id": "iar", "components": [{"type": "IARManager"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "RateButton", "components": [{"type": "RectTransform"}, {"type": "Image"},
          {"type": "Button", "onClick": [{"target": "#iar", "component": "IARManager", "method": "OpenRatePage"}]}]}]}])");
}

void PressRate(Harness& h) {
    // Invokes the click event directly, so these tests cover the binding and the manager, not
    // pointer input or the button's area.
    h.Find("RateButton")->GetComponent<engine::Button>()->onClick.Invoke();
}

TEST(RatingLink, OpensTheStorePageOfTheAppItsIdentifierNames) {
    Harness h;
    engine::AppServices& app = engine::App(h.rt());
    app.SetStoreUrlPrefix("https://store.example/details?id=");
    h.LoadText(Menu(), "StartPage");
    h.Frames(1);
    PressRate(h);
    // The identifier changes between two presses and the second address follows it, so the address
    // is put together at each press and not once at the start.
    app.SetIdentifier("org.example.other");
    PressRate(h);
    EXPECT_EQ(app.openedUrls(),
              (std::vector<std::string>{"https://store.example/details?id=com.fakeout.game",
                                        "https://store.example/details?id=org.example.other"}));
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

TEST(RatingLink, WithoutAPrefixTheAddressIsRefusedWithOneErrorLine) {
    Harness h;
    h.LoadText(Menu(), "StartPage");
    h.Frames(1);
    // The case depends on a new harness having no prefix, so this is checked first.
    ASSERT_EQ(engine::App(h.rt()).storeUrlPrefix(), "");
    PressRate(h);
    EXPECT_TRUE(engine::App(h.rt()).openedUrls().empty());
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(h.log().Contains("com.fakeout.game", engine::LogLevel::Error));
}

TEST(RatingLink, TheFirstManagerLivesOnAndALaterCopyRemovesItself) {
    Harness h;
    h.LoadText(Menu(), "StartPage");
    h.Frames(1);
    IARManager* first = IARManager::Instance.Get();
    ASSERT_NE(first, nullptr);
    h.LoadText(Menu(), "Other");
    // The frames give the second copy time to remove itself before the managers are counted.
    h.Frames(2);
    EXPECT_EQ(IARManager::Instance.Get(), first);
    EXPECT_EQ(h.rt().FindObjectsOfType<IARManager>().size(), 1u);
    // Shows that the second scene really loaded. Without this a failed load would also leave one
    // manager behind.
    EXPECT_EQ(h.rt().ActiveSceneName(), "Other");
}

}  // namespace
