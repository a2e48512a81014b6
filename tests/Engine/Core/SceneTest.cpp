/*
 * Checks how the runtime loads scenes and data files by what a caller can see: return values, the
 * active scene's name, the objects found in it and the lines in the log. The refusal tests load
 * the scene First, ask for something that must fail, step a frame and look whether First and its
 * Keeper are still there. Two tables drive parameterised tests, one of broken scene texts and one
 * of the game's own scenes loaded twice. The flat JSON map and the file reader are called
 * directly, without a Harness.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include "CoreTestComponents.h"
#include "Engine/Core/Json.h"
#include "Support/Harness.h"

using fakeout::test::Harness;
using fakeout::test::HarnessOptions;
using fakeout::test::SceneJson;

namespace {

HarnessOptions CoreGame() {
    HarnessOptions o;
    o.gameDir = fakeout::test::TestDataDir() + "/CoreGame";
    return o;
}

TEST(Scenes, AsyncLoadProgressStopsAtNineTenthsWhileActivationIsHeld) {
    Harness h(CoreGame());
    ASSERT_TRUE(h.Load("First"));
    auto op = h.rt().LoadSceneAsync("Second");
    ASSERT_TRUE(op);
    // Set before the first frame runs, so the load cannot activate Second on its own during the
    // loop below.
    op->allowSceneActivation = false;
    float last = 0;
    for (int i = 0; i < 10; ++i) {
        h.Frames(1);
        EXPECT_GE(op->progress, last);
        last = op->progress;
    }
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(h.rt().ActiveSceneName(), "First") << "the old scene runs until activation";
    op->allowSceneActivation = true;
    h.Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(h.rt().ActiveSceneName(), "Second");
    // Keeper belongs to First, so its absence shows that the old scene's objects went and not just
    // its name.
    EXPECT_EQ(h.Find("Keeper"), nullptr);
}

// Both ways of loading must refuse at the call itself: the direct one returns false, and the
// asynchronous one returns null instead of an operation that fails later.
TEST(Scenes, UnknownOrUnsafeNamesAreRefusedAndTheSceneStays) {
    Harness h(CoreGame());
    ASSERT_TRUE(h.Load("First"));
    for (const char* name : {"NoSuchScene", "../Scenes/First", "", "First/../../x"}) {
        // Emptied for each name, or the error left by an earlier name would satisfy the check
        // below.
        h.log().Clear();
        EXPECT_FALSE(h.rt().LoadScene(name)) << name;
        EXPECT_EQ(h.rt().LoadSceneAsync(name), nullptr) << name;
        EXPECT_TRUE(h.log().Contains("cannot be loaded", engine::LogLevel::Error)) << name;
    }
    h.Frames(1);
    EXPECT_EQ(h.rt().ActiveSceneName(), "First");
    EXPECT_NE(h.Find("Keeper"), nullptr);
}

struct BadScene {
    const char* what;
    std::string json;
    // Each piece must occur in an error entry. As the test also demands exactly one error, all the
    // pieces have to be in that same entry.
    std::vector<std::string> mustMention;
};

class BadSceneData : public ::testing::TestWithParam<BadScene> {};

TEST_P(BadSceneData, IsRefusedWithOneErrorNamingWhereAndTheSceneStays) {
    Harness h(CoreGame());
    ASSERT_TRUE(h.Load("First"));
    h.log().Clear();
    EXPECT_FALSE(h.rt().LoadSceneFromText("Broken", GetParam().json));
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 1);
    for (const auto& word : GetParam().mustMention)
        EXPECT_TRUE(h.log().Contains(word, engine::LogLevel::Error)) << GetParam().what << ": " << word;
    h.Frames(1);
    EXPECT_EQ(h.rt().ActiveSceneName(), "First");
    EXPECT_NE(h.Find("Keeper"), nullptr);
}

// Nests lists to the given depth inside an objects member: Deep(2) gives {"objects": [[]]}. The
// brackets balance, so the text is well-formed JSON and the refusal at depth 200 has to come from
// the limit of 64, not from a syntax error.
std::string Deep(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "[";
    for (int i = 0; i < depth; ++i) s += "]";
    return "{\"objects\": " + s + "}";
}

// The large numbers matter for what a plain narrowing would make of them. 4294967297 is 2^32 + 1
// and would become 1 in 32 bits, which is a valid layer; 18446744073709551615 is 2^64 - 1 and
// would become -1; 1e39 fits a double but exceeds the largest float, about 3.4e38. Each has to be
// refused, not stored as something else. Quoted paths such as "P/Q" run from the root object down
// to the one at fault.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BadSceneData,
    ::testing::Values(
        BadScene{"unknown component",
                 SceneJson(R"([{"name": "Door", "components": [{"type": "NoSuchThing"}]}])"),
                 {"Broken.json", "\"Door\"", "NoSuchThing", "unknown component type"}},
        BadScene{"unknown field",
                 SceneJson(R"([{"name": "P", "children": [{"name": "Q", "components": [
                     {"type": "CoreTestRecorder", "speeed": 2}]}]}])"),
                 {"\"P/Q\"", "CoreTestRecorder", "\"speeed\"", "unknown field"}},
        BadScene{"wrong kind",
                 SceneJson(R"([{"name": "A", "components": [{"type": "CoreTestRecorder", "number": "7"}]}])"),
                 {"\"A\"", "CoreTestRecorder", "\"number\"", "whole number"}},
        BadScene{
            "wrong kind in a vector",
            SceneJson(R"([{"name": "A", "components": [{"type": "CoreTestRecorder", "where": [1, "x"]}]}])"),
            {"\"where\"", "expected a number"}},
        BadScene{
            "dangling reference",
            SceneJson(R"([{"name": "L", "components": [{"type": "CoreTestLink", "target": "#nobody"}]}])"),
            {"\"L\"", "CoreTestLink", "\"target\"", "#nobody", "resolves to nothing"}},
        BadScene{
            "reference to an object without the component",
            SceneJson(
                R"([{"name": "X", "id": "x"}, {"name": "L", "components": [{"type": "CoreTestLink", "recorder": "#x"}]}])"),
            {"\"recorder\"", "no component"}},
        BadScene{"bound method that does not exist",
                 SceneJson(R"([{"name": "X", "id": "x", "components": [{"type": "CoreTestRecorder"}]},
                     {"name": "L", "components": [{"type": "CoreTestLink", "onPoke": [
                        {"target": "#x", "component": "CoreTestRecorder", "method": "Nope"}]}]}])"),
                 {"\"onPoke[0]\"", "no method \"Nope\""}},
        BadScene{"malformed JSON", "{\"objects\": [ {\"name\": }", {"Broken", "malformed JSON"}},
        BadScene{"too deep", Deep(200), {"nested deeper than 64"}},
        BadScene{"not an object list", R"({"objects": {"a": 1}})", {"\"objects\" must be a list"}},
        BadScene{"unknown object member",
                 SceneJson(R"([{"name": "A", "colour": 3}])"),
                 {"\"A\"", "unknown member \"colour\""}},
        BadScene{
            "whole number beyond an int",
            SceneJson(
                R"([{"name": "A", "components": [{"type": "CoreTestRecorder", "number": 4294967297}]}])"),
            {"\"A\"", "CoreTestRecorder", "\"number\"", "4294967297", "out of range"}},
        BadScene{
            "whole number that wraps to -1",
            SceneJson(
                R"([{"name": "A", "components": [{"type": "CoreTestRecorder", "number": 18446744073709551615}]}])"),
            {"\"number\"", "out of range"}},
        BadScene{
            "sorting order beyond an int",
            SceneJson(
                R"([{"name": "S", "components": [{"type": "SpriteRenderer", "sortingOrder": 4294967297}]}])"),
            {"\"S\"", "SpriteRenderer", "\"sortingOrder\"", "out of range"}},
        BadScene{"number beyond a float",
                 SceneJson(R"([{"name": "A", "components": [{"type": "CoreTestRecorder", "speed": 1e39}]}])"),
                 {"\"speed\"", "out of range"}},
        BadScene{
            "vector member beyond a float",
            SceneJson(
                R"([{"name": "A", "components": [{"type": "CoreTestRecorder", "where": [1, -1e300]}]}])"),
            {"\"where\"", "out of range"}},
        BadScene{"scale beyond a float",
                 SceneJson(R"([{"name": "A", "scale": 1e39}])"),
                 {"\"A\"", "\"scale\"", "out of range"}},
        BadScene{"rotation beyond a float",
                 SceneJson(R"([{"name": "A", "rotation": -1e39}])"),
                 {"\"A\"", "\"rotation\"", "out of range"}},
        BadScene{"layer that wraps into range",
                 SceneJson(R"([{"name": "A", "layer": 4294967297}])"),
                 {"\"A\"", "\"layer\" must be a layer name or a number 0..31"}},
        BadScene{"call argument beyond an int",
                 SceneJson(R"([{"name": "X", "id": "x", "components": [{"type": "CoreTestRecorder"}]},
                     {"name": "L", "components": [{"type": "CoreTestLink", "onPoke": [
                        {"target": "#x", "component": "CoreTestRecorder", "method": "SetNumber", "arg": 4294967297}]}]}])"),
                 {"\"onPoke[0]\"", "out of range"}},
        BadScene{"missing template",
                 SceneJson(R"([{"template": "Templates/Nope.json"}])"),
                 {"Templates/Nope.json"}},
        BadScene{"override of a nested child that is not there",
                 SceneJson(R"([{"template": "Templates/Nest.json", "overrides": {"Inner/Nobody": {}}}])"),
                 {"no child \"Inner/Nobody\""}},
        BadScene{
            "override children that are not a list",
            SceneJson(R"([{"template": "Templates/Nest.json", "overrides": {"Shelf": {"children": 3}}}])"),
            {"\"Nest/Shelf\"", "\"children\" must be a list"}},
        BadScene{"unknown member in an added child",
                 SceneJson(R"([{"template": "Templates/Nest.json",
                     "overrides": {"Shelf": {"children": [{"name": "Mug", "colour": 1}]}}}])"),
                 {"\"Nest/Shelf/Mug\"", "unknown member \"colour\""}}),
    [](const auto& info) {
        // GoogleTest wants letters, digits and underscores in a parameter name, so "whole number
        // that wraps to -1" becomes whole_number_that_wraps_to__1. Names must be unique, so the
        // descriptions have to differ even after this replacement.
        std::string n = info.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Scenes, ReloadingTheActiveSceneStartsItFresh) {
    Harness h(CoreGame());
    ASSERT_TRUE(h.Load("First"));
    auto* rec = h.Find("Keeper")->GetComponent<coretest::CoreTestRecorder>();
    rec->number = 42;
    // The raw pointer rec dangles once the scene is loaded again, so the check after the reload
    // goes through this handle, which tests false when its component is gone.
    engine::Handle<coretest::CoreTestRecorder> old(rec);
    ASSERT_TRUE(h.Load("First"));
    EXPECT_FALSE(old);
    EXPECT_EQ(h.Find("Keeper")->GetComponent<coretest::CoreTestRecorder>()->number, 0);
}

TEST(DataFolder, ReadsInsideAndRefusesPathsThatLeaveIt) {
    Harness h(CoreGame());
    std::string text, error;
    EXPECT_TRUE(h.rt().data().ReadText("Texts/hello.txt", text, error)) << error;
    EXPECT_EQ(text, "hello\n");
    // The second path goes down into Texts and then climbs two levels, ending at
    // ../Scenes/First.json, so a check of the first segment alone would not catch it.
    for (const char* bad :
         {"../Scenes/First.json", "Texts/../../Scenes/First.json", "/etc/passwd", "..", ""}) {
        EXPECT_FALSE(h.rt().data().ReadText(bad, text, error)) << bad;
    }
    // Requests finish during a frame, not at the call. A refused one also ends as done, with
    // success false and the reason in error.
    auto req = h.rt().data().RequestText("Texts/hello.txt");
    auto bad = h.rt().data().RequestText("../x");
    EXPECT_FALSE(req->isDone);
    h.Frames(1);
    EXPECT_TRUE(req->isDone);
    EXPECT_TRUE(req->success);
    EXPECT_TRUE(bad->isDone);
    EXPECT_FALSE(bad->success);
    EXPECT_NE(bad->error.find("leaves the data folder"), std::string::npos);
}

TEST(Json, FlatStringMapsOnly) {
    std::map<std::string, std::string> m;
    std::string error;
    EXPECT_TRUE(engine::ParseFlatStringMap(R"({"a": "x", "b": "y"})", m, error));
    EXPECT_EQ(m.size(), 2u);
    // The map filled above goes through four failing reads: a number, a list, a nested object and
    // a cut-off text. The size check at the end therefore shows that none of them emptied it.
    EXPECT_FALSE(engine::ParseFlatStringMap(R"({"a": 1})", m, error));
    EXPECT_NE(error.find("\"a\""), std::string::npos);
    EXPECT_FALSE(engine::ParseFlatStringMap(R"(["a"])", m, error));
    EXPECT_FALSE(engine::ParseFlatStringMap(R"({"a": {"b": "c"}})", m, error));
    EXPECT_FALSE(engine::ParseFlatStringMap("{", m, error));
    EXPECT_EQ(m.size(), 2u) << "a failed read leaves the map as it was";
}

// Every data file goes through the same reader: it refuses what is not a regular file
// without blocking (a FIFO used to hang the reader for good) and what is over its size cap.
TEST(DataFiles, OnlyRegularFilesWithinTheCapAreRead) {
    namespace fs = std::filesystem;
    const std::string dir = fakeout::test::MakeTempDir("data-files");
    std::ofstream(dir + "/small.json") << "{}";
    std::ofstream(dir + "/big.json") << std::string(2000, ' ');
    // Opening a FIFO for reading normally waits until something opens it for writing, and no
    // writer exists when the read starts, so a reader that ignores the file type would hang here.
    ASSERT_EQ(::mkfifo((dir + "/fifo.json").c_str(), 0644), 0);
    fs::create_directories(dir + "/folder.json");
    // reason is a piece of the expected error text and goes unused when ok is true. With the cap
    // of 1000 bytes passed below, the 2000 spaces are over it and the two bytes of small.json are
    // under.
    struct Case {
        std::string path;
        bool ok;
        const char* reason;
    } cases[] = {
        {dir + "/small.json", true, ""},
        {dir + "/big.json", false, "is larger than 1000 bytes"},
        {dir + "/fifo.json", false, "is not a regular file"},
        {dir + "/folder.json", false, "is not a regular file"},
        {"/dev/zero", false, "is not a regular file"},
        {dir + "/missing.json", false, "cannot open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The read runs on its own thread so that a hang can be noticed. A future from std::async
        // waits for its thread when destroyed, so a blocked read cannot simply be dropped when the
        // time is up. Capturing c by reference works because the future ends within the same pass
        // of the loop.
        auto reading = std::async(std::launch::async, [&] {
            std::string text, error;
            bool ok = engine::ReadTextFile(c.path, text, error, 1000);
            return std::make_pair(ok, error);
        });
        if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            std::ofstream unblock(c.path);  // a writer lets a blocked reader go
            reading.wait();
            ADD_FAILURE() << "the read blocked";
            continue;
        }
        auto [ok, error] = reading.get();
        EXPECT_EQ(ok, c.ok) << error;
        if (!c.ok) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
            EXPECT_NE(error.find(c.path), std::string::npos) << "the reason names the file: " << error;
        }
    }
    fs::remove_all(dir);
}

// A template's missing sound is the template file's fault: one error naming that file, not
// one more for every copy (which named no file at all).
TEST(Scenes, AMissingSoundInATemplateIsOneErrorNamingTheTemplateFile) {
    Harness h(CoreGame());
    ASSERT_TRUE(h.Load("First"));
    h.log().Clear();
    // Three copies of the template, two as roots and one nested under Holder; Instantiate below
    // makes a fourth. An error raised per copy would show up as more than one line for a sound.
    ASSERT_TRUE(h.rt().LoadSceneFromText("Noisy", SceneJson(R"([
        {"template": "Templates/Noisy.json", "name": "A"},
        {"template": "Templates/Noisy.json", "name": "B"},
        {"name": "Holder", "children": [{"template": "Templates/Noisy.json", "name": "C"}]}])")));
    h.Frames(1);
    auto* a = h.Find("A");
    ASSERT_NE(a, nullptr);
    h.rt().Instantiate(*a);
    h.Frames(1);
    for (const char* sound : {"Sounds/missing.wav", "Sounds/missing-too.wav"}) {
        int lines = 0;
        for (const auto& e : h.log().Entries()) {
            if (e.text.find(sound) == std::string::npos) continue;
            ++lines;
            EXPECT_EQ(e.level, engine::LogLevel::Error);
            EXPECT_NE(e.text.find("Templates/Noisy.json"), std::string::npos) << e.text;
        }
        EXPECT_EQ(lines, 1) << sound;
    }
    EXPECT_FALSE(h.log().Contains("<scene>"));
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 2);
}

}  // namespace

namespace {

// Arrays compare element by element, so two dumps are equal when the roots match in order as well
// as in content.
engine::Json DumpActiveScene(engine::Runtime& rt) {
    engine::Json all = engine::Json::array();
    for (auto& root : rt.ActiveScene()->roots) all.push_back(rt.DumpObject(*root));
    return all;
}

// A reload of the same scene text is a copy of what the first load built; it must give the
// same objects, fields and references as the first load, for every scene of the game.
class SceneReload : public ::testing::TestWithParam<const char*> {};

TEST_P(SceneReload, GivesTheSameObjectsAsTheFirstLoad) {
    Harness first;
    ASSERT_TRUE(first.Load(GetParam()));
    const engine::Json once = DumpActiveScene(first.rt());

    Harness again;
    ASSERT_TRUE(again.Load(GetParam()));
    ASSERT_TRUE(again.Load(GetParam()));
    const engine::Json twice = DumpActiveScene(again.rt());
    EXPECT_EQ(once, twice);
}

// No name generator is passed, so the tests are numbered by position from 0: a failure in number 7
// is the scene L5.
INSTANTIATE_TEST_SUITE_P(GameScenes, SceneReload,
                         // Not "StartPage": opened alone it carries its own rating manager,
                         // which a second copy drops in favour of the first; its rate button
                         // after a second visit is tested with the menus.
                         ::testing::Values("Boot", "LevelSelect", "SampleScene", "L1", "L2", "L3", "L4", "L5",
                                           "L5Plus", "L6", "L6Back", "L7", "L8", "L9", "L10", "L11", "L12"));

TEST(Scenes, AReloadCopiesReferencesAcrossRootsAndAChangedTextIsBuiltAfresh) {
    Harness h;
    // A refers to B, which comes after it in the text, by an object reference, a component
    // reference and a bound call. B is inactive and its recorder disabled, so the reload has to
    // keep those flags too.
    const std::string text = SceneJson(R"([
      {"name": "A", "id": "a", "components": [{"type": "CoreTestLink", "target": "#b", "recorder": "#b",
         "onPoke": [{"target": "#b", "component": "CoreTestRecorder", "method": "SetNumber", "arg": 4}]}]},
      {"name": "B", "id": "b", "active": false, "components": [
         {"type": "CoreTestRecorder", "label": "b", "number": 2, "enabled": false}]}
    ])");
    h.LoadText(text, "Twice");
    h.LoadText(text, "Twice");
    auto* link = h.Find("A")->GetComponent<coretest::CoreTestLink>();
    // Index 1 is B, as the roots follow the order of the text. Comparing against this new B fails
    // if the link still points into the scene that was replaced.
    engine::GameObject* b = h.rt().ActiveScene()->roots[1].get();
    EXPECT_EQ(link->target.Get(), b) << "a reference to another root of the reloaded scene";
    EXPECT_EQ(link->recorder.Get(), b->GetComponent<coretest::CoreTestRecorder>());
    ASSERT_EQ(link->onPoke.calls.size(), 1u);
    EXPECT_EQ(link->onPoke.calls[0].target.Get(), b);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_FALSE(b->GetComponent<coretest::CoreTestRecorder>()->enabled());

    std::string changed = text;
    // 11 is the length of "number": 2 with its quotes. If the text above is edited so that find no
    // longer matches, replace throws std::out_of_range.
    changed.replace(changed.find("\"number\": 2"), 11, "\"number\": 5");
    // The scene name is unchanged, so a result of 5 shows that a reload also depends on the text,
    // not on the name alone.
    h.LoadText(changed, "Twice");
    EXPECT_EQ(h.rt().ActiveScene()->roots[1]->GetComponent<coretest::CoreTestRecorder>()->number, 5);
}

}  // namespace
