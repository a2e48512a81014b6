// The lookups asked every frame: modules by class, components by class, settings by revision.

#include <gtest/gtest.h>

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
struct DerivedProbeModule : ProbeModule {};

TEST(Modules, EachRuntimeFindsOnlyWhatWasAddedToItAsExactlyThatClass) {
    Harness a;
    Harness b;
    EXPECT_EQ(a.rt().GetModule<ProbeModule>(), nullptr);
    ProbeModule& inA = a.rt().AddModule<ProbeModule>();
    EXPECT_EQ(a.rt().GetModule<ProbeModule>(), &inA);
    EXPECT_EQ(b.rt().GetModule<ProbeModule>(), nullptr) << "a class seen by one runtime is not in another";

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
    for (const char* scene : {"L1", "StartPage", "L1"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(h.Load(scene));
        h.Frames(2);
        EXPECT_EQ(h.rt().GetModule<engine::InputModule>(), input);
        EXPECT_EQ(&engine::Input(h.rt()), static_cast<engine::InputState*>(input));
        EXPECT_EQ(&engine::GetAudio(h.rt()), audio);
        EXPECT_EQ(h.rt().modules().size(), count) << "no module is added twice";
    }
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
    auto* other = o->AddComponent<LookupOther>();
    auto* derived = o->AddComponent<LookupDerived>();
    auto* base = o->AddComponent<LookupBase>();

    EXPECT_EQ(o->GetComponent<LookupBase>(), derived) << "a derived component ahead counts as the base";
    EXPECT_EQ(o->GetComponent<LookupDerived>(), derived);
    EXPECT_EQ(o->GetComponent<LookupOther>(), other);
    EXPECT_EQ(o->GetComponent<engine::Component>(), other);
    EXPECT_EQ(o->GetComponents<LookupBase>(), (std::vector<LookupBase*>{derived, base}));
    EXPECT_EQ(o->GetComponents<LookupDerived>(), (std::vector<LookupDerived*>{derived}));
    EXPECT_EQ(o->GetComponent<engine::AudioSource>(), nullptr);

    // One waiting to be destroyed is not found any more, before it is freed and after.
    h.rt().Destroy(derived);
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
    EXPECT_EQ(sound.Get(prefs), 1) << "missing: the fallback";

    struct Write {
        const char* what;
        void (*apply)(engine::Prefs&);
        int expect;
    };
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
        EXPECT_EQ(sound.Get(prefs), w.expect);
        EXPECT_EQ(sound.Get(prefs), prefs.GetInt("SoundOn", 1));
    }
    const uint64_t still = prefs.revision();
    prefs.GetInt("SoundOn");
    prefs.HasKey("SoundOn");
    prefs.Save();
    EXPECT_EQ(prefs.revision(), still) << "reading and saving change nothing";
}

}  // namespace
