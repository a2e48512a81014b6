#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Engine/Core/Log.h"
#include "Engine/Core/Prefs.h"
#include "Support/Harness.h"

namespace fs = std::filesystem;

namespace {

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(Prefs, SurviveSaveAndRestartAndWrongKindsReadAsDefault) {
    std::string dir = fakeout::test::MakeTempDir("prefs-survive");
    engine::Log log;
    log.SetEcho(false);
    {
        engine::Prefs p(dir, log);
        p.SetInt("SoundOn", 0);
        p.SetString("CurrentLevel", "L3");
        EXPECT_EQ(p.GetInt("SoundOn", 1), 0) << "writes are visible at once";
        ASSERT_TRUE(p.Save());
    }
    engine::Prefs again(dir, log);
    EXPECT_EQ(again.GetInt("SoundOn", 1), 0);
    EXPECT_EQ(again.GetString("CurrentLevel"), "L3");
    EXPECT_EQ(again.GetInt("CurrentLevel", 5), 5) << "a string read as an int gives the default";
    EXPECT_EQ(again.GetString("SoundOn", "d"), "d");
    EXPECT_FALSE(again.HasKey("Missing"));
    again.DeleteAll();
    EXPECT_FALSE(again.HasKey("SoundOn"));
    fs::remove_all(dir);
}

// A save of what the file already holds writes nothing (no durable write at every level
// start), but a file changed or damaged behind the store's back is written again.
TEST(Prefs, SavingUnchangedValuesLeavesTheFileAloneButRepairsADamagedOne) {
    std::string dir = fakeout::test::MakeTempDir("prefs-unchanged");
    engine::Log log;
    log.SetEcho(false);
    engine::Prefs p(dir, log);
    p.SetString("CurrentLevel", "L9");
    ASSERT_TRUE(p.Save());
    ASSERT_TRUE(p.Save());
    const std::string backup = p.FilePath() + ".bak";
    fs::remove(backup);
    p.SetString("CurrentLevel", "L9");
    ASSERT_TRUE(p.Save());
    EXPECT_FALSE(fs::exists(backup)) << "the same values: the file was not replaced";

    Write(p.FilePath(), "{\"CurrentLevel\": \"L1\"}");
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(engine::Prefs(dir, log).GetString("CurrentLevel"), "L9") << "a changed file is written again";
    Write(p.FilePath(), "{ broken");
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(engine::Prefs(dir, log).GetString("CurrentLevel"), "L9");
    p.SetString("CurrentLevel", "L10");
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(engine::Prefs(dir, log).GetString("CurrentLevel"), "L10");
    fs::remove_all(dir);
}

TEST(Prefs, ACorruptFileIsSetAsideAndTheBackupRestored) {
    std::string dir = fakeout::test::MakeTempDir("prefs-corrupt");
    engine::Log log;
    log.SetEcho(false);
    {
        engine::Prefs p(dir, log);
        p.SetInt("L1Stars", 2);
        ASSERT_TRUE(p.Save());
        p.SetInt("L1Stars", 3);
        ASSERT_TRUE(p.Save());  // the first save becomes the backup
    }
    Write(dir + "/prefs.json", "{\"L1Stars\": 3, broken");
    engine::Prefs p(dir, log);
    EXPECT_EQ(p.GetInt("L1Stars"), 2);
    EXPECT_TRUE(log.Contains("restored the backup", engine::LogLevel::Warning));
    EXPECT_TRUE(fs::exists(dir + "/prefs.json.corrupt"));
    fs::remove_all(dir);
}

TEST(Prefs, ACorruptFileWithoutBackupStartsFromDefaults) {
    std::string dir = fakeout::test::MakeTempDir("prefs-nobackup");
    engine::Log log;
    log.SetEcho(false);
    Write(dir + "/prefs.json", "[1, 2, 3]");
    engine::Prefs p(dir, log);
    EXPECT_EQ(p.Size(), 0u);
    EXPECT_TRUE(log.Contains("started with defaults", engine::LogLevel::Warning));
    fs::remove_all(dir);
}

TEST(Prefs, ACrashDuringSaveLosesNothingSavedBefore) {
    std::string dir = fakeout::test::MakeTempDir("prefs-crash");
    engine::Log log;
    log.SetEcho(false);
    {
        engine::Prefs p(dir, log);
        p.SetString("CurrentLevel", "L2");
        ASSERT_TRUE(p.Save());
    }
    // A save that died after writing part of its temporary file...
    Write(dir + "/prefs.json.tmp", "{\"CurrentLevel\": \"L");
    {
        engine::Prefs p(dir, log);
        EXPECT_EQ(p.GetString("CurrentLevel"), "L2");
    }
    // ...or between moving the old file to the backup and renaming the new one in.
    fs::rename(dir + "/prefs.json", dir + "/prefs.json.bak");
    Write(dir + "/prefs.json.tmp", "{\"CurrentLevel\": \"L3\"}");
    engine::Prefs p(dir, log);
    EXPECT_EQ(p.GetString("CurrentLevel"), "L2");
    EXPECT_FALSE(fs::exists(dir + "/prefs.json.tmp"));
    fs::remove_all(dir);
}

TEST(Prefs, RuntimeSavesOnPauseAndQuit) {
    fakeout::test::HarnessOptions o;
    o.keepPrefs = true;
    fakeout::test::Harness h(o);
    h.LoadText(fakeout::test::SceneJson("[]"));
    h.prefs().SetInt("MusicOn", 0);
    h.rt().SetPaused(true);
    engine::Log log;
    log.SetEcho(false);
    EXPECT_EQ(engine::Prefs(h.prefsDir(), log).GetInt("MusicOn", 1), 0);
    h.prefs().SetInt("MusicOn", 1);
    h.rt().Quit();
    EXPECT_EQ(engine::Prefs(h.prefsDir(), log).GetInt("MusicOn", 0), 1);
    fs::remove_all(h.prefsDir());
}

}  // namespace
