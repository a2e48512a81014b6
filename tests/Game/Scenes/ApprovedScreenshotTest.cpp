// Approved pictures of what the player sees: the first scene, the start page in three
// languages, its panels, the level list fresh and with progress, the level panels and the
// first frame of every level of the first scene's level list. Each is drawn headless at half
// size and compared with tests/Approved/<name>.png, pixel by pixel with a small tolerance.
//
// On a difference the new picture (<name>.png) and a diff picture (<name>.diff.png, the
// differing pixels in magenta over a faded copy of the approved one) are written to
// $FAKEOUT_SCREENSHOT_OUT, or to "screenshots" in the test's working folder (the build's
// tests/ folder under CTest), and the test fails. To approve the current pictures, run
// tools/approve-screenshots.sh (it sets FAKEOUT_APPROVE=1).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Game/Scenes/Screens.h"

using fakeout::test::Harness;
namespace screens = fakeout::test::screens;

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 960, kHeight = 540;  // half of the logical screen
// A pixel counts as changed past this channel difference (font smoothing and filtering
// differ by a few steps between drivers); a picture fails past this share of changed pixels.
constexpr int kPixelTolerance = 48;
constexpr double kChangedShare = 0.002;

fs::path ApprovedDir() {
    return fs::path(fakeout::test::TestDataDir()).parent_path() / "Approved";
}

fs::path OutDir() {
    const char* d = std::getenv("FAKEOUT_SCREENSHOT_OUT");
    fs::path dir = d && *d ? fs::path(d) : fs::current_path() / "screenshots";
    fs::create_directories(dir);
    return dir;
}

bool Approving() {
    const char* a = std::getenv("FAKEOUT_APPROVE");
    return a && std::string(a) == "1";
}

engine::FrameImage Picture(Harness& h) {
    engine::GetScreen(h.rt()).SetWindowSize(kWidth, kHeight);
    return engine::GetRender(h.rt())->Capture();
}

// Compares the picture with its approved copy, or approves it.
void Check(const std::string& name, const engine::FrameImage& img) {
    ASSERT_EQ(img.width, kWidth) << name;
    ASSERT_EQ(img.height, kHeight) << name;
    const fs::path approved = ApprovedDir() / (name + ".png");
    if (Approving()) {
        fs::create_directories(ApprovedDir());
        ASSERT_TRUE(screens::SavePng(img, approved.string())) << approved;
        return;
    }
    engine::FrameImage want = screens::LoadPng(approved.string());
    const fs::path fresh = OutDir() / (name + ".png");
    if (want.width != img.width || want.height != img.height) {
        screens::SavePng(img, fresh.string());
        FAIL() << name << ": no approved picture of this size at " << approved << "; the new one is " << fresh
               << " (tools/approve-screenshots.sh approves it)";
    }
    engine::FrameImage diff = want;
    size_t changed = 0, pixels = static_cast<size_t>(img.width) * img.height;
    for (size_t p = 0; p < pixels; ++p) {
        bool differs = screens::PixelDifference(img, want, p) > kPixelTolerance;
        changed += differs;
        for (size_t c = 0; c < 3; ++c)
            diff.rgba[p * 4 + c] =
                differs ? (c == 1 ? 0 : 255) : static_cast<uint8_t>(want.rgba[p * 4 + c] / 4);
    }
    if (static_cast<double>(changed) > kChangedShare * static_cast<double>(pixels)) {
        const fs::path diffPath = OutDir() / (name + ".diff.png");
        screens::SavePng(img, fresh.string());
        screens::SavePng(diff, diffPath.string());
        ADD_FAILURE() << name << ": " << changed << " of " << pixels << " pixels differ from " << approved
                      << "; new picture " << fresh << ", differences " << diffPath
                      << " (tools/approve-screenshots.sh approves the new set)";
    }
}

TEST(ApprovedScreenshots, FirstScene) {
    Harness h;
    h.prefs().SetString("Language", "en");
    ASSERT_TRUE(h.Load("Boot"));
    Check("boot", Picture(h));
}

TEST(ApprovedScreenshots, StartPageInThreeLanguages) {
    for (const char* lang : {"en", "ja", "ar"}) {
        Harness h;
        h.prefs().SetString("Language", lang);
        ASSERT_TRUE(screens::StartPage(h)) << lang;
        Check(std::string("start-page-") + lang, Picture(h));
    }
}

TEST(ApprovedScreenshots, PanelsAndLevelList) {
    for (const screens::ScreenCase& screen : screens::MenuScreens()) {
        if (screen.name == "start-page") continue;  // above, in three languages
        Harness h;
        h.prefs().SetString("Language", "en");
        ASSERT_TRUE(screen.open(h)) << screen.name;
        Check(screen.name + (screen.name == "level-list" ? "-fresh" : ""), Picture(h));
    }
}

TEST(ApprovedScreenshots, LevelListWithProgress) {
    Harness h;
    h.prefs().SetString("Language", "en");
    const auto levels = screens::LevelNames();
    ASSERT_GE(levels.size(), 3u);
    h.prefs().SetInt(levels[0] + "Stars", 3);
    h.prefs().SetInt(levels[1] + "Stars", 1);
    h.prefs().SetString("CurrentLevel", levels[2]);
    ASSERT_TRUE(screens::LevelList(h));
    Check("level-list-progress", Picture(h));
}

TEST(ApprovedScreenshots, FirstFrameOfEveryLevel) {
    const auto levels = screens::LevelNames();
    ASSERT_FALSE(levels.empty()) << "the first scene holds the level list";
    for (const std::string& level : levels) {
        if (level == "Building") continue;  // a placeholder entry, not a scene
        Harness h;
        h.prefs().SetString("Language", "en");
        ASSERT_TRUE(screens::Level(h, level)) << level;
        Check("level-" + level, Picture(h));
    }
}

}  // namespace
