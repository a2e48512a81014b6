/*
 * Checks that a MusicEffect keeps its sprite and collider in step with the "MusicOn" preference,
 * and that it pulses its scale around the size given in the scene. Note writes a scene with one
 * object, a Harness loads and steps it, and Seen reads back the sprite and collider together. The
 * setting tests write the preference first and then run a single frame, so they also require the
 * change to show on the very next frame. The pulse tests read the factor from the component and
 * compare it with the transform.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/Renderers.h"
#include "Game/Scripts/Interact/MusicEffect.h"
#include "Support/Harness.h"

using fakeout::MusicEffect;
using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace {

const char* kOn = "shape:circle";
const char* kOff = "shape:rect";

// The fields text follows the musicOff value directly, so it must begin with a comma unless it is
// empty. The scene scale differs in x and y, 2 and 3, so a pulse that mixed up the axes would be
// noticed.
std::string Note(const std::string& shown, bool colliderOn, const std::string& fields = "") {
    return SceneJson(R"([{"name": "Note", "position": [0, 2], "scale": [2, 3], "components": [
        {"type": "SpriteRenderer", "sprite": ")" +
                     shown + R"("},
        {"type": "CircleCollider2D", "isTrigger": true, "enabled": )" +
                     std::string(colliderOn ? "true" : "false") + R"(},
        {"type": "MusicEffect", "musicOn": ")" +
                     kOn + R"(", "musicOff": ")" + kOff + "\"" + fields + "}]}]");
}

struct Look {
    std::string sprite;
    bool collider;
};

// Needs a loaded Note scene, since the object and its components are used without a null check.
// The collider is looked up by its base type.
Look Seen(Harness& h) {
    engine::GameObject* n = h.Find("Note");
    return {n->GetComponent<engine::SpriteRenderer>()->sprite.source,
            n->GetComponent<engine::Collider2D>()->enabled()};
}

// The sprite and collider at load are set independently of the preference, so a case can begin in
// a state that does not match, such as the on sprite with its collider off.
struct SettingCase {
    const char* what;
    int musicOn;  // -1: no key
    const char* shown;
    bool colliderOn;
    const char* expectSprite;
    bool expectCollider;
};

class MusicEffectSetting : public ::testing::TestWithParam<SettingCase> {};

// The first frame mirrors the setting; the collider is switched only with a sprite change.
TEST_P(MusicEffectSetting, TheFirstFrameMirrorsTheMusicSetting) {
    const SettingCase& c = GetParam();
    Harness h;
    if (c.musicOn >= 0) h.prefs().SetInt("MusicOn", c.musicOn);
    h.LoadText(Note(c.shown, c.colliderOn));
    h.Frames(1);
    Look l = Seen(h);
    EXPECT_EQ(l.sprite, c.expectSprite) << c.what;
    EXPECT_EQ(l.collider, c.expectCollider) << c.what;
}

// A missing key gives the same result as 1. With 2 neither state applies, so the off sprite keeps
// its enabled collider, a pair that switching to off would not leave.
INSTANTIATE_TEST_SUITE_P(
    Settings, MusicEffectSetting,
    ::testing::Values(SettingCase{"NoKeyShowingOff", -1, kOff, false, kOn, true},
                      SettingCase{"OnShowingOff", 1, kOff, false, kOn, true},
                      SettingCase{"OffShowingOn", 0, kOn, true, kOff, false},
                      SettingCase{"OnAlreadyShownKeepsTheCollider", 1, kOn, false, kOn, false},
                      SettingCase{"OtherValueChangesNothing", 2, kOff, true, kOff, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(MusicEffect, FollowsTheSettingWhenItIsToggled) {
    Harness h;
    h.LoadText(Note(kOn, true));
    h.Frames(1);
    // The note starts with the on sprite, so beginning with 0 makes every pass a real change.
    for (int music : {0, 1, 0}) {
        h.prefs().SetInt("MusicOn", music);
        h.Frames(1);
        Look l = Seen(h);
        EXPECT_EQ(l.sprite, music ? kOn : kOff);
        EXPECT_EQ(l.collider, music == 1);
    }
}

// The pulse starts from the scene's size and stays within its range, turning at random points.
TEST(MusicEffect, PulsesFromItsSceneSizeWithinTheRange) {
    Harness h;
    h.LoadText(Note(kOn, true));
    h.Frames(1);
    auto* note = h.Find("Note")->GetComponent<MusicEffect>();
    engine::Transform& t = h.Find("Note")->transform();
    // The factor may move by at most 2 per second, so one frame allows twice the frame time.
    const float step = 2 * static_cast<float>(h.frameTime());
    EXPECT_LE(std::fabs(note->CurrentScale() - 1), step + 1e-6) << "at most one step from factor 1";
    EXPECT_NE(note->CurrentScale(), 1.0f);
    // Both start outside the range on the wrong side, so the first sample replaces them.
    float lo = 10, hi = 0;
    int turns = 0;
    float lastTarget = note->TargetScale();
    for (int i = 0; i < 600; ++i) {
        h.Frames(1);
        const float s = note->CurrentScale();
        lo = std::min(lo, s);
        hi = std::max(hi, s);
        // The factor multiplies the scene's scale, not the last frame's: 1.1 must give 2.2 and 3.3
        // however many frames have passed.
        ASSERT_NEAR(t.localScale().x, 2 * s, 1e-5);
        ASSERT_NEAR(t.localScale().y, 3 * s, 1e-5);
        if (note->TargetScale() != lastTarget) ++turns;
        lastTarget = note->TargetScale();
    }
    // Note got no range fields here, so these limits are the component's defaults.
    EXPECT_GE(lo, 0.8f);
    EXPECT_LE(hi, 1.3f);
    EXPECT_GT(turns, 3);
}

TEST(MusicEffect, AnEmptyRangeSettlesAtItsFactor) {
    Harness h;
    h.LoadText(Note(kOn, true, R"(, "minScale": 1.1, "maxScale": 1.1)"));
    // Going from 1 to 1.1 at 2 per second takes about 0.05 s, so most of this second is spent at
    // the target, choosing again from a range of one value.
    h.Seconds(1);
    auto* note = h.Find("Note")->GetComponent<MusicEffect>();
    EXPECT_NEAR(note->CurrentScale(), 1.1f, 1e-6);
    EXPECT_NEAR(note->TargetScale(), 1.1f, 1e-6) << "picks the same target again";
    EXPECT_NEAR(h.Find("Note")->transform().localScale().x, 2.2f, 1e-5);
}

}  // namespace
