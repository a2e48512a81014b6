/*
 * Exercises the app services through a headless runtime, so each request can be read back from
 * records kept by the services instead of from a real browser, store or vibration motor. The
 * fixture installs the services into the harness's runtime, and refused requests are checked
 * through the error log of the same harness. The locale mapping is a free function and is tested
 * without a runtime.
 */
#include <gtest/gtest.h>

#include "Engine/App/App.h"
#include "Engine/Engine.h"
#include "Support/Harness.h"

using fakeout::test::Harness;

namespace {

// The harness member is built before the constructor body runs, so its runtime already exists when
// the services are installed. Every test gets a fresh fixture, so opened addresses, pulses and the
// language do not carry over.
class AppServicesTest : public ::testing::Test {
protected:
    AppServicesTest() {
        engine::EngineOptions o;
        o.headless = true;
        engine::InstallApp(h.rt(), o);
    }
    engine::AppServices& app() { return engine::App(h.rt()); }
    Harness h;
};

TEST_F(AppServicesTest, OnlyWebAddressesAreOpenedAndRecorded) {
    const std::pair<const char*, bool> cases[] = {{"https://site.test/page", true},
                                                  {"HTTP://site.test", true},
                                                  {"http://x", true},
                                                  {"market://details?id=com.fakeout.game", false},
                                                  {"ftp://site.test", false},
                                                  {"javascript:alert(1)", false},
                                                  {"file:///etc/passwd", false},
                                                  {"https://", false},
                                                  {"com.fakeout.game", false},
                                                  {"", false}};
    std::vector<std::string> opened;
    for (auto [url, ok] : cases) {
        // Clearing per case makes the error count below belong to this address alone.
        h.log().Clear();
        EXPECT_EQ(app().OpenURL(url), ok) << url;
        EXPECT_EQ(h.log().Count(engine::LogLevel::Error), ok ? 0 : 1) << url;
        if (ok) opened.push_back(url);
    }
    // The whole list is compared, so a refused address that was still recorded would fail here, as
    // would a change of order.
    EXPECT_EQ(app().openedUrls(), opened);
}

TEST_F(AppServicesTest, TheStoreLinkNeedsAConfiguredWebPrefix) {
    EXPECT_EQ(app().identifier(), "com.fakeout.game");
    app().SetStoreUrlPrefix("");
    // With an empty prefix the joined text is just "com.fakeout.game", which has no web scheme.
    EXPECT_FALSE(app().OpenURL(app().storeUrlPrefix() + app().identifier())) << "empty prefix: refused";
    EXPECT_TRUE(h.log().Contains("com.fakeout.game", engine::LogLevel::Error));
    app().SetStoreUrlPrefix("https://store.test/app?id=");
    EXPECT_TRUE(app().OpenURL(app().storeUrlPrefix() + app().identifier()));
    EXPECT_EQ(app().openedUrls().back(), "https://store.test/app?id=com.fakeout.game");
}

TEST_F(AppServicesTest, VibrationPulsesAreRecordedWithoutADevice) {
    app().InitHaptics();
    app().Vibrate(50);
    app().Vibrate(50);
    app().Vibrate(200);
    // Equal pulses in a row stay separate entries; they are not merged.
    EXPECT_EQ(app().pulses(), (std::vector<int>{50, 50, 200}));
}

TEST_F(AppServicesTest, TheSystemLanguageIsEnglishHeadlessAndTestsMaySetAListedName) {
    EXPECT_EQ(app().systemLanguage(), "English");
    app().SetSystemLanguage("Japanese");
    EXPECT_EQ(app().systemLanguage(), "Japanese");
    // A name outside the known list leaves the previous language in place and logs an error naming
    // it.
    app().SetSystemLanguage("Klingon");
    EXPECT_EQ(app().systemLanguage(), "Japanese");
    EXPECT_TRUE(h.log().Contains("Klingon", engine::LogLevel::Error));
}

TEST(AppLanguages, LocalesMapToTheEnglishNames) {
    // Each row is language, country, expected name. The country matters for Chinese: TW and HK
    // give the traditional name, CN the simplified one, and no country the plain one. "EN" with
    // "us" shows that case is ignored, and an unlisted language gives "Unknown".
    const std::tuple<const char*, const char*, const char*> cases[] = {{"en", "GB", "English"},
                                                                       {"tr", "", "Turkish"},
                                                                       {"de", "AT", "German"},
                                                                       {"fr", "CA", "French"},
                                                                       {"es", "MX", "Spanish"},
                                                                       {"pt", "BR", "Portuguese"},
                                                                       {"ru", "", "Russian"},
                                                                       {"zh", "TW", "ChineseTraditional"},
                                                                       {"zh", "HK", "ChineseTraditional"},
                                                                       {"zh", "CN", "ChineseSimplified"},
                                                                       {"zh", "", "Chinese"},
                                                                       {"ja", "JP", "Japanese"},
                                                                       {"ar", "EG", "Arabic"},
                                                                       {"EN", "us", "English"},
                                                                       {"nl", "NL", "Unknown"}};
    for (auto [lang, country, name] : cases)
        EXPECT_EQ(engine::LanguageFromLocale(lang, country), name) << lang;
}

TEST_F(AppServicesTest, QuitAsksTheRuntimeToQuit) {
    app().Quit();
    EXPECT_TRUE(h.rt().QuitRequested());
}

}  // namespace
