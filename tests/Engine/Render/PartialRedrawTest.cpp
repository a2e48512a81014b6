// A windowed frame is drawn only where it differs from the frame on screen, over what the
// output keeps: what is shown must be exactly the frame drawn whole. Runs on SDL's dummy video
// driver unless SDL_VIDEODRIVER says otherwise (under a display, x11 checks the OpenGL path,
// where the frame is kept in a texture).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "Engine/Engine.h"
#include "Engine/Render/DamageRegion.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/UI.h"
#include "RenderTestSupport.h"

using namespace fakeout::test;

namespace {

// One 60 Hz step, the unit for the frame counts below: 600 frames are ten seconds, and a tween of
// 0.2 s takes 12 frames.
constexpr double kFrame = 1.0 / 60.0;

// Opens a real window for each test and supplies the one check they share. The tests run frames
// that build on one another, then ask ShownIsWhole whether the accumulated picture still equals a
// fresh one.
class PartialRedraw : public WindowedRuntimeTest {
protected:
    void SetUp() override {
        OpenWindow("partial-redraw", true);
        // An ASSERT inside OpenWindow returns only from OpenWindow, so without this check SetUp
        // would go on and use a render_ that may still be null.
        if (HasFatalFailure()) return;
        // Only what changes is drawn; no idle refresh muddles the counts.
        render_->idlePresentInterval = 1e9;
    }

    // What is on screen against the same state drawn whole, pixel for pixel. Drawing whole
    // over the output makes the next frame shown a whole one again.
    ::testing::AssertionResult ShownIsWhole() {
        // The order matters: Shown must be read before Capture draws the whole frame over the
        // output, or the whole frame would be compared with itself.
        const engine::FrameImage shown = render_->Shown();
        const engine::FrameImage whole = render_->Capture();
        // Two empty images have no differing pixels and would otherwise count as a match.
        if (shown.rgba.empty() || whole.rgba.empty()) return ::testing::AssertionFailure() << "no pixels";
        // The index below is worked out from the width of `shown` and used on both images, so it
        // is only valid when their sizes agree.
        if (shown.width != whole.width || shown.height != whole.height)
            return ::testing::AssertionFailure() << "sizes differ";
        int differing = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x) {
                // Four bytes a pixel, row by row: in an image 1280 wide, pixel (2, 1) starts at
                // (1280 + 2) * 4 = 5128. The fourth byte, alpha, is left out of the comparison.
                const size_t i = (static_cast<size_t>(y) * shown.width + x) * 4;
                if (shown.rgba[i] == whole.rgba[i] && shown.rgba[i + 1] == whole.rgba[i + 1] &&
                    shown.rgba[i + 2] == whole.rgba[i + 2])
                    continue;
                // The old value of the count is tested, so only the first mismatch sets the
                // position. The scan goes row by row, which makes that the leftmost one in the
                // topmost differing row.
                if (differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
        if (differing == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << differing << " pixels differ, the first at (" << firstX << ", " << firstY << ")";
    }
};

TEST_F(PartialRedraw, TheWanderingStartPageIsShownAsIfDrawnWhole) {
    ASSERT_TRUE(runtime_->LoadScene("Boot"));
    // Stepped one frame at a time so that the loop stops as soon as the start page is active; 600
    // frames is the limit, not the expected wait.
    for (int i = 0; i < 600 && runtime_->ActiveSceneName() != "StartPage"; ++i)
        runtime_->RunFrames(1, kFrame);
    // The loop also ends when its frames run out, so the scene has to be checked again before
    // anything is measured on it.
    ASSERT_EQ(runtime_->ActiveSceneName(), "StartPage");
    // The count so far is subtracted later, which keeps the frames of the boot scene out of the
    // result.
    const uint64_t inPart = render_->framesRedrawnInPart();
    // Checked every 20 frames over 8 seconds: glides, rests and the title's glitches, each
    // check after 19 frames built on one another.
    for (int round = 0; round < 24; ++round) {
        runtime_->RunFrames(20, kFrame);
        // An ASSERT, because the following rounds would build on a picture already known to be
        // wrong. The message gives the frames run so far: the third round reports 60.
        ASSERT_TRUE(ShownIsWhole()) << "after " << (round + 1) * 20 << " frames";
    }
    const uint64_t partial = render_->framesRedrawnInPart() - inPart;
    EXPECT_GT(partial, 100u) << "the moving decorations are redrawn in part";
    // The EXPECT above does not end the test, so `partial` can be zero here; the max with 1 keeps
    // the division defined. The bound is 460800 pixels per frame.
    EXPECT_LT(render_->pixelsRedrawnInPart() / std::max<uint64_t>(partial, 1), 1280u * 720u / 2)
        << "a frame drawn in part redraws less than half the window";
}

// Each change happens over several frames drawn in part before the check.
TEST_F(PartialRedraw, EveryKindOfChangeIsShownAsIfDrawnWhole) {
    // The changes below find these objects by name, so names here and there must agree. Some
    // overlap on purpose: Slide sits inside the masked Window, Label lies over the same centre as
    // Panel, and Chip starts just left of Picture. Several colours are translucent, so what lies
    // beneath them shows in the result too.
    const std::string scene = SceneJson("[" + RenderCameraJson() + R"(,
        {"name": "Floor", "position": [0, -3, 0], "components": [
            {"type": "SpriteRenderer", "sprite": "shape:rect", "size": [20, 2], "color": [0.8, 0.8, 0.8, 1]}]},
        {"name": "Ball", "position": [-4, 0, 0], "components": [
            {"type": "SpriteRenderer", "sprite": "shape:circle", "size": [1.5, 1.5], "color": [1, 0.5, 0, 1]}]},
        {"name": "Tilted", "position": [3, 1, 0], "rotation": [0, 0, 30], "components": [
            {"type": "SpriteRenderer", "sprite": "shape:rounded", "size": [2, 1], "color": [0, 1, 0, 0.6]}]},
        {"name": "Sign", "position": [0, 3, 0], "components": [
            {"type": "TextMesh", "text": "Sign", "fontSize": 6}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}],
         "children": [
            {"name": "Window", "components": [
                {"type": "RectTransform", "anchoredPosition": [300, -150], "sizeDelta": [300, 200]},
                {"type": "Image", "color": [0.2, 0.3, 0.6, 0.8]}, {"type": "RectMask"}],
             "children": [
                {"name": "Slide", "components": [
                    {"type": "RectTransform", "sizeDelta": [120, 120]},
                    {"type": "Image", "sprite": "shape:triangle", "color": [1, 1, 0, 1]}]}]},
            {"name": "Panel", "components": [
                {"type": "RectTransform", "anchoredPosition": [-300, 200], "sizeDelta": [300, 120]},
                {"type": "Image", "sprite": "shape:rounded", "color": [0.9, 0.2, 0.4, 0.7]}]},
            {"name": "Picture", "components": [
                {"type": "RectTransform", "anchoredPosition": [0, -250], "sizeDelta": [47, 47]},
                {"type": "Image", "sprite": "Sprites/toggle_on.png"}]},
            {"name": "Chip", "components": [
                {"type": "RectTransform", "anchoredPosition": [-40, -240], "sizeDelta": [20, 20]},
                {"type": "Image", "color": [1, 0, 1, 0.5]}]},
            {"name": "Label", "components": [
                {"type": "RectTransform", "anchoredPosition": [-300, 200], "sizeDelta": [280, 80]},
                {"type": "Text", "text": "Still", "fontSize": 40}]}]}])");
    engine::GameObject* panel = nullptr;  // not found by name while switched off
    // UI elements are placed by their anchored position, moved here frame by frame.
    auto slide = [](const char* name, engine::Vec2 from, engine::Vec2 step) {
        // The position is computed afresh from the frame number, not added to the last one. Slide,
        // from (-100, 20) in steps of (13, -3), stands at (82, -22) on frame 14. The captures are
        // copies because the returned function outlives this call's parameters.
        return [=](engine::Runtime& rt, int frame) {
            rt.Find(name)->GetComponent<engine::RectTransform>()->anchoredPosition =
                from + step * static_cast<float>(frame);
        };
    };
    // `change` runs once before the case's frames and `everyFrame` before each of them. Either may
    // be empty, and the default lets a case with a single change leave the second out.
    struct Case {
        const char* what;
        std::function<void(engine::Runtime&)> change;
        std::function<void(engine::Runtime&, int frame)> everyFrame = {};
    };
    // The cases run in this order on one scene and each starts from what the last one left, so
    // they can't be shuffled freely: the panel must go before it comes back, and the last case
    // looks up the Lamp made two cases earlier.
    const Case cases[] = {
        {"a sprite gliding", [](engine::Runtime& rt) { engine::Tween::MoveX(*rt.Find("Ball"), 4, 0.2f); }},
        {"a tilted sprite turning",
         [](engine::Runtime& rt) {
             rt.Find("Tilted")->transform().SetLocalEulerAngles({0, 0, 75});
         }},
        {"an image gliding inside a mask, partly cut", {}, slide("Slide", {-100, 20}, {13, -3})},
        // What a coin's spin does: the picture bobs and narrows while its object stays.
        {"a sprite's picture bobbing and narrowing",
         {},
         [](engine::Runtime& rt, int frame) {
             auto* r = rt.Find("Ball")->GetComponent<engine::SpriteRenderer>();
             // By the last frame, 14, the picture has risen 0.7 units and is 1.5 - 1.12 = 0.38
             // wide. The width would reach zero near frame 19, so more frames per case would need
             // a smaller step.
             r->offset = {0, 0.05f * static_cast<float>(frame)};
             r->size = {1.5f - 0.08f * static_cast<float>(frame), 1.5f};
         }},
        {"a label's text and an image's colour",
         [](engine::Runtime& rt) {
             rt.Find("Label")->GetComponent<engine::Text>()->text = "Moved on";
             rt.Find("Panel")->GetComponent<engine::Image>()->color = {0.1f, 0.8f, 0.3f, 0.5f};
         }},
        // A picture the software renderer scales on every copy is never cut where a part ends.
        {"a chip gliding across the edge of a scaled picture", {}, slide("Chip", {-40, -240}, {3, -1})},
        {"an element gone", [&](engine::Runtime&) { panel->SetActive(false); }},
        {"an element back", [&](engine::Runtime&) { panel->SetActive(true); }},
        {"a world text moving",
         [](engine::Runtime& rt) {
             rt.Find("Sign")->transform().SetPosition({1, 2.5f, 0});
         }},
        {"the camera moving",
         [](engine::Runtime& rt) {
             rt.Find("Camera")->transform().SetPosition({0.5f, 0, -10});
         }},
        {"a light layer appearing",
         [](engine::Runtime& rt) {
             auto* light = rt.CreateObject("Lamp")->AddComponent<engine::Light2D>();
             light->lightType = engine::LightType::Point;
             light->radius = 3;
             light->intensity = 1.5f;
         }},
        {"a sprite gliding under the lights",
         [](engine::Runtime& rt) { engine::Tween::MoveX(*rt.Find("Ball"), -3, 0.2f); }},
        {"a light moving",
         [](engine::Runtime& rt) {
             rt.Find("Lamp")->transform().SetPosition({2, 0, 0});
         }},
    };
    ASSERT_TRUE(runtime_->LoadSceneFromText("Mixed", scene));
    runtime_->RunFrames(3, kFrame);
    // The two cases that switch the panel off and on hold this variable by reference, so it must
    // be set before the loop runs them, and while the panel is still active and can be found.
    panel = runtime_->Find("Panel");
    ASSERT_NE(panel, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Calling an empty std::function throws, so both functions are tested before use.
        if (c.change) c.change(*runtime_);
        // Fifteen frames outlast the 12 of a 0.2 s tween, so the check sees a glide that has
        // finished.
        for (int frame = 0; frame < 15; ++frame) {
            if (c.everyFrame) c.everyFrame(*runtime_, frame);
            runtime_->RunFrames(1, kFrame);
        }
        // An EXPECT lets the remaining cases run after a failure; the trace above names the one
        // that failed.
        EXPECT_TRUE(ShownIsWhole());
        runtime_->RunFrames(2, kFrame);  // the frame after a capture is drawn whole
        EXPECT_TRUE(ShownIsWhole());
    }
}

// Letterbox bars around the logical screen: a part reaching into them is redrawn there too.
TEST_F(PartialRedraw, ALetterboxedWindowIsShownAsIfDrawnWhole) {
    SDL_Window* window = nullptr;
    // The fixture keeps no handle to the window, so it is looked up by SDL's window ids, which
    // start at 1; an id not in use gives null and the search goes on.
    for (Uint32 id = 1; id < 64 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    // 1000 by 700 is a ratio of about 1.43, against 1.78 for 1280 by 720, so a picture of that
    // shape can't fill the window.
    SDL_SetWindowSize(window, 1000, 700);
    ASSERT_TRUE(runtime_->LoadSceneFromText("Bars", SceneJson("[" + RenderCameraJson() + R"(,
        {"name": "Ball", "position": [-8, 0, 0], "components": [
            {"type": "SpriteRenderer", "sprite": "shape:circle", "size": [3, 3]}]}])")));
    // The resized window and the new scene are drawn before the count is read, so only the glide's
    // frames are measured.
    runtime_->RunFrames(3, kFrame);
    const uint64_t inPart = render_->framesRedrawnInPart();
    engine::Tween::MoveX(*runtime_->Find("Ball"), 8, 0.3f);
    // The glide takes 18 frames, so 25 run past its end; more than 10 of them must have been drawn
    // in part.
    runtime_->RunFrames(25, kFrame);
    EXPECT_GT(render_->framesRedrawnInPart() - inPart, 10u);
    EXPECT_TRUE(ShownIsWhole());
}

// The damage of two draw lists: each pixel outside it is drawn by the same items in the same
// order in both.
TEST(DamageRegion, CoversExactlyWhatChangedBetweenTwoDrawLists) {
    using engine::DrawnItem;
    // Each item is a hash and its bounds. a, b and c lie well apart, so their rectangles never
    // merge by overlap, while the background covers them all and is left unchanged in every case.
    const DrawnItem background{1, {0, 0, 1000, 1000}}, a{2, {10, 10, 20, 20}}, b{3, {500, 500, 40, 40}},
        c{4, {900, 10, 30, 30}};
    // Only the bounds change and the hash stays, so a move has to be noticed from the bounds
    // alone. The item is taken by value, which leaves the original as it was.
    auto moved = [](DrawnItem item, int dx) {
        item.bounds.x += dx;
        return item;
    };
    // The opposite of a move: the same bounds under a different hash.
    auto recoloured = [](DrawnItem item) {
        ++item.hash;
        return item;
    };
    struct Case {
        const char* what;
        std::vector<DrawnItem> before, after;
        std::vector<SDL_Rect> expected;  // the rectangles, in any order
    };
    // Moving a by 5 joins x 10 to 30 with 15 to 35, giving one rectangle 25 wide; moving it by 300
    // leaves two. When a is removed, b and c shift one place forward in the list, yet only a's
    // bounds are expected, so items can't simply be compared index by index.
    const Case cases[] = {
        {"nothing changed", {background, a, b}, {background, a, b}, {}},
        {"one item moved: its old and new places, merged as they overlap",
         {background, a, b},
         {background, moved(a, 5), b},
         {{10, 10, 25, 20}}},
        {"one item moved far: its two places apart",
         {background, a, b},
         {background, moved(a, 300), b},
         {{10, 10, 20, 20}, {310, 10, 20, 20}}},
        {"one item recoloured in place", {background, a, b}, {background, a, recoloured(b)}, {b.bounds}},
        {"an item gone from the middle: everything after it up to the common tail",
         {background, a, b, c},
         {background, b, c},
         {a.bounds}},
        {"an item added at the end", {background, a}, {background, a, c}, {c.bounds}},
        {"two apart changed, the items between alike",
         {background, a, b, c},
         {background, recoloured(a), b, recoloured(c)},
         {a.bounds, c.bounds}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        engine::DamageRegion damage;
        damage.AddChanges(k.before, k.after);
        // The expected rectangles of a case are distinct, so an equal count together with finding
        // each one below also rules out any surplus rectangle.
        ASSERT_EQ(damage.count(), static_cast<int>(k.expected.size()));
        for (const SDL_Rect& want : k.expected) {
            bool found = false;
            for (int i = 0; i < damage.count(); ++i) {
                const SDL_Rect& got = damage.rects()[i];
                // SDL_Rect is a plain C struct without an equality operator, hence the comparison
                // field by field.
                found = found || (got.x == want.x && got.y == want.y && got.w == want.w && got.h == want.h);
            }
            EXPECT_TRUE(found) << "no rectangle at " << want.x << ", " << want.y << " (" << want.w << " x "
                               << want.h << ")";
        }
    }
}

TEST(DamageRegion, ManyPlacesMergeIntoAFewRectanglesThatStillCoverThemAll) {
    engine::DamageRegion damage;
    std::vector<SDL_Rect> added;
    for (int i = 0; i < 12; ++i) {
        // The multipliers and remainders scatter the places without randomness, so every run is
        // the same: i = 4 gives (388, 144), 34 by 28. No rectangle is empty, which matters because
        // SDL's union ignores empty ones.
        const SDL_Rect r{(i * 397) % 1200, (i * 211) % 700, 30 + i, 20 + 2 * i};
        added.push_back(r);
        damage.Add(r);
    }
    EXPECT_LE(damage.count(), engine::DamageRegion::kMaxRects);
    for (const SDL_Rect& r : added) {
        bool covered = false;
        for (int i = 0; i < damage.count(); ++i) {
            SDL_Rect u;
            // A rectangle contains r exactly when their union is the rectangle itself: 100 by 100
            // at the origin joined with 20 by 20 at (10, 10) stays as it is, but with one at (90,
            // 10) it grows to 110 wide. Each place must therefore lie whole in a single rectangle,
            // not be pieced together from several.
            SDL_UnionRect(&damage.rects()[i], &r, &u);
            const SDL_Rect& d = damage.rects()[i];
            covered = covered || (u.x == d.x && u.y == d.y && u.w == d.w && u.h == d.h);
        }
        EXPECT_TRUE(covered) << "a place at " << r.x << ", " << r.y << " was lost";
    }
}

}  // namespace
