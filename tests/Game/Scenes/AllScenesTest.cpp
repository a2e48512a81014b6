#include <gtest/gtest.h>

#include <filesystem>

#include "Support/Harness.h"

using fakeout::test::Harness;

namespace {

std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(fakeout::test::GameDir() + "/Scenes"))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every scene of the game loads, after the first scene's long-lived managers as in the game,
// and runs a while without an error line.
TEST(AllScenes, LoadAndRunCleanly) {
    Harness h;
    ASSERT_TRUE(h.Load("Boot"));
    h.Seconds(0.5);
    ASSERT_EQ(h.rt().ActiveSceneName(), "StartPage");
    for (const std::string& name : SceneNames()) {
        if (name == "Boot") continue;
        SCOPED_TRACE(name);
        h.log().Clear();
        h.rt().SetTimeScale(1);
        ASSERT_TRUE(h.Load(name));
        h.Seconds(0.5);
        std::string errors;
        for (const auto& e : h.log().Entries())
            if (e.level == engine::LogLevel::Error) errors += e.text + "\n";
        EXPECT_EQ(errors, "");
    }
}

}  // namespace
