// The glitch family on a world sprite, a world text and a UI image: bursts at random pauses,
// bounded jumps and tilts, and the original state restored after every burst.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Render/Renderers.h"
#include "Engine/UI/UI.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scripts/Effect/GlitchEffect.h"
#include "Game/Scripts/Effect/GlitchEffectTMP.h"
#include "Game/Scripts/Effect/GlitchEffectUI.h"

using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

enum class Kind { Sprite, Text, Image };

// The glitching object of each kind, at place (1, 2) (anchored (100, 50) for the image) with
// its own tilt of 30 degrees; `fields` adds fields to the glitch component.
std::string Glitchy(Kind kind, const std::string& fields = "") {
    const std::string extra = fields.empty() ? "" : ", " + fields;
    switch (kind) {
        case Kind::Sprite:
            return R"({"name": "Glitchy", "position": [1, 2], "rotation": 30, "components": [
                {"type": "SpriteRenderer", "sprite": "shape:rect"}, {"type": "GlitchEffect")" +
                   extra + "}]}";
        case Kind::Text:
            return R"({"name": "Glitchy", "position": [1, 2], "rotation": 30, "components": [
                {"type": "TextMesh", "text": "Title"}, {"type": "GlitchEffectTMP")" +
                   extra + "}]}";
        case Kind::Image:
            return R"({"name": "Hud", "components": [{"type": "Canvas"}], "children": [
                {"name": "Glitchy", "rotation": 30, "components": [
                  {"type": "RectTransform", "anchoredPosition": [100, 50]}, {"type": "Image"},
                  {"type": "GlitchEffectUI")" +
                   extra + "}]}]}";
    }
    return "";
}

// What the glitch changes on the object, read the same way for the three kinds.
struct Look {
    engine::Vec2 place;
    float tilt;
    engine::Color color;
};

Look Read(Harness& h, Kind kind) {
    engine::GameObject* o = h.Find("Glitchy");
    Look l{o->transform().localPosition().xy(), o->transform().localEulerAngles().z, {}};
    switch (kind) {
        case Kind::Sprite:
            l.color = o->GetComponent<engine::SpriteRenderer>()->color;
            break;
        case Kind::Text:
            l.color = o->GetComponent<engine::TextMesh>()->color;
            break;
        case Kind::Image:
            l.place = o->GetComponent<engine::RectTransform>()->anchoredPosition;
            l.color = o->GetComponent<engine::Image>()->color;
            break;
    }
    return l;
}

// One burst as seen frame by frame: when it began and ended, and the looks inside it.
struct Burst {
    double begin = 0;
    double end = 0;
    std::vector<Look> looks;
};

// Runs for the given time and cuts the frames into bursts (frames whose colour is not the
// original one); `between` runs after every frame outside a burst.
template <class F>
std::vector<Burst> Watch(Harness& h, Kind kind, double seconds, engine::Color original, F&& between) {
    std::vector<Burst> bursts;
    bool inside = false;
    const int frames = static_cast<int>(seconds / h.frameTime());
    for (int i = 0; i < frames; ++i) {
        h.Frames(1);
        const double now = h.rt().time().time;
        const Look l = Read(h, kind);
        const bool glitching = !(l.color == original);
        if (glitching && !inside) bursts.push_back({now, 0, {}});
        if (glitching) bursts.back().looks.push_back(l);
        if (!glitching && inside) bursts.back().end = now;
        inside = glitching;
        if (!glitching) between(l);
    }
    if (inside) bursts.pop_back();
    return bursts;
}

struct KindCase {
    Kind kind;
    const char* name;
    float reach;           // default largest jump along each axis
    bool jumpsPerFlicker;  // a new place at every flicker, or one per burst
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class GlitchFamily : public ::testing::TestWithParam<KindCase> {};

TEST_P(GlitchFamily, BurstsComeAtRandomPausesAndAlwaysRestoreTheObject) {
    const KindCase& c = GetParam();
    Harness h;
    h.SetFrameTime(0.01);
    h.LoadText(Scene({Glitchy(c.kind)}));
    const Look rest = Read(h, c.kind);
    const double start = h.rt().time().time;
    int restChecks = 0;
    std::vector<Burst> bursts = Watch(h, c.kind, 40, engine::Color::White(), [&](const Look& l) {
        // Outside a burst the object is exactly as it was.
        ASSERT_EQ(l.place, rest.place);
        ASSERT_FLOAT_EQ(l.tilt, 30);
        ++restChecks;
    });
    ASSERT_GE(bursts.size(), 10u);
    EXPECT_GT(restChecks, 2000);
    const double frame = h.frameTime() + 1e-6;
    EXPECT_GE(bursts[0].begin - start, 1 - frame);
    EXPECT_LE(bursts[0].begin - start, 3 + frame);
    bool movedWithinABurst = false;
    const engine::Color magenta{1, 0, 1, 1}, cyan{0, 1, 1, 1};
    for (size_t i = 0; i < bursts.size(); ++i) {
        const Burst& b = bursts[i];
        SCOPED_TRACE("burst " + std::to_string(i));
        if (i > 0) {
            const double pause = b.begin - bursts[i - 1].end;
            EXPECT_GE(pause, 1 - frame);
            EXPECT_LE(pause, 3 + frame);
        }
        // Three to six flickers of 0.05 s; each flicker ends at the first frame after its time.
        EXPECT_GE(b.end - b.begin, 3 * 0.05 - frame);
        EXPECT_LE(b.end - b.begin, 6 * (0.05 + frame));
        for (const Look& l : b.looks) {
            EXPECT_TRUE(l.color == magenta || l.color == cyan);
            EXPECT_LE(std::fabs(l.place.x - rest.place.x), c.reach + 1e-4f);
            EXPECT_LE(std::fabs(l.place.y - rest.place.y), c.reach + 1e-4f);
            // The tilt replaces the object's own 30 degrees.
            EXPECT_LE(std::fabs(l.tilt), 10 + 1e-4f);
            if (!(l.place == b.looks.front().place)) movedWithinABurst = true;
            if (!c.jumpsPerFlicker) {
                EXPECT_EQ(l.place, b.looks.front().place);
                EXPECT_FLOAT_EQ(l.tilt, b.looks.front().tilt);
            }
        }
    }
    EXPECT_EQ(movedWithinABurst, c.jumpsPerFlicker);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GlitchFamily,
                         ::testing::Values(KindCase{Kind::Sprite, "Sprite", 0.2f, false},
                                           KindCase{Kind::Text, "Text", 2.0f, false},
                                           KindCase{Kind::Image, "Image", 10.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// With a mean pause of 0.5 s pauses lie between -0.5 and 1.5 s; one drawn at or below zero
// ends at the next frame.
TEST(GlitchEffect, ShortIntervalsGiveOneFramePauses) {
    Harness h;
    h.SetFrameTime(0.01);
    h.LoadText(Scene({Glitchy(Kind::Sprite, R"("glitchInterval": 0.5)")}));
    std::vector<Burst> bursts = Watch(h, Kind::Sprite, 40, engine::Color::White(), [](const Look&) {});
    ASSERT_GE(bursts.size(), 40u);
    int oneFrame = 0;
    for (size_t i = 1; i < bursts.size(); ++i) {
        const double pause = bursts[i].begin - bursts[i - 1].end;
        EXPECT_GE(pause, h.frameTime() - 1e-6);
        EXPECT_LE(pause, 1.5 + h.frameTime() + 1e-6);
        if (pause < 1.5 * h.frameTime()) ++oneFrame;
    }
    // A quarter of the draws fall at or below zero.
    EXPECT_GT(oneFrame, static_cast<int>(bursts.size()) / 10);
}

// Another component moves the sprite and recolours it between bursts: a free object glitches
// around its new place, a static one snaps back to its starting place; either way the colour
// it ends a burst with is the one it had at start.
TEST(GlitchEffect, RestoresTheStartColourAndTheRightPlace) {
    for (bool staticObject : {false, true}) {
        SCOPED_TRACE(staticObject ? "static" : "free");
        Harness h;
        h.SetFrameTime(0.01);
        h.LoadText(Scene(
            {Glitchy(Kind::Sprite, std::string(R"("staticObject": )") + (staticObject ? "true" : "false"))}));
        engine::GameObject* o = h.Find("Glitchy");
        auto* sprite = o->GetComponent<engine::SpriteRenderer>();
        const engine::Color green{0, 1, 0, 1};
        // Wait for the first burst to pass, then move and recolour.
        ASSERT_TRUE(RunUntil(h, 4, [&] { return !(sprite->color == engine::Color::White()); }));
        ASSERT_TRUE(RunUntil(h, 1, [&] { return sprite->color == engine::Color::White(); }));
        o->transform().SetLocalPosition({5, -1, 0});
        o->transform().SetLocalEulerAngles({0, 0, 45});
        sprite->color = green;
        ASSERT_TRUE(RunUntil(h, 4, [&] { return !(sprite->color == green); })) << "a second burst";
        const engine::Vec3 during = o->transform().localPosition();
        const engine::Vec2 home = staticObject ? engine::Vec2{1, 2} : engine::Vec2{5, -1};
        EXPECT_LE(std::fabs(during.x - home.x), 0.2f + 1e-4f);
        EXPECT_LE(std::fabs(during.y - home.y), 0.2f + 1e-4f);
        ASSERT_TRUE(RunUntil(h, 1, [&] { return sprite->color == engine::Color::White(); }));
        EXPECT_EQ(o->transform().localPosition().xy(), home);
        EXPECT_FLOAT_EQ(o->transform().localEulerAngles().z, staticObject ? 30.0f : 45.0f);
    }
}

TEST(GlitchEffect, OneColourListFlickersInThatColourOnly) {
    Harness h;
    h.SetFrameTime(0.01);
    h.LoadText(Scene({Glitchy(Kind::Text, R"("glitchColors": ["#ff8800"])")}));
    std::vector<Burst> bursts = Watch(h, Kind::Text, 15, engine::Color::White(), [](const Look&) {});
    ASSERT_GE(bursts.size(), 4u);
    const engine::Color orange{1, 0x88 / 255.0f, 0, 1};
    for (const Burst& b : bursts)
        for (const Look& l : b.looks) {
            EXPECT_NEAR(l.color.r, orange.r, 1e-4f);
            EXPECT_NEAR(l.color.g, orange.g, 1e-4f);
            EXPECT_NEAR(l.color.b, orange.b, 1e-4f);
        }
}

// A burst caught by a pause stays as it is until the game runs again; an object switched off
// in the middle of a burst keeps its glitched look, and switching it on again does not bring
// the glitching back.
TEST(GlitchEffect, PausesWithTheGameAndEndsWithTheObjectsActivity) {
    Harness h;
    h.SetFrameTime(0.01);
    h.LoadText(Scene({Glitchy(Kind::Image)}));
    engine::GameObject* o = h.Find("Glitchy");
    auto* image = o->GetComponent<engine::Image>();
    ASSERT_TRUE(RunUntil(h, 4, [&] { return !(image->color == engine::Color::White()); }));
    const Look caught = Read(h, Kind::Image);
    h.rt().SetTimeScale(0);
    h.Frames(100);
    const Look paused = Read(h, Kind::Image);
    EXPECT_EQ(paused.place, caught.place);
    EXPECT_TRUE(paused.color == caught.color);
    h.rt().SetTimeScale(1);

    o->SetActive(false);
    h.Frames(10);
    o->SetActive(true);
    const Look kept = Read(h, Kind::Image);
    EXPECT_FALSE(kept.color == engine::Color::White()) << "the glitched colour stays";
    h.Seconds(8);
    const Look later = Read(h, Kind::Image);
    EXPECT_EQ(later.place, kept.place);
    EXPECT_TRUE(later.color == kept.color);
}

// Missing targets are reported once and nothing glitches.
TEST(GlitchEffect, MissingTargetsAreReportedAndLeftAlone) {
    Harness h;
    h.LoadText(
        Scene({R"({"name": "Bare", "components": [{"type": "GlitchEffect"}, {"type": "GlitchEffectTMP"}]},
                         {"name": "Plain", "components": [{"type": "SpriteRenderer"},
                            {"type": "GlitchEffect", "glitchColors": []}]})"}));
    h.Seconds(5);
    EXPECT_TRUE(h.log().Contains("GlitchEffect on \"Bare\"", engine::LogLevel::Error));
    EXPECT_TRUE(h.log().Contains("GlitchEffectTMP on \"Bare\"", engine::LogLevel::Error));
    EXPECT_TRUE(h.log().Contains("glitchColors is empty", engine::LogLevel::Error));
    EXPECT_EQ(h.Find("Plain")->transform().localPosition().xy(), (engine::Vec2{0, 0}));
}

}  // namespace
