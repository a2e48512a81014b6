/*
 * Checks how engine::Prefs keeps its values on disk, using real files in temporary folders. The
 * tests save through one Prefs object or write prefs.json and its .bak and .tmp neighbours by
 * hand, then open a new Prefs on the same folder to see what a restart would read. A live object
 * answers from memory, so a fresh one is needed to prove what reached the disk. Damage shows up in
 * two places: in the values read back, which should come from the backup or the defaults, and in
 * the lines written to the engine::Log passed in.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "Engine/Core/Log.h"
#include "Engine/Core/Prefs.h"
#include "Support/Harness.h"

namespace fs = std::filesystem;

namespace {

// The stream is a temporary that is closed at the end of the statement, so the text is in the file
// before the caller goes on. Existing content is replaced.
void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(Prefs, SurviveSaveAndRestartAndWrongKindsReadAsDefault) {
    std::string dir = fakeout::test::MakeTempDir("prefs-survive");
    engine::Log log;
    log.SetEcho(false);
    {
        engine::Prefs p(dir, log);
        // Stored as 0 and read with a default of 1, so a lost key cannot pass for a saved one.
        p.SetInt("SoundOn", 0);
        p.SetString("CurrentLevel", "L3");
        EXPECT_EQ(p.GetInt("SoundOn", 1), 0) << "writes are visible at once";
        ASSERT_TRUE(p.Save());
    }
    // Nothing is carried over from the first object, whose scope has ended. These values can come
    // from the folder alone.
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
    // The missing backup serves as a probe: a save that replaced the store would move the old file
    // there and so create it again.
    fs::remove(backup);
    p.SetString("CurrentLevel", "L9");
    ASSERT_TRUE(p.Save());
    EXPECT_FALSE(fs::exists(backup)) << "the same values: the file was not replaced";

    // Sound JSON with another value. Nothing in p has changed since its last save, so remembering
    // whether a value was set would not be enough: the save has to look at the file itself.
    Write(p.FilePath(), "{\"CurrentLevel\": \"L1\"}");
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(engine::Prefs(dir, log).GetString("CurrentLevel"), "L9") << "a changed file is written again";
    Write(p.FilePath(), "{ broken");
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(engine::Prefs(dir, log).GetString("CurrentLevel"), "L9");
    // After the repairs an ordinary change must still get through, so the comparison does not hold
    // back a save that is needed.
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
    // The damaged text still shows a 3 while the backup holds 2. Reading 2 proves that nothing was
    // salvaged from the broken file.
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
    // This parses as JSON, but the top level is an array where the store needs an object with
    // keys, so it counts as damage too.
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
        // A single save, so there is no backup yet. The L2 read in the next block has to come from
        // prefs.json, beside the half-written temporary file.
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
    // This temporary file is complete and readable, yet the expected value is L2 from the backup:
    // a leftover .tmp is never taken for a save that succeeded.
    Write(dir + "/prefs.json.tmp", "{\"CurrentLevel\": \"L3\"}");
    engine::Prefs p(dir, log);
    EXPECT_EQ(p.GetString("CurrentLevel"), "L2");
    // p has not saved anything, so it was opening the store that cleared the leftover away.
    EXPECT_FALSE(fs::exists(dir + "/prefs.json.tmp"));
    fs::remove_all(dir);
}

TEST(Prefs, RuntimeSavesOnPauseAndQuit) {
    fakeout::test::HarnessOptions o;
    o.keepPrefs = true;
    fakeout::test::Harness h(o);
    h.LoadText(fakeout::test::SceneJson("[]"));
    h.prefs().SetInt("MusicOn", 0);
    // The pause alone has to write the store; the test does not call Save. The harness still has
    // its own Prefs open while a second one reads the folder.
    h.rt().SetPaused(true);
    engine::Log log;
    log.SetEcho(false);
    // The default is the opposite of the expected value here and again after Quit, so a key that
    // was not written fails the check both times.
    EXPECT_EQ(engine::Prefs(h.prefsDir(), log).GetInt("MusicOn", 1), 0);
    h.prefs().SetInt("MusicOn", 1);
    h.rt().Quit();
    EXPECT_EQ(engine::Prefs(h.prefsDir(), log).GetInt("MusicOn", 0), 1);
    fs::remove_all(h.prefsDir());
}

// Reads the bytes unchanged, so that two states of the store can be compared exactly.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whole numbers that do not fit an int are refused like any other damage (the file is set
// aside and the backup restored), never wrapped round into some other number.
TEST(Prefs, NumbersBeyondAnIntAreRefusedAndTheBackupRestored) {
    struct Case {
        const char* number;
        bool fits;
        // The lowest int is spelt below as -2147483647 - 1 because 2147483648, the number behind
        // the minus sign, does not itself fit an int.
        int value;
    } cases[] = {
        {"18446744073709551615", false, 0},  // 2^64-1: wrapped round to -1
        {"18446744071562067968", false, 0},  // 2^64-2^31: wrapped round to INT_MIN
        {"9223372036854775808", false, 0},   // 2^63
        {"4294967297", false, 0},            // 2^32+1
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"0", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        std::string dir = fakeout::test::MakeTempDir("prefs-range");
        engine::Log log;
        log.SetEcho(false);
        // The backup's 2 differs from what a wrap to 32 bits would give: 4294967297 would become
        // 1, 2147483648 the lowest int and -2147483649 the highest. It also differs from the
        // default 99, so each outcome can be told apart.
        Write(dir + "/prefs.json.bak", "{\"L1Stars\": 2}");
        Write(dir + "/prefs.json", std::string("{\"L1Stars\": ") + c.number + "}");
        engine::Prefs p(dir, log);
        if (c.fits) {
            EXPECT_EQ(p.GetInt("L1Stars", 99), c.value);
            // The limits themselves are ordinary values and must be read without a warning.
            EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
        } else {
            EXPECT_EQ(p.GetInt("L1Stars", 99), 2) << "the backup";
            EXPECT_TRUE(log.Contains("\"L1Stars\" is out of range", engine::LogLevel::Warning));
        }
        fs::remove_all(dir);
    }
}

TEST(Prefs, AValueThatIsNotUtf8FailsTheSaveWithAnErrorAndKeepsTheStore) {
    std::string dir = fakeout::test::MakeTempDir("prefs-utf8");
    engine::Log log;
    log.SetEcho(false);
    engine::Prefs p(dir, log);
    p.SetString("CurrentLevel", "L2");
    ASSERT_TRUE(p.Save());
    const std::string saved = ReadAll(dir + "/prefs.json");
    // In UTF-8 the byte E9 opens a sequence of three bytes, but here the text ends after it.
    p.SetString("Name", "caf\xE9");  // Latin-1, not UTF-8
    EXPECT_FALSE(p.Save());
    EXPECT_TRUE(log.Contains("the value of \"Name\" is not UTF-8 text", engine::LogLevel::Error));
    EXPECT_EQ(ReadAll(dir + "/prefs.json"), saved) << "the store on disk is untouched";
    EXPECT_EQ(p.GetString("Name"), "caf\xE9") << "and the value is still there in memory";
    // The failure is not remembered. The next save looks at the values present then, so removing
    // the bad one is enough.
    p.DeleteKey("Name");
    EXPECT_TRUE(p.Save()) << "once the bad value is gone, saves work again";
    fs::remove_all(dir);
}

TEST(Prefs, EachSaveKeepsThePreviousOneAsTheBackupAndLeavesNoStrayFiles) {
    std::string dir = fakeout::test::MakeTempDir("prefs-backup");
    engine::Log log;
    log.SetEcho(false);
    engine::Prefs p(dir, log);
    // After the third save the store holds 3 and the backup 2; the 1 is gone, since there is one
    // backup and each save replaces it.
    for (int i = 1; i <= 3; ++i) {
        p.SetInt("Coins", i);
        ASSERT_TRUE(p.Save());
    }
    engine::Log other;
    other.SetEcho(false);
    EXPECT_EQ(engine::Prefs(dir, other).GetInt("Coins"), 3);
    fs::remove(dir + "/prefs.json");
    EXPECT_EQ(engine::Prefs(dir, other).GetInt("Coins"), 2) << "the backup is the save before";
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Besides showing that no .tmp or .corrupt file is left, this shows that reading from the
    // backup does not write prefs.json back: a Prefs was opened after the store was removed, and
    // the folder still holds the backup alone.
    EXPECT_EQ(names, std::vector<std::string>{"prefs.json.bak"});
    fs::remove_all(dir);
}

// A FIFO, a folder or a device where prefs.json should be: start-up goes on (a FIFO used to
// block it for good), the odd file is treated as damage and the backup is restored.
TEST(Prefs, AStoreThatIsNotARegularFileNeverBlocksStartUp) {
    // Opening a FIFO for reading normally waits until someone opens it for writing, and no one
    // does here. The folder is given content, so it is not an empty one that a plain remove could
    // clear away.
    enum class Kind { Fifo, Folder };
    for (Kind kind : {Kind::Fifo, Kind::Folder}) {
        SCOPED_TRACE(kind == Kind::Fifo ? "fifo" : "folder");
        std::string dir = fakeout::test::MakeTempDir("prefs-fifo");
        const std::string store = dir + "/prefs.json";
        Write(store + ".bak", "{\"L1Stars\": 2}");
        if (kind == Kind::Fifo)
            ASSERT_EQ(::mkfifo(store.c_str(), 0644), 0);
        else
            fs::create_directories(store + "/inside");
        engine::Log log;
        log.SetEcho(false);
        // The store is opened on a second thread so that this one can give up after ten seconds.
        // The launch policy matters: a deferred task would not start until get or wait, and
        // wait_for would report it as deferred.
        auto opening =
            std::async(std::launch::async, [&] { return engine::Prefs(dir, log).GetInt("L1Stars"); });
        if (opening.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Let the blocked reader go, so that the failure is reported instead of a hang.
            int fd = ::open(store.c_str(), O_WRONLY | O_NONBLOCK);
            // The non-blocking open fails if no reader is there, hence the check. If one is
            // waiting, opening the write end lets it through and closing it gives the reader end
            // of file.
            if (fd >= 0) ::close(fd);
            // The task uses dir and log by reference, so it must be over before this round of the
            // loop ends.
            opening.wait();
            ADD_FAILURE() << "opening the store blocked";
            fs::remove_all(dir);
            continue;
        }
        EXPECT_EQ(opening.get(), 2);
        EXPECT_TRUE(log.Contains("not a regular file", engine::LogLevel::Warning));
        fs::remove_all(dir);
    }
}

TEST(Prefs, TheDamageLineSaysWhetherTheFileWasReallySetAside) {
    for (bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "cannot be moved" : "moved");
        std::string dir = fakeout::test::MakeTempDir("prefs-aside");
        Write(dir + "/prefs.json.bak", "{\"L1Stars\": 2}");
        Write(dir + "/prefs.json", "{broken");
        // A non-empty folder in the way makes the rename fail, as a read-only folder does
        // (and unlike a read-only folder, also for root).
        if (blocked) fs::create_directories(dir + "/prefs.json.corrupt/keep");
        engine::Log log;
        log.SetEcho(false);
        engine::Prefs p(dir, log);
        EXPECT_EQ(p.GetInt("L1Stars"), 2);
        // Must be an ASSERT: the next line takes the last entry, which is undefined on an empty
        // list.
        ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1);
        const std::string line = log.Entries().back().text;
        if (blocked) {
            EXPECT_NE(line.find("could not be set aside as " + dir + "/prefs.json.corrupt"),
                      std::string::npos)
                << line;
            // The semicolon tells the two wordings apart, as "could not be set aside" also
            // contains the words "set aside".
            EXPECT_EQ(line.find("; set aside"), std::string::npos) << line;
            // The store was read from the backup all the same, so a failed move does not keep the
            // values from being restored.
            EXPECT_TRUE(fs::is_regular_file(dir + "/prefs.json")) << "it really stayed";
        } else {
            EXPECT_NE(line.find("; set aside as " + dir + "/prefs.json.corrupt"), std::string::npos) << line;
            EXPECT_TRUE(fs::is_regular_file(dir + "/prefs.json.corrupt"));
        }
        fs::remove_all(dir);
    }
}

}  // namespace
