/*
 * Drives a runtime through a test harness, with scenes given as text or taken from the CoreGame
 * test data, and compares callback lines and object state with what is expected. Many tests load a
 * scene, run a frame so that waiting Start calls are made, clear the log and then act, so that the
 * log holds the lines of the step under test. From CoreTestCaller on, components write to a call
 * list shared through CallerScene, which empties it before each frame. Those tests compare whole
 * lists, so a missing, extra or misplaced call fails them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "CoreTestComponents.h"
#include "Engine/Core/Json.h"
#include "Support/Harness.h"

using coretest::CoreTestLink;
using coretest::CoreTestRecorder;
using coretest::Lines;
using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace {

// B is inactive and C1 is active with a disabled component: the first holds back Awake, OnEnable
// and Start, the second OnEnable and Start only.
const char* kThreeObjects = R"([
  {"name": "A", "components": [{"type": "CoreTestRecorder", "label": "a"}]},
  {"name": "B", "active": false, "components": [{"type": "CoreTestRecorder", "label": "b"}]},
  {"name": "C", "components": [{"type": "CoreTestRecorder", "label": "c"}],
   "children": [{"name": "C1", "components": [{"type": "CoreTestRecorder", "label": "c1", "enabled": false}]}]}
])";

TEST(Lifecycle, SceneLoadWakesEveryObjectInFileOrderBeforeAnyStart) {
    Harness h;
    h.LoadText(SceneJson(kThreeObjects));
    // Each component gets OnEnable directly after its own Awake, not in a second pass over the
    // scene. There is no line from b, whose object is inactive, and c1 has Awake alone, because
    // being disabled does not hold that back.
    EXPECT_EQ(Lines(h.log()),
              (std::vector<std::string>{"a:Awake", "a:OnEnable", "c:Awake", "c:OnEnable", "c1:Awake"}));
    h.log().Clear();
    h.Frames(1);
    EXPECT_EQ(Lines(h.log()), (std::vector<std::string>{"a:Start", "c:Start"}));

    // The inactive object wakes at its first activation; its Start waits for the next frame.
    h.log().Clear();
    h.Find("C")->SetActive(false);  // Find sees active objects only, so fetch B via the scene roots
    // The roots keep file order and include inactive objects, so index 1 is B.
    engine::GameObject* b = h.rt().ActiveScene()->roots[1].get();
    b->SetActive(true);
    // C1 goes inactive along with C but writes no OnDisable, since its component was never
    // enabled.
    EXPECT_EQ(Lines(h.log()), (std::vector<std::string>{"c:OnDisable", "b:Awake", "b:OnEnable"}));
    h.log().Clear();
    h.Frames(1);
    EXPECT_EQ(Lines(h.log()), (std::vector<std::string>{"b:Start"}));
}

TEST(Lifecycle, DisabledComponentGetsNoFrameCallsAndStartsWhenEnabled) {
    Harness h;
    h.LoadText(SceneJson(kThreeObjects));
    h.Frames(3);
    auto* c1 = h.Find("C1")->GetComponent<CoreTestRecorder>();
    // Three frames have passed, so zero means that a disabled component is left out of Update
    // altogether.
    EXPECT_EQ(c1->updates, 0);
    h.log().Clear();
    c1->SetEnabled(true);
    h.Frames(2);
    // No Awake line here: that already ran when the scene was loaded, although the component was
    // disabled.
    EXPECT_EQ(Lines(h.log()), (std::vector<std::string>{"c1:OnEnable", "c1:Start"}));
    // Two frames give two updates, so the frame that runs Start also runs Update on the same
    // component.
    EXPECT_EQ(c1->updates, 2);
}

TEST(Lifecycle, InstantiateRunsCreationInsideTheCallAndCopiesFields) {
    Harness h;
    // The links name the template's root, its recorder, a child inside the tree and an object
    // outside it, so a single copy shows which references are retargeted and which are left alone.
    h.LoadText(SceneJson(R"([
      {"name": "Outside", "id": "out"},
      {"name": "Tmpl", "id": "t", "components": [{"type": "CoreTestRecorder", "label": "t", "number": 7}],
       "children": [{"name": "Kid", "id": "kid", "components": [
          {"type": "CoreTestLink", "target": "#t", "recorder": "#t", "list": ["#kid", "#out"]}]}]}
    ])"));
    h.Frames(1);
    h.log().Clear();
    engine::GameObject* tmpl = h.Find("Tmpl");
    engine::GameObject* copy = h.rt().Instantiate(*tmpl, {5, 1, 0}, 90);
    // Awake and OnEnable ran inside the call; Start has not.
    EXPECT_EQ(Lines(h.log()), (std::vector<std::string>{"t:Awake", "t:OnEnable"}));
    auto* rec = copy->GetComponent<CoreTestRecorder>();
    EXPECT_EQ(rec->number, 7);
    rec->number = 9;  // the caller may set fields before Start
    EXPECT_FLOAT_EQ(copy->transform().position().x, 5);
    EXPECT_FLOAT_EQ(copy->transform().rotationZ(), 90);

    auto* link = copy->FindChild("Kid")->GetComponent<CoreTestLink>();
    EXPECT_EQ(link->target.Get(), copy) << "internal references point into the copy";
    EXPECT_EQ(link->recorder.Get(), rec);
    // This has to stop the test when it fails, because the next lines index into the list.
    ASSERT_EQ(link->list.size(), 2u);
    EXPECT_EQ(link->list[0].Get(), copy->FindChild("Kid"));
    EXPECT_EQ(link->list[1].Get(), h.Find("Outside")) << "external references stay";
    h.log().Clear();
    h.Frames(1);
    EXPECT_EQ(Lines(h.log()), (std::vector<std::string>{"t:Start"}));
    // The original still holds 7 after the copy was set to 9, so the two do not share their field
    // values.
    EXPECT_EQ(tmpl->GetComponent<CoreTestRecorder>()->number, 7);
}

// Copies are made field by field without the scene form; what they hold must be what a
// reload of the original would hold.
TEST(Lifecycle, InstantiateCopiesEveryKindOfFieldAndRetargetsBoundCallsButNotCodeListeners) {
    Harness h;
    h.LoadText(SceneJson(R"([
      {"name": "Outside", "id": "out", "components": [{"type": "CoreTestRecorder", "label": "out"}]},
      {"name": "Tmpl", "id": "t", "components": [
          {"type": "CoreTestRecorder", "label": "t", "number": -3, "flag": true, "speed": 0.1,
           "where": [1.5, -2.25, 3]},
          {"type": "CoreTestLink", "recorder": "#out", "onPoke": [
              {"target": "#t", "component": "CoreTestRecorder", "method": "SetNumber", "arg": 11},
              {"target": "#out", "component": "CoreTestRecorder", "method": "Ping"}]}]}
    ])"));
    h.Frames(1);
    engine::GameObject* tmpl = h.Find("Tmpl");
    int codeCalls = 0;
    // Added to the original after loading, next to the two calls bound in the scene text. The copy
    // must end up with those two calls and without this listener.
    tmpl->GetComponent<CoreTestLink>()->onPoke.AddListener([&](const engine::EventArgs&) { ++codeCalls; });
    engine::GameObject* copy = h.rt().Instantiate(*tmpl);

    auto* rec = copy->GetComponent<CoreTestRecorder>();
    EXPECT_EQ(rec->label, "t");
    EXPECT_EQ(rec->number, -3);
    EXPECT_TRUE(rec->flag);
    EXPECT_FLOAT_EQ(rec->speed, 0.1f);
    EXPECT_FLOAT_EQ(rec->where.x, 1.5f);
    EXPECT_FLOAT_EQ(rec->where.y, -2.25f);
    EXPECT_FLOAT_EQ(rec->where.z, 3);
    auto* link = copy->GetComponent<CoreTestLink>();
    EXPECT_EQ(link->recorder.Get(), h.Find("Outside")->GetComponent<CoreTestRecorder>());
    ASSERT_EQ(link->onPoke.calls.size(), 2u);
    EXPECT_EQ(link->onPoke.calls[0].target.Get(), copy) << "a call on the copied tree goes to the copy";
    EXPECT_EQ(link->onPoke.calls[1].target.Get(), h.Find("Outside"));

    h.log().Clear();
    link->onPoke.Invoke();
    // The bound argument 11 replaces the copied -3, which shows that the call ran on the copy's
    // recorder.
    EXPECT_EQ(rec->number, 11);
    EXPECT_EQ(tmpl->GetComponent<CoreTestRecorder>()->number, -3) << "the original is not called";
    EXPECT_TRUE(h.log().Contains("out:Ping"));
    EXPECT_EQ(codeCalls, 0) << "listeners added from code stay with the original";
}

TEST(Lifecycle, DestroyIsDeferredAndHandlesReadEmptyAfterwards) {
    Harness h;
    h.LoadText(SceneJson(kThreeObjects));
    h.Frames(1);
    engine::GameObject* c = h.Find("C");
    // The handles are taken while the objects are alive. Once the frame has run, the checks go
    // through them or through a new lookup by name, and the raw pointer c is not used again.
    engine::Handle<engine::GameObject> hc(c);
    engine::Handle<engine::GameObject> hchild(h.Find("C1"));
    engine::Handle<CoreTestRecorder> hcomp(c->GetComponent<CoreTestRecorder>());
    h.log().Clear();
    h.rt().Destroy(c);
    EXPECT_TRUE(hc) << "destroy takes effect at the end of the frame";
    EXPECT_TRUE(hcomp);
    h.Frames(1);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hchild) << "children go with their parent";
    EXPECT_FALSE(hcomp) << "components go with their object";
    auto lines = Lines(h.log());
    // These checks ask only whether the lines are there, not in which order they came. No
    // c1:OnDisable is looked for, as that component was never enabled.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "c:OnDisable"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "c:OnDestroy"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "c1:OnDestroy"), lines.end());
    EXPECT_EQ(h.Find("C"), nullptr);
}

// Life tokens are recycled: a token still held by a handle must never be handed to a newer
// object, and the newer objects' handles must read alive, over many loads of the same scene.
TEST(Lifecycle, HandlesOfDestroyedTargetsStayEmptyWhileTheirSuccessorsLive) {
    Harness h;
    std::vector<engine::Handle<engine::GameObject>> gone;
    std::vector<engine::Handle<CoreTestRecorder>> goneComponents;
    for (int round = 0; round < 20; ++round) {
        h.LoadText(SceneJson(kThreeObjects));
        h.Frames(1);
        // The new scene is already loaded here, so each kept handle belongs to an object of an
        // earlier round. In round 3 these are the handles from rounds 0 and 2; had one of their
        // tokens been given to a new object, the handle would read alive again.
        for (const auto& held : gone) ASSERT_FALSE(held) << "round " << round;
        for (const auto& held : goneComponents) ASSERT_FALSE(held) << "round " << round;
        engine::GameObject* c = h.Find("C");
        ASSERT_NE(c, nullptr);
        engine::Handle<engine::GameObject> live(c);
        engine::Handle<CoreTestRecorder> liveComponent(c->GetComponent<CoreTestRecorder>());
        EXPECT_TRUE(live);
        EXPECT_TRUE(liveComponent);
        // Every other round's handles are dropped, so their tokens go back to be reused.
        if (round % 2 == 0) {
            gone.push_back(live);
            goneComponents.push_back(liveComponent);
        }
    }
}
TEST(Lifecycle, DestroyingAComponentLeavesItsObject) {
    Harness h;
    h.LoadText(SceneJson(kThreeObjects));
    h.Frames(1);
    engine::GameObject* a = h.Find("A");
    engine::Handle<CoreTestRecorder> rec(a->GetComponent<CoreTestRecorder>());
    // Destroy takes a component as well as an object. Given a component, it removes that one and
    // leaves the object in the scene, which the pointer comparison below confirms.
    h.rt().Destroy(rec.Get());
    h.Frames(1);
    EXPECT_FALSE(rec);
    EXPECT_EQ(h.Find("A"), a);
    EXPECT_EQ(a->GetComponent<CoreTestRecorder>(), nullptr);
}

TEST(Lifecycle, LookupsSeeActiveObjectsOnly) {
    Harness h;
    // The tag Door sits on an object that is inactive itself, on an active one below an inactive
    // parent, and on one that is active all the way up. Just the last of them may be found.
    h.LoadText(SceneJson(R"([
      {"name": "Hidden", "tag": "Door", "active": false},
      {"name": "Parent", "active": false, "children": [{"name": "Under", "tag": "Door"}]},
      {"name": "Shown", "tag": "Door", "children": [{"name": "Kid", "active": false}]}
    ])"));
    EXPECT_EQ(h.Tagged("Door")->name(), "Shown");
    EXPECT_EQ(h.rt().FindGameObjectsWithTag("Door").size(), 1u);
    EXPECT_EQ(h.Find("Hidden"), nullptr);
    EXPECT_EQ(h.Find("Under"), nullptr);
    EXPECT_NE(h.Find("Shown")->FindChild("Kid"), nullptr) << "child lookup by name sees inactive children";
    // Under was held back by its parent alone, so this makes it active. It sits below the second
    // root, ahead of Shown, which is the third.
    h.rt().ActiveScene()->roots[1]->SetActive(true);
    EXPECT_EQ(h.Tagged("Door")->name(), "Under") << "hierarchy order";
}

TEST(Lifecycle, LongLivedObjectsSurviveSceneLoadsAndAreFound) {
    fakeout::test::HarnessOptions o;
    o.gameDir = fakeout::test::TestDataDir() + "/CoreGame";
    Harness h(o);
    ASSERT_TRUE(h.Load("First"));
    engine::GameObject* keeper = h.Find("Keeper");
    h.rt().DontDestroyOnLoad(keeper);
    ASSERT_TRUE(h.Load("Second"));
    EXPECT_EQ(h.rt().ActiveSceneName(), "Second");
    EXPECT_EQ(h.Tagged("Respawn"), keeper);
    // The keeper's own recorder and the two that come with Second, whose labels the next test
    // shows to be second and inner.
    EXPECT_EQ(h.rt().FindObjectsOfType<CoreTestRecorder>().size(), 3u);
}

TEST(Lifecycle, SceneChangeDestroysOldObjectsBeforeWakingNewOnes) {
    fakeout::test::HarnessOptions o;
    o.gameDir = fakeout::test::TestDataDir() + "/CoreGame";
    Harness h(o);
    ASSERT_TRUE(h.Load("First"));
    h.Frames(1);
    h.log().Clear();
    std::vector<std::string> seen;
    auto* rec = h.Find("Keeper")->GetComponent<CoreTestRecorder>();
    h.rt().AddSceneLoadedListener(*rec, [&](const std::string& n) { seen.push_back(n); });
    engine::Handle<CoreTestRecorder> keeperAlive(rec);
    h.rt().DontDestroyOnLoad(h.Find("Keeper"));
    // Harness::Load has the new scene in place when it returns, as the test above relies on.
    // LoadScene on the runtime only asks for it, so a frame has to run before the new scene is
    // there.
    ASSERT_TRUE(h.rt().LoadScene("Second"));
    EXPECT_EQ(h.rt().ActiveSceneName(), "First") << "an immediate load takes effect at the end of the frame";
    h.Frames(1);
    // There is no Start line, because the scene arrives at the end of the frame and its Start
    // calls wait for the next one. The keeper adds no line either, so it is neither switched off
    // nor woken again by the change.
    EXPECT_EQ(Lines(h.log()),
              (std::vector<std::string>{"second:Awake", "second:OnEnable", "inner:Awake", "inner:OnEnable"}));
    // The listener was registered before the change and is called once, with the name of the scene
    // that was loaded.
    EXPECT_EQ(seen, (std::vector<std::string>{"Second"}));
}

TEST(Lifecycle, TemplateInstancesTakeOverridesAndResolveInnerReferences) {
    fakeout::test::HarnessOptions o;
    o.gameDir = fakeout::test::TestDataDir() + "/CoreGame";
    Harness h(o);
    ASSERT_TRUE(h.Load("WithTemplate"));
    engine::GameObject* pair = h.Find("Pair A");
    ASSERT_NE(pair, nullptr);
    EXPECT_FLOAT_EQ(pair->transform().position().x, 3);
    // Exactly one recorder, so applying the override has not left two of them side by side on the
    // object.
    EXPECT_EQ(pair->GetComponents<CoreTestRecorder>().size(), 1u);
    EXPECT_EQ(pair->GetComponent<CoreTestRecorder>()->label, "overridden");
    engine::GameObject* follower = pair->FindChild("Follower");
    EXPECT_EQ(follower->tag(), "Player");
    EXPECT_EQ(follower->GetComponent<CoreTestLink>()->target.Get(), follower)
        << "template-internal reference";
    // The watcher's link leads to the live follower below Pair A, so a reference from another
    // object can reach into an instance.
    EXPECT_EQ(h.Find("Watcher")->GetComponent<CoreTestLink>()->target.Get(), follower);
}

// A template inside a template: its children are reached by path and can take extra children,
// which come after the child's own and may point into the instance.
TEST(Lifecycle, OverridesReachNestedTemplatesAndAddChildrenThere) {
    fakeout::test::HarnessOptions o;
    o.gameDir = fakeout::test::TestDataDir() + "/CoreGame";
    Harness h(o);
    ASSERT_TRUE(h.Load("WithNestedTemplate"));
    engine::GameObject* nest = h.Find("Nest");
    ASSERT_NE(nest, nullptr);
    // The path names one child per step, starting below nest: first Inner, then Follower.
    engine::GameObject* follower = nest->FindByPath("Inner/Follower");
    ASSERT_NE(follower, nullptr);
    EXPECT_FLOAT_EQ(follower->transform().position().x, 11);
    EXPECT_FLOAT_EQ(follower->transform().position().y, 2);
    ASSERT_NE(follower->GetComponent<CoreTestRecorder>(), nullptr) << "a new component on a nested child";
    EXPECT_EQ(follower->GetComponent<CoreTestRecorder>()->label, "deep");
    EXPECT_EQ(follower->GetComponent<CoreTestLink>()->target.Get(), follower)
        << "the nested template's own reference still points into the copy";
    // Collects the child names in their order, so the comparisons below fail on a misplaced child
    // as well as on a missing or extra one.
    auto names = [](engine::GameObject* parent) {
        std::vector<std::string> out;
        for (auto& c : parent->children()) out.push_back(c->name());
        return out;
    };
    EXPECT_EQ(names(follower), (std::vector<std::string>{"Added"}));
    EXPECT_EQ(names(nest->FindByPath("Shelf")), (std::vector<std::string>{"Cup", "Plate", "Bowl"}));
    EXPECT_EQ(names(nest), (std::vector<std::string>{"Inner", "Shelf", "Extra"}));
    // The added child refers to an object in another branch of the same instance, Shelf/Cup, and
    // must get that object itself.
    EXPECT_EQ(follower->FindChild("Added")->GetComponent<CoreTestLink>()->target.Get(),
              nest->FindByPath("Shelf/Cup"));
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

// A root path reaches an object kept across loads before the scene's own root of that name: a
// menu button calls the one live manager, while the scene's own copy serves when the scene is
// opened alone.
TEST(Lifecycle, RootPathsPreferObjectsKeptAcrossLoads) {
    // The same text is loaded twice, once with nothing kept and once with a kept Manager, so the
    // one path /Manager has to lead to different objects.
    const std::string menu = SceneJson(R"([
      {"name": "Manager", "components": [{"type": "CoreTestRecorder", "label": "own"}]},
      {"name": "Button", "components": [{"type": "CoreTestLink", "target": "/Manager", "onPoke": [
          {"target": "/Manager", "component": "CoreTestRecorder", "method": "Ping"}]}]}])");
    Harness h;
    h.LoadText(menu, "Alone");
    engine::GameObject* own = h.Find("Button")->GetComponent<CoreTestLink>()->target.Get();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetComponent<CoreTestRecorder>()->label, "own") << "nothing kept yet: the scene's own";

    h.LoadText(
        SceneJson(R"([{"name": "Manager", "components": [{"type": "CoreTestRecorder", "label": "kept"}]}])"),
        "Before");
    engine::GameObject* kept = h.Find("Manager");
    // From here this Manager outlives its scene. The next load brings in a second object of the
    // same name, so both exist when the paths are resolved.
    h.rt().DontDestroyOnLoad(kept);
    h.LoadText(menu, "After");
    h.log().Clear();
    engine::GameObject* button = h.Find("Button");
    EXPECT_EQ(button->GetComponent<CoreTestLink>()->target.Get(), kept);
    // The bound call names its target by the same path as the field above, and must reach the kept
    // object too. The log would read own:Ping if it had taken the scene's Manager.
    button->GetComponent<CoreTestLink>()->onPoke.Invoke();
    EXPECT_EQ(Lines(h.log()), (std::vector<std::string>{"kept:Ping"}));
}

TEST(Lifecycle, BoundEventsCallMethodsByName) {
    Harness h;
    h.LoadText(SceneJson(R"([
      {"name": "Target", "id": "t", "components": [{"type": "CoreTestRecorder", "label": "t"}]},
      {"name": "Caller", "components": [{"type": "CoreTestLink", "onPoke": [
          {"target": "#t", "component": "CoreTestRecorder", "method": "Ping"},
          {"target": "#t", "component": "CoreTestRecorder", "method": "SetNumber", "arg": 4}]}]}
    ])"));
    h.log().Clear();
    h.Find("Caller")->GetComponent<CoreTestLink>()->onPoke.Invoke();
    // SetNumber writes no line of its own, so its effect is read from the field below.
    EXPECT_EQ(Lines(h.log()), (std::vector<std::string>{"t:Ping"}));
    EXPECT_EQ(h.Find("Target")->GetComponent<CoreTestRecorder>()->number, 4);
}

TEST(Lifecycle, DumpWritesFieldsBack) {
    Harness h;
    h.LoadText(SceneJson(R"([{"name": "A", "tag": "Box", "position": [1, 2],
        "components": [{"type": "CoreTestRecorder", "label": "x", "number": 3, "flag": true}]}])"));
    // The dump uses the keys of the scene form, so each value is looked up under the name from
    // which it was loaded.
    engine::Json j = h.rt().DumpObject(*h.Find("A"));
    EXPECT_EQ(j["tag"], "Box");
    EXPECT_EQ(j["components"][0]["type"], "CoreTestRecorder");
    EXPECT_EQ(j["components"][0]["number"], 3);
    EXPECT_EQ(j["components"][0]["flag"], true);
}

}  // namespace

namespace {

// Makes an object from its OnDisable, as effects do when their owner goes away.
class CoreTestLastWord : public engine::Component {
    ENGINE_COMPONENT(CoreTestLastWord)
public:
    // When a scene change causes this, the new object comes into being while the old scene is
    // being taken down, after its teardown has begun.
    void OnDisable() override { runtime().CreateObject("Last Word"); }
};
// Registration lets scene text name the class as a component type, as the test below does.
// CoreTestCaller further down goes without it, because it is added from code.
ENGINE_REGISTER_COMPONENT(CoreTestLastWord);

TEST(Lifecycle, ObjectsMadeWhileASceneGoesGoWithIt) {
    fakeout::test::HarnessOptions o;
    o.gameDir = fakeout::test::TestDataDir() + "/CoreGame";
    Harness h(o);
    h.LoadText(SceneJson(R"([{"name": "Speaker", "components": [{"type": "CoreTestLastWord"}]}])"));
    h.Frames(1);
    // Loading Second takes Speaker away, and its OnDisable makes Last Word while that goes on.
    ASSERT_TRUE(h.Load("Second"));
    EXPECT_EQ(h.Find("Last Word"), nullptr);
    // The single root belongs to Second. A further one would be the late object, left over in the
    // new scene.
    EXPECT_EQ(h.rt().ActiveScene()->roots.size(), 1u);
}

}  // namespace

namespace {

// Notes its label in Update and LateUpdate; may switch another component off from its Update.
class CoreTestCaller : public engine::Component {
    ENGINE_COMPONENT(CoreTestCaller)
public:
    std::string label;
    // Not owned. It stays null until whoever adds the component sets it, and both callbacks test
    // it before writing.
    std::vector<std::string>* calls = nullptr;
    engine::Component* switchOff = nullptr;
    std::function<void()> onUpdate;
    // The note is written first, so a caller is listed even in a frame in which it switches
    // something off. onUpdate runs last, after switchOff has taken effect.
    void Update() override {
        if (calls) calls->push_back(label);
        if (switchOff) switchOff->SetEnabled(false);
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (calls) calls->push_back(label + "'");
    }
};

using Calls = std::vector<std::string>;

// Objects A, B and C at the top of a scene, with callers that note each Update ("a") and
// LateUpdate ("a'") in the order they come.
struct CallerScene {
    // The callers keep a pointer to calls, so a CallerScene must stay where it is once Add has
    // been used. Members are destroyed in reverse order, so calls goes before the harness: callers
    // may write to it from frame callbacks, but not from callbacks that could run during teardown.
    Harness h;
    Calls calls;
    CallerScene() { h.LoadText(SceneJson(R"([{"name": "A"}, {"name": "B"}, {"name": "C"}])")); }
    // The object must be active, because Find does not see others and its result is used without a
    // check. The label and the list are set before the next frame, so the first Update already
    // writes to the list.
    CoreTestCaller* Add(const char* object, const char* label) {
        auto* c = h.Find(object)->AddComponent<CoreTestCaller>();
        c->label = label;
        c->calls = &calls;
        return c;
    }
    // The calls of one frame.
    Calls Frame() {
        // Emptied first, so the result covers one frame. It is returned as a copy, which later
        // frames do not change.
        calls.clear();
        h.Frames(1);
        return calls;
    }
};

TEST(Lifecycle, SwitchedOffComponentsMissTheirCallsAndComeBackInTreeOrder) {
    CallerScene s;
    Harness& h = s.h;
    CoreTestCaller* a = s.Add("A", "a");
    CoreTestCaller* b = s.Add("B", "b");
    s.Add("C", "c");
    s.Frame();  // their Start
    EXPECT_EQ(s.Frame(), (Calls{"a", "b", "c", "a'", "b'", "c'"}));

    b->SetEnabled(false);
    EXPECT_EQ(s.Frame(), (Calls{"a", "c", "a'", "c'"}));
    h.Find("C")->SetActive(false);
    EXPECT_EQ(s.Frame(), (Calls{"a", "a'"}));
    b->SetEnabled(true);
    EXPECT_EQ(s.Frame(), (Calls{"a", "b", "a'", "b'"})) << "back in its place";

    // Switched off by an earlier Update: no later callback of that frame reaches it.
    a->switchOff = b;
    // C was switched off further up, so a is alone here. b is disabled during a's Update, before
    // its own turn, and therefore misses both Update and LateUpdate.
    EXPECT_EQ(s.Frame(), (Calls{"a", "a'"}));
    // This leaves b disabled, but stops a from reaching for it in later frames, after b has been
    // destroyed.
    a->switchOff = nullptr;

    // Destroyed while switched off (the lists may still hold it), then one added behind the others.
    h.rt().Destroy(b->gameObject());
    EXPECT_EQ(s.Frame(), (Calls{"a", "a'"}));
    // C is inactive, so Find would return nothing for it. It is taken as the last root instead,
    // and the name check makes sure that the right object was picked.
    engine::GameObject* c2 = h.rt().ActiveScene()->roots.back().get();
    ASSERT_EQ(c2->name(), "C");
    c2->SetActive(true);
    s.Add("A", "a2");
    s.Frame();  // the new one starts
    // a2 was added last of all and still comes before c, because calls follow the tree: first the
    // components of A in the order they were added, then those of C.
    EXPECT_EQ(s.Frame(), (Calls{"a", "a2", "c", "a'", "a2'", "c'"}));
}

// Each way of switching a component off, after frames in which every listed one was called:
// from an earlier Update, no later callback of that frame reaches it, nor any of the next.
struct SwitchOffCase {
    // Used as the ending of the test's name, so it must be unique within the suite and made of
    // letters and digits only.
    const char* name;
    // A plain function pointer, so the lambdas in the case list cannot capture anything. The
    // runtime and the target come in as arguments.
    void (*switchOff)(engine::Runtime&, CoreTestCaller& target);
};

class SwitchedOffAfterQuietFrames : public ::testing::TestWithParam<SwitchOffCase> {};

TEST_P(SwitchedOffAfterQuietFrames, MissesTheRestOfTheFrameAndTheNext) {
    CallerScene s;
    CoreTestCaller* a = s.Add("A", "a");
    CoreTestCaller* b = s.Add("B", "b");
    s.Add("C", "c");
    s.Frame();  // their Start
    // Stops the test if the undisturbed order is already wrong, as the later comparisons would
    // then say nothing about switching off.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(s.Frame(), (Calls{"a", "b", "c", "a'", "b'", "c'"}));

    engine::Runtime& rt = s.h.rt();
    // Runs inside the Update of a, so in that same frame the turn of b is still to come. The
    // parameter is read when the lambda is called, not when it is stored.
    a->onUpdate = [&rt, b] { GetParam().switchOff(rt, *b); };
    EXPECT_EQ(s.Frame(), (Calls{"a", "c", "a'", "c'"}));
    // Cleared so that the switch happens once. A second run would use b after the Destroyed case
    // has removed it, and would make another Box in the ParentOff case.
    a->onUpdate = nullptr;
    EXPECT_EQ(s.Frame(), (Calls{"a", "c", "a'", "c'"}));
    EXPECT_EQ(s.Frame(), (Calls{"a", "c", "a'", "c'"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SwitchedOffAfterQuietFrames,
    ::testing::Values(
        SwitchOffCase{"Disabled", [](engine::Runtime&, CoreTestCaller& t) { t.SetEnabled(false); }},
        SwitchOffCase{"ObjectOff",
                      [](engine::Runtime&, CoreTestCaller& t) { t.gameObject()->SetActive(false); }},
        SwitchOffCase{"ParentOff",
                      [](engine::Runtime& rt, CoreTestCaller& t) {
                          // Moved under a switched-off object in the same frame.
                          engine::GameObject* box = rt.CreateObject("Box");
                          // The box is off before the target moves under it, so it is the move
                          // itself that makes the target inactive. The target's own active state
                          // is not touched.
                          box->SetActive(false);
                          t.gameObject()->SetParent(box);
                      }},
        SwitchOffCase{"Destroyed", [](engine::Runtime& rt, CoreTestCaller& t) { rt.Destroy(&t); }}),
    [](const ::testing::TestParamInfo<SwitchOffCase>& info) { return std::string(info.param.name); });

// Passed over for frames, then switched on again: its calls come back in its place in the
// tree, from the next frame on.
struct SwitchBackCase {
    const char* name;
    void (*switchOff)(engine::Runtime&, CoreTestCaller& target);
    void (*switchOn)(engine::Runtime&, CoreTestCaller& target);
    // The calls expected once the target is on again. They are given per case, because a case may
    // leave the object at another place in the tree than the one where it started.
    Calls after;
};

class SwitchedBackOn : public ::testing::TestWithParam<SwitchBackCase> {};

TEST_P(SwitchedBackOn, ComesBackInItsPlace) {
    CallerScene s;
    s.Add("A", "a");
    CoreTestCaller* b = s.Add("B", "b");
    s.Add("C", "c");
    s.Frame();  // their Start
    engine::Runtime& rt = s.h.rt();
    // Switched between frames here, not from inside an Update as in the suite above, so the first
    // frame compared is already without b.
    GetParam().switchOff(rt, *b);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(s.Frame(), (Calls{"a", "c", "a'", "c'"}));
    GetParam().switchOn(rt, *b);
    EXPECT_EQ(s.Frame(), GetParam().after);
    // Compared for a second frame, so that the order is seen to last and not just to be right
    // directly after the switch.
    EXPECT_EQ(s.Frame(), GetParam().after);
}

// The order when B still stands between A and C, for the cases that do not move it.
const Calls kInPlace{"a", "b", "c", "a'", "b'", "c'"};

INSTANTIATE_TEST_SUITE_P(
    Ways, SwitchedBackOn,
    ::testing::Values(
        SwitchBackCase{"Enabled", [](engine::Runtime&, CoreTestCaller& t) { t.SetEnabled(false); },
                       [](engine::Runtime&, CoreTestCaller& t) { t.SetEnabled(true); }, kInPlace},
        SwitchBackCase{
            "ObjectOn", [](engine::Runtime&, CoreTestCaller& t) { t.gameObject()->SetActive(false); },
            [](engine::Runtime&, CoreTestCaller& t) { t.gameObject()->SetActive(true); }, kInPlace},
        SwitchBackCase{"ParentOn",
                       [](engine::Runtime& rt, CoreTestCaller& t) {
                           engine::GameObject* box = rt.CreateObject("Box");  // the last object at the top
                           // Moved first and switched off with its parent afterwards, the reverse
                           // of ParentOff above. The box is the last root, so when it is switched
                           // on again b comes after c: a, c, b.
                           t.gameObject()->SetParent(box);
                           box->SetActive(false);
                       },
                       [](engine::Runtime&, CoreTestCaller& t) { t.gameObject()->parent()->SetActive(true); },
                       Calls{"a", "c", "b", "a'", "c'", "b'"}},
        SwitchBackCase{"OffAndOnBetweenFrames",
                       [](engine::Runtime&, CoreTestCaller& t) {
                           // Three switches with no frame between them leave the target disabled,
                           // and just that final state may count in the frames that follow.
                           t.SetEnabled(false);
                           t.SetEnabled(true);
                           t.SetEnabled(false);
                       },
                       [](engine::Runtime&, CoreTestCaller& t) {
                           // Passes through off again and ends enabled. The target was switched on
                           // twice, yet it must be called once per phase, in its old place.
                           t.SetEnabled(true);
                           t.SetEnabled(false);
                           t.SetEnabled(true);
                       },
                       kInPlace}),
    [](const ::testing::TestParamInfo<SwitchBackCase>& info) { return std::string(info.param.name); });

TEST(Lifecycle, FrameCallbacksFollowTheTreeWhenObjectsMove) {
    CallerScene s;
    Harness& h = s.h;
    s.Add("A", "a");
    s.Add("B", "b");
    s.Add("C", "c");
    s.Frame();  // their Start
    EXPECT_EQ(s.Frame(), (Calls{"a", "b", "c", "a'", "b'", "c'"}));

    // A becomes a child of C, and a parent is called before its children, so the order turns from
    // a, b, c into b, c, a.
    h.Find("A")->SetParent(h.Find("C"));
    EXPECT_EQ(s.Frame(), (Calls{"b", "c", "a", "b'", "c'", "a'"})) << "moved below a later object";

    // Components without frame callbacks come, start and go without touching the order.
    h.Find("B")->AddComponent<CoreTestLink>();
    engine::GameObject* plain = h.rt().CreateObject("Plain", h.Find("C"));
    plain->AddComponent<CoreTestLink>();
    s.Frame();
    h.rt().Destroy(plain);
    EXPECT_EQ(s.Frame(), (Calls{"b", "c", "a", "b'", "c'", "a'"}));

    // B has no parent before or after this, but it leaves the roots of the scene for the
    // long-lived objects, which moves it from first place to last.
    h.rt().DontDestroyOnLoad(h.Find("B"));
    EXPECT_EQ(s.Frame(), (Calls{"c", "a", "b", "c'", "a'", "b'"})) << "long-lived objects come last";
    // A leaves C and becomes the last root of the scene. The expected calls are the same as before
    // the move, since A comes directly after C either way.
    h.Find("A")->SetParent(nullptr);
    EXPECT_EQ(s.Frame(), (Calls{"c", "a", "b", "c'", "a'", "b'"}))
        << "a new root of the scene, before the long-lived";
    // The two change roles: A is now the parent and is called first, with C following as its
    // child.
    h.Find("C")->SetParent(h.Find("A"));
    EXPECT_EQ(s.Frame(), (Calls{"a", "c", "b", "a'", "c'", "b'"}));
}

// Frame callbacks are called through functions made per class by ENGINE_COMPONENT: a class
// deriving from a component class without naming itself must still have its own overrides
// called, and one naming itself the ones it inherits.
class CoreTestUnnamedCaller : public CoreTestCaller {
public:
    // The star in place of the plain label shows which override ran. The base is not called, so
    // switchOff and onUpdate have no effect in this class.
    void Update() override {
        if (calls) calls->push_back(label + "*");
    }
};

class CoreTestNamedCaller : public CoreTestCaller {
    ENGINE_COMPONENT(CoreTestNamedCaller)
public:
    // Only LateUpdate is replaced here, so Update must still come from the base and write the
    // plain label.
    void LateUpdate() override {
        if (calls) calls->push_back(label + "+");
    }
};

TEST(Lifecycle, FrameCallbacksReachTheOverridesOfDerivedClasses) {
    CallerScene s;
    Harness& h = s.h;
    s.Add("A", "a");
    // Set up by hand, because CallerScene::Add makes plain CoreTestCaller components only.
    auto* unnamed = h.Find("B")->AddComponent<CoreTestUnnamedCaller>();
    unnamed->label = "b";
    unnamed->calls = &s.calls;
    auto* named = h.Find("C")->AddComponent<CoreTestNamedCaller>();
    named->label = "c";
    named->calls = &s.calls;
    s.Frame();  // their Start
    // b* and b' are an override and an inherited callback of the unnamed class, c and c+ the same
    // two kinds, the other way round, for the named one.
    EXPECT_EQ(s.Frame(), (Calls{"a", "b*", "c", "a'", "b'", "c+"}));
    // The same after the lists are rebuilt with the classes in another order.
    h.Find("A")->SetParent(h.Find("C"));
    // With A below C the unnamed class now leads and the plain one comes last. Each must keep its
    // own pair of marks, whatever its position.
    EXPECT_EQ(s.Frame(), (Calls{"b*", "c", "a", "b'", "c+", "a'"}));
}

}  // namespace
