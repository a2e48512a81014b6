// The lookups asked every frame: modules by class, components by class, settings by revision,
// objects by tag.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Engine/Audio/AudioModule.h"
#include "Engine/Core/Prefs.h"
#include "Engine/Input/InputModule.h"
#include "Support/Harness.h"

using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace {

struct ProbeModule : engine::Module {
    int id = 0;
};
struct OtherProbeModule : engine::Module {};
// Adds nothing to its base, so the test can tell a lookup by exact class from one that would
// accept a derived class.
struct DerivedProbeModule : ProbeModule {};

TEST(Modules, EachRuntimeFindsOnlyWhatWasAddedToItAsExactlyThatClass) {
    Harness a;
    Harness b;
    // Asked before anything is added, so a lookup that remembered the miss would still return null
    // after AddModule below.
    EXPECT_EQ(a.rt().GetModule<ProbeModule>(), nullptr);
    ProbeModule& inA = a.rt().AddModule<ProbeModule>();
    EXPECT_EQ(a.rt().GetModule<ProbeModule>(), &inA);
    EXPECT_EQ(b.rt().GetModule<ProbeModule>(), nullptr) << "a class seen by one runtime is not in another";

    // The first runtime has met only ProbeModule so far, the second now adds a different class.
    // Each must go on finding its own module and nothing of the other's.
    OtherProbeModule& otherInB = b.rt().AddModule<OtherProbeModule>();
    EXPECT_EQ(b.rt().GetModule<OtherProbeModule>(), &otherInB);
    EXPECT_EQ(a.rt().GetModule<OtherProbeModule>(), nullptr);
    EXPECT_EQ(a.rt().GetModule<ProbeModule>(), &inA);

    DerivedProbeModule& derived = b.rt().AddModule<DerivedProbeModule>();
    EXPECT_EQ(b.rt().GetModule<DerivedProbeModule>(), &derived);
    EXPECT_EQ(b.rt().GetModule<ProbeModule>(), nullptr) << "found as the class it was added as, not a base";

    // A second module of a class takes over its lookups; both stay in the frame loop.
    ProbeModule& second = a.rt().AddModule<ProbeModule>();
    second.id = 2;
    EXPECT_EQ(a.rt().GetModule<ProbeModule>(), &second);
    size_t probes = 0;
    // The list holds every module under the common base, so a cast picks out the probes. It would
    // count a DerivedProbeModule too, but that one was added to the other runtime.
    for (const auto& m : a.rt().modules())
        if (dynamic_cast<ProbeModule*>(m.get())) ++probes;
    EXPECT_EQ(probes, 2u);
}

TEST(Modules, TheEnginesModulesStayTheSameAcrossSceneLoads) {
    Harness h;
    engine::InputModule* input = h.rt().GetModule<engine::InputModule>();
    engine::AudioModule* audio = h.rt().GetModule<engine::AudioModule>();
    ASSERT_NE(input, nullptr);
    ASSERT_NE(audio, nullptr);
    const size_t count = h.rt().modules().size();
    // L1 comes up twice, so returning to an earlier scene is tried as well as going on to another.
    for (const char* scene : {"L1", "StartPage", "L1"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(h.Load(scene));
        h.Frames(2);
        EXPECT_EQ(h.rt().GetModule<engine::InputModule>(), input);
        // Input() gives the module as its InputState base, so the expected pointer is converted to
        // that type before the two are compared.
        EXPECT_EQ(&engine::Input(h.rt()), static_cast<engine::InputState*>(input));
        EXPECT_EQ(&engine::GetAudio(h.rt()), audio);
        EXPECT_EQ(h.rt().modules().size(), count) << "no module is added twice";
    }
}

// Modules that note the hooks they are called for, to check that the frame loop calls each
// module for exactly the hooks its class overrides (its own or a base's), in the order the
// modules were added, and that one added during a phase takes part from that phase on.
using HookNotes = std::vector<std::string>;
struct NotingModule : engine::Module {
    // In the initialiser list the name outside the brackets is the member and the one inside is
    // the parameter, so the moved string ends up in the member that Note reads.
    NotingModule(HookNotes& notes, std::string name) : notes(notes), name(std::move(name)) {}
    void Note(const char* hook) { notes.push_back(name + "." + hook); }
    HookNotes& notes;
    std::string name;
};
struct TweenAndEndModule : NotingModule {
    using NotingModule::NotingModule;
    void UpdateTweens(float) override { Note("tweens"); }
    void EndFrame() override { Note("end"); }
};
struct FixedAndRenderModule : NotingModule {
    using NotingModule::NotingModule;
    void FixedStep(float) override { Note("fixed"); }
    void Render() override { Note("render"); }
    void OnObjectDestroyed(engine::GameObject&) override { Note("destroyed"); }
};
// Inherits its base's overrides and adds one: the inherited hooks are still called.
struct InheritingModule : TweenAndEndModule {
    using TweenAndEndModule::TweenAndEndModule;
    void ProcessInput() override { Note("input"); }
};
// Adds a module from its Render, once.
struct AddingModule : NotingModule {
    using NotingModule::NotingModule;
    // The runtime pointer is filled in only after the module has been added, hence the null check.
    // The flag is set before AddModule, so later frames add nothing more, and the new module gets
    // the same notes list.
    void Render() override {
        Note("render");
        if (runtime && !added) {
            added = true;
            runtime->AddModule<FixedAndRenderModule>(notes, "late");
        }
    }
    engine::Runtime* runtime = nullptr;
    bool added = false;
};

TEST(Modules, EachIsCalledForTheHooksItsClassOverridesInTheOrderAdded) {
    Harness h;
    HookNotes notes;
    h.rt().AddModule<FixedAndRenderModule>(notes, "a");
    h.rt().AddModule<InheritingModule>(notes, "b");
    // AddModule returns the module it made, so the pointer can be set before the first frame calls
    // Render.
    h.rt().AddModule<AddingModule>(notes, "c").runtime = &h.rt();
    h.rt().AddModule<TweenAndEndModule>(notes, "d");

    // A frame exactly as long as one fixed step makes one FixedStep call for each module that has
    // the hook, which the lists below count on.
    h.SetFrameTime(engine::Time::kFixedStep);  // one physics step a frame
    h.Frames(1);
    // The late module is made during Render, after the fixed phase, so it has no late.fixed line
    // in this frame. It still gets its render call, because that phase is not over yet.
    EXPECT_EQ(notes, (HookNotes{"a.fixed", "b.input", "b.tweens", "d.tweens", "a.render", "c.render",
                                "late.render", "b.end", "d.end"}))
        << "a module added during a phase joins it, after those added before";

    notes.clear();
    engine::GameObject* doomed = h.rt().CreateObject("Doomed");
    h.rt().Destroy(doomed);
    h.Frames(1);
    // Now the late module is there from the start and follows a in each hook the two share. The
    // destroyed lines stand between render and end, which is where in the frame the destruction is
    // carried out.
    EXPECT_EQ(notes,
              (HookNotes{"a.fixed", "late.fixed", "b.input", "b.tweens", "d.tweens", "a.render", "c.render",
                         "late.render", "a.destroyed", "late.destroyed", "b.end", "d.end"}));
}

// Components of a small class tree, to check that a lookup by a base class still finds the
// first component that is one.
class LookupBase : public engine::Component {
    ENGINE_COMPONENT(LookupBase)
};
class LookupDerived : public LookupBase {
    ENGINE_COMPONENT(LookupDerived)
};
class LookupOther : public engine::Component {
    ENGINE_COMPONENT(LookupOther)
};

TEST(GetComponent, FindsTheFirstComponentOfTheClassOrDerivedFromIt) {
    Harness h;
    h.LoadText(SceneJson(R"([{"name": "Holder"}])"));
    engine::GameObject* o = h.Find("Holder");
    // The order of adding matters: other, derived, base. A search for LookupBase meets the derived
    // component before the plain one.
    auto* other = o->AddComponent<LookupOther>();
    auto* derived = o->AddComponent<LookupDerived>();
    auto* base = o->AddComponent<LookupBase>();

    EXPECT_EQ(o->GetComponent<LookupBase>(), derived) << "a derived component ahead counts as the base";
    EXPECT_EQ(o->GetComponent<LookupDerived>(), derived);
    EXPECT_EQ(o->GetComponent<LookupOther>(), other);
    // Every component counts as engine::Component, so the answer is the one that was added first.
    EXPECT_EQ(o->GetComponent<engine::Component>(), other);
    EXPECT_EQ(o->GetComponents<LookupBase>(), (std::vector<LookupBase*>{derived, base}));
    EXPECT_EQ(o->GetComponents<LookupDerived>(), (std::vector<LookupDerived*>{derived}));
    EXPECT_EQ(o->GetComponent<engine::AudioSource>(), nullptr);

    // One waiting to be destroyed is not found any more, before it is freed and after.
    h.rt().Destroy(derived);
    // The same lookup gave derived a few lines above. An answer remembered from then would be
    // wrong now, although no frame has run and the component has not been freed yet.
    EXPECT_EQ(o->GetComponent<LookupBase>(), base);
    EXPECT_EQ(o->GetComponent<LookupDerived>(), nullptr);
    h.Frames(1);
    EXPECT_EQ(o->GetComponent<LookupBase>(), base);
    EXPECT_EQ(o->GetComponents<LookupBase>(), (std::vector<LookupBase*>{base}));
}

TEST(Prefs, EveryWriteMovesTheRevisionAndACachedSettingFollowsIt) {
    Harness h;
    engine::Prefs& prefs = h.prefs();
    engine::CachedPrefInt sound("SoundOn", 1);
    engine::CachedPrefString level("CurrentLevel", "none");
    // Both settings are read once before any write, so each holds a value that the writes below
    // have to displace.
    EXPECT_EQ(sound.Get(prefs), 1) << "missing: the fallback";
    EXPECT_EQ(level.Get(prefs), "none");

    struct Write {
        const char* what;
        void (*apply)(engine::Prefs&);
        // What the cached SoundOn must read after the write, where 1 is also its fallback. Having
        // it here catches the case in which the cache and a direct read are wrong in the same way.
        int expect;
    };
    // The writes build on one another. Once SoundOn is stored as text, reading it as a number
    // gives the fallback 1, even though the text is "0"; both kinds of delete lead to the fallback
    // as well.
    const Write writes[] = {
        {"set", [](engine::Prefs& p) { p.SetInt("SoundOn", 0); }, 0},
        {"other key", [](engine::Prefs& p) { p.SetString("CurrentLevel", "L4"); }, 0},
        {"set again", [](engine::Prefs& p) { p.SetInt("SoundOn", 1); }, 1},
        {"as text", [](engine::Prefs& p) { p.SetString("SoundOn", "0"); }, 1},
        {"delete", [](engine::Prefs& p) { p.DeleteKey("SoundOn"); }, 1},
        {"set", [](engine::Prefs& p) { p.SetInt("SoundOn", 0); }, 0},
        {"delete all", [](engine::Prefs& p) { p.DeleteAll(); }, 1},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.what);
        const uint64_t before = prefs.revision();
        w.apply(prefs);
        EXPECT_GT(prefs.revision(), before);
        // Asked before Get, which brings the cached value up to date. A write to SoundOn makes
        // level stale too, since staleness follows the revision and not the key.
        EXPECT_TRUE(level.Stale(prefs));
        EXPECT_EQ(sound.Get(prefs), w.expect);
        EXPECT_EQ(sound.Get(prefs), prefs.GetInt("SoundOn", 1));
        EXPECT_EQ(level.Get(prefs), prefs.GetString("CurrentLevel", "none"));
        EXPECT_FALSE(level.Stale(prefs));
    }
    const uint64_t still = prefs.revision();
    prefs.GetInt("SoundOn");
    prefs.HasKey("SoundOn");
    prefs.Save();
    EXPECT_EQ(prefs.revision(), still) << "reading and saving change nothing";
}

// The first active, undestroyed object with the tag in walk order (the active scene, then the
// long-lived objects, parents before children): what the tag lookup must return.
engine::GameObject* FirstTaggedByWalk(engine::Runtime& rt, std::string_view tag) {
    engine::GameObject* found = nullptr;
    // The callback has no way to end the walk, so the first match is kept and later ones are
    // passed over.
    rt.ForEachActiveObject([&](engine::GameObject& o) {
        if (!found && !o.IsDestroyed() && o.tag() == tag) found = &o;
    });
    return found;
}

TEST(FindWithTag, FollowsTagChangesActivationReparentingAndDestruction) {
    Harness h;
    h.LoadText(SceneJson(R"([
      {"name": "A", "children": [{"name": "A1", "tag": "T"}, {"name": "A2", "tag": "T"}]},
      {"name": "B", "tag": "T"},
      {"name": "C", "tag": "T", "active": false},
      {"name": "D", "children": [{"name": "D1", "tag": "U"}]}
    ])"));
    engine::Runtime& rt = h.rt();
    engine::GameObject* a = h.Find("A");
    engine::GameObject* a1 = h.Find("A1");
    engine::GameObject* a2 = h.Find("A2");
    engine::GameObject* d = h.Find("D");

    struct Step {
        const char* what;
        std::function<void()> apply;
        const char* expectT;  // the name FindWithTag("T") returns, or nullptr
    };
    // The steps run in order on one scene, each starting from what the one before left behind. By
    // the time roots[1] is switched on, B has been destroyed, so that index is C.
    const Step steps[] = {
        {"as loaded", [] {}, "A1"},
        {"first holder switched off", [&] { a1->SetActive(false); }, "A2"},
        {"their parent switched off", [&] { a->SetActive(false); }, "B"},
        {"both back, the first retagged",
         [&] {
             a->SetActive(true);
             a1->SetActive(true);
             a1->SetTag("U");
         },
         "A2"},
        {"moved under a later root", [&] { a2->SetParent(d); }, "B"},
        {"destroyed",
         [&] {
             // Destruction needs a frame to take effect. C is still inactive, so the next holder
             // in the walk is A2, which the step before moved under D.
             rt.Destroy(h.Find("B"));
             h.Frames(1);
         },
         "A2"},
        {"a copy at the end of the scene", [&] { rt.Instantiate(*a2); }, "A2"},
        {"the first holder's root kept across loads: the copy comes first", [&] { rt.DontDestroyOnLoad(d); },
         "A2"},
        {"the moved one untagged", [&] { a2->SetTag(std::string(engine::kUntagged)); }, "A2"},
        {"the inactive one switched on", [&] { rt.ActiveScene()->roots[1]->SetActive(true); }, "C"},
        {"a new scene", [&] { h.LoadText(SceneJson(R"([{"name": "E", "tag": "U"}])"), "Other"); }, nullptr},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.apply();
        for (std::string_view tag : {"T", "U", "Untagged", "Nobody"}) {
            SCOPED_TRACE(tag);
            // Compares the objects themselves, not their names. The copy made by Instantiate is
            // also called A2, so once D is kept across loads this check alone tells the copy from
            // the original.
            EXPECT_EQ(rt.FindWithTag(tag), FirstTaggedByWalk(rt, tag));
        }
        engine::GameObject* t = rt.FindWithTag("T");
        // No object and no expected name both turn into the word none, so the two sides can always
        // be compared as text.
        EXPECT_EQ(t ? t->name() : std::string("none"), step.expectT ? step.expectT : "none");
    }
}

}  // namespace
