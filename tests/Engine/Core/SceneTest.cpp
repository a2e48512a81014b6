#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CoreTestComponents.h"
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
    EXPECT_EQ(h.Find("Keeper"), nullptr);
}

TEST(Scenes, UnknownOrUnsafeNamesAreRefusedAndTheSceneStays) {
    Harness h(CoreGame());
    ASSERT_TRUE(h.Load("First"));
    for (const char* name : {"NoSuchScene", "../Scenes/First", "", "First/../../x"}) {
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

std::string Deep(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "[";
    for (int i = 0; i < depth; ++i) s += "]";
    return "{\"objects\": " + s + "}";
}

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
        BadScene{"missing template",
                 SceneJson(R"([{"template": "Templates/Nope.json"}])"),
                 {"Templates/Nope.json"}}),
    [](const auto& info) {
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
    for (const char* bad :
         {"../Scenes/First.json", "Texts/../../Scenes/First.json", "/etc/passwd", "..", ""}) {
        EXPECT_FALSE(h.rt().data().ReadText(bad, text, error)) << bad;
    }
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
    EXPECT_FALSE(engine::ParseFlatStringMap(R"({"a": 1})", m, error));
    EXPECT_NE(error.find("\"a\""), std::string::npos);
    EXPECT_FALSE(engine::ParseFlatStringMap(R"(["a"])", m, error));
    EXPECT_FALSE(engine::ParseFlatStringMap(R"({"a": {"b": "c"}})", m, error));
    EXPECT_FALSE(engine::ParseFlatStringMap("{", m, error));
    EXPECT_EQ(m.size(), 2u) << "a failed read leaves the map as it was";
}

}  // namespace

namespace {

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

INSTANTIATE_TEST_SUITE_P(GameScenes, SceneReload,
                         ::testing::Values("Boot", "StartPage", "LevelSelect", "SampleScene", "L1", "L2",
                                           "L3", "L4", "L5", "L5Plus", "L6", "L6Back", "L7", "L8", "L9",
                                           "L10", "L11", "L12"));

TEST(Scenes, AReloadCopiesReferencesAcrossRootsAndAChangedTextIsBuiltAfresh) {
    Harness h;
    const std::string text = SceneJson(R"([
      {"name": "A", "id": "a", "components": [{"type": "CoreTestLink", "target": "#b", "recorder": "#b",
         "onPoke": [{"target": "#b", "component": "CoreTestRecorder", "method": "SetNumber", "arg": 4}]}]},
      {"name": "B", "id": "b", "active": false, "components": [
         {"type": "CoreTestRecorder", "label": "b", "number": 2, "enabled": false}]}
    ])");
    h.LoadText(text, "Twice");
    h.LoadText(text, "Twice");
    auto* link = h.Find("A")->GetComponent<coretest::CoreTestLink>();
    engine::GameObject* b = h.rt().ActiveScene()->roots[1].get();
    EXPECT_EQ(link->target.Get(), b) << "a reference to another root of the reloaded scene";
    EXPECT_EQ(link->recorder.Get(), b->GetComponent<coretest::CoreTestRecorder>());
    ASSERT_EQ(link->onPoke.calls.size(), 1u);
    EXPECT_EQ(link->onPoke.calls[0].target.Get(), b);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_FALSE(b->GetComponent<coretest::CoreTestRecorder>()->enabled());

    std::string changed = text;
    changed.replace(changed.find("\"number\": 2"), 11, "\"number\": 5");
    h.LoadText(changed, "Twice");
    EXPECT_EQ(h.rt().ActiveScene()->roots[1]->GetComponent<coretest::CoreTestRecorder>()->number, 5);
}

}  // namespace
