// Rules every screen keeps, checked on the real scenes without approved pictures: what a
// scroll view holds is drawn only inside its view, every label fits its rectangle in every
// language, and no two buttons of a screen overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Game/Scenes/Screens.h"

using fakeout::test::Harness;
namespace screens = fakeout::test::screens;

namespace {

// Returns the stem of each .json file in Data/Languages, so "en.json" gives "en", the same form
// the tests store in the "Language" preference. A directory iterator promises no order, so the
// sort keeps runs and their failure messages in a fixed order.
std::vector<std::string> Languages() {
    std::vector<std::string> codes;
    for (const auto& e : std::filesystem::directory_iterator(fakeout::test::GameDir() + "/Data/Languages"))
        if (e.path().extension() == ".json") codes.push_back(e.path().stem().string());
    std::sort(codes.begin(), codes.end());
    return codes;
}

// The level list scrolled to its top, its middle and its bottom: with the rows switched off,
// every pixel outside the view is the same, so no row drew there.
TEST(ScreenRules, AScrollViewDrawsWhatItHoldsOnlyInsideItsView) {
    Harness h;
    h.prefs().SetString("Language", "en");
    ASSERT_TRUE(screens::LevelList(h));
    auto* scroll = h.rt().FindObjectsOfType<engine::ScrollRect>().front();
    ASSERT_NE(scroll, nullptr);
    engine::RectTransform* content = scroll->content.Get();
    ASSERT_NE(content, nullptr);
    ASSERT_GT(content->gameObject()->childCount(), 4u) << "a list taller than its view";
    const auto view = scroll->view()->GetComponent<engine::RectTransform>()->CanvasRect();
    engine::Screen& screen = engine::GetScreen(h.rt());
    for (float position : {1.0f, 0.5f, 0.0f}) {
        scroll->SetVerticalNormalizedPosition(position);
        content->gameObject()->SetActive(true);
        engine::FrameImage with = engine::GetRender(h.rt())->Capture();
        // No frame is run between the two captures, so switching the content off is the one change
        // the test makes between them.
        content->gameObject()->SetActive(false);
        engine::FrameImage without = engine::GetRender(h.rt())->Capture();
        // Switched back on so that the next pass sets its scroll position on active content.
        content->gameObject()->SetActive(true);
        ASSERT_EQ(with.rgba.size(), without.rgba.size());
        // The view in window pixels, one pixel wider on each side for the filtered edge.
        engine::Vec2 a = screen.ScreenToWindow({view.x, view.y + view.h});
        // Canvas y grows upwards and window y downwards. So `a` comes from the view's top left
        // corner (y + h) and `b` from its bottom right, which makes `a` the smaller on both axes,
        // as the range check below needs.
        engine::Vec2 b = screen.ScreenToWindow({view.x + view.w, view.y});
        int outside = 0, drawnOutside = 0;
        for (int y = 0; y < with.height; ++y)
            for (int x = 0; x < with.width; ++x) {
                if (x >= a.x - 1 && x <= b.x + 1 && y >= a.y - 1 && y <= b.y + 1) continue;
                ++outside;
                // This is a pixel index, not a byte offset: PixelDifference multiplies it by 4
                // itself. It compares red, green and blue only, and a difference of up to 2 out of
                // 255 still counts as the same picture.
                size_t p = static_cast<size_t>(y) * with.width + x;
                if (screens::PixelDifference(with, without, p) > 2) ++drawnOutside;
            }
        // If the view covered the whole window, no pixel would be compared and the zero below
        // would prove nothing.
        EXPECT_GT(outside, 0);
        EXPECT_EQ(drawnOutside, 0) << "rows drew outside the view at position " << position;
    }
}

// Rows scrolled out of the view cannot be pressed where they would be.
TEST(ScreenRules, RowsOutsideTheViewCannotBePressed) {
    Harness h;
    h.prefs().SetString("Language", "en");
    ASSERT_TRUE(screens::LevelList(h));
    auto* scroll = h.rt().FindObjectsOfType<engine::ScrollRect>().front();
    const auto view = scroll->view()->GetComponent<engine::RectTransform>()->CanvasRect();
    int hidden = 0;
    for (size_t i = 0; i < scroll->content->gameObject()->childCount(); ++i) {
        engine::GameObject* row = scroll->content->gameObject()->GetChild(i);
        auto r = row->GetComponent<engine::RectTransform>()->CanvasRect();
        engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
        // Only a row whose centre lies outside the view is tested. A row cut by the edge with its
        // centre still inside is skipped, because it may rightly be hit there.
        if (view.Contains(centre)) continue;
        ++hidden;
        engine::GameObject* hit = engine::RaycastUI(h.rt(), centre);
        // The ray may hit a child of the row, such as its label, so the walk goes up through the
        // parents looking for the row. When nothing is hit the loop does not run, which is a pass.
        for (engine::GameObject* o = hit; o; o = o->parent())
            EXPECT_NE(o, row) << row->name() << " is hit outside the view";
    }
    EXPECT_GT(hidden, 0) << "the list is taller than its view";
}

// The wheel over the list scrolls it; turned towards the user it shows what is below.
TEST(ScreenRules, TheMouseWheelScrollsTheList) {
    Harness h;
    h.prefs().SetString("Language", "en");
    ASSERT_TRUE(screens::LevelList(h));
    auto* scroll = h.rt().FindObjectsOfType<engine::ScrollRect>().front();
    const auto view = scroll->view()->GetComponent<engine::RectTransform>()->CanvasRect();
    engine::Vec2 centre{view.x + view.w / 2, view.y + view.h / 2};
    // 1 is the top of the list. The later steps rely on starting here, since a list already at the
    // bottom could not move further down.
    ASSERT_FLOAT_EQ(scroll->verticalNormalizedPosition, 1);
    engine::Input(h.rt()).InjectScroll(centre, {0, -2});
    h.Frames(1);
    const float down = scroll->verticalNormalizedPosition;
    EXPECT_LT(down, 1) << "towards the user: further down the list";
    engine::Input(h.rt()).InjectScroll(centre, {0, 1});
    h.Frames(1);
    EXPECT_GT(scroll->verticalNormalizedPosition, down);
    // Far more than the way back to the top, so the position has to be clamped to 1 rather than
    // run past it.
    engine::Input(h.rt()).InjectScroll(centre, {0, 100});
    h.Frames(1);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition, 1) << "kept in range";
    // A point near the screen's bottom left corner. The list is at its top and the same -2 moved
    // it before, so an unchanged position shows that the pointer's place decides.
    engine::Input(h.rt()).InjectScroll({10, 10}, {0, -2});
    h.Frames(1);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition, 1) << "the wheel elsewhere leaves the list alone";
}

// Two fingers dragging the list together move it as far as one finger does.
TEST(ScreenRules, TwoFingersScrollTheListLikeOne) {
    // Each call plays the drag in its own Harness, so both runs start from the same scroll
    // position, and returns how far the content ended up. EXPECT_TRUE is used inside because the
    // ASSERT macros need a function that returns void.
    auto dragged = [](int fingers) {
        Harness h;
        h.prefs().SetString("Language", "en");
        EXPECT_TRUE(screens::LevelList(h));
        auto* scroll = h.rt().FindObjectsOfType<engine::ScrollRect>().front();
        const auto view = scroll->view()->GetComponent<engine::RectTransform>()->CanvasRect();
        engine::InputState& in = engine::Input(h.rt());
        // Finger 0 sits at 30% of the view's width and finger 1 at 70%, both at half height plus
        // dy, so they stay apart and move in parallel.
        auto at = [&](int f, float dy) {
            return engine::Vec2{view.x + view.w * (0.3f + 0.4f * static_cast<float>(f)),
                                view.y + view.h / 2 + dy};
        };
        for (int f = 0; f < fingers; ++f) in.InjectTouch(f, at(f, 0), engine::TouchPhase::Began);
        h.Frames(1);
        // Ten steps of 20, one frame each. Every finger is moved before the frame runs, so the
        // list sees both movements in the same frame.
        for (float dy = 20; dy <= 200; dy += 20) {
            for (int f = 0; f < fingers; ++f) in.InjectTouch(f, at(f, dy), engine::TouchPhase::Moved);
            h.Frames(1);
        }
        // Lifted at the last dragged point, so the release itself adds no distance.
        for (int f = 0; f < fingers; ++f) in.InjectTouch(f, at(f, 200), engine::TouchPhase::Ended);
        h.Frames(1);
        return scroll->content->anchoredPosition.y;
    };
    const float one = dragged(1), two = dragged(2);
    // Without this check, a list that ignored both drags would give 0 and 0 and pass the
    // comparison below.
    EXPECT_GT(one, 0) << "dragging up moves the rows up";
    EXPECT_NEAR(two, one, 1) << "two fingers together are not twice as fast";
}

// Every pair of language and screen gets a fresh Harness, with the language stored before the
// screen opens. An overflowing label is a non-fatal failure, so one run lists them all, but a
// screen that does not open ends the test.
TEST(ScreenRules, EveryLabelFitsItsRectangleInEveryLanguage) {
    const auto languages = Languages();
    ASSERT_GE(languages.size(), 2u);
    for (const std::string& lang : languages)
        for (const screens::ScreenCase& screen : screens::MenuScreens()) {
            Harness h;
            h.prefs().SetString("Language", lang);
            ASSERT_TRUE(screen.open(h)) << screen.name << " in " << lang;
            engine::RenderModule* render = engine::GetRender(h.rt());
            // Drawn only for its side result: the returned picture is dropped, and lastFrame()
            // then names the texts that overflowed in this frame.
            render->Capture();
            for (const std::string& label : render->lastFrame().overflowingTexts)
                ADD_FAILURE() << lang << ", " << screen.name << ": \"" << label
                              << "\" runs past its rectangle";
        }
}

TEST(ScreenRules, NoTwoButtonsOfAScreenOverlap) {
    for (const screens::ScreenCase& screen : screens::MenuScreens()) {
        Harness h;
        h.prefs().SetString("Language", "en");
        ASSERT_TRUE(screen.open(h)) << screen.name;
        auto buttons = engine::NavigableButtons(h.rt());
        // A screen without buttons has no pairs to compare and would otherwise pass unnoticed.
        EXPECT_FALSE(buttons.empty()) << screen.name;
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                auto a = buttons[i]->gameObject()->GetComponent<engine::RectTransform>()->CanvasRect();
                auto b = buttons[j]->gameObject()->GetComponent<engine::RectTransform>()->CanvasRect();
                // The shared width is the nearer right edge minus the farther left edge. Spans
                // 0..100 and 90..150 give 100 - 90 = 10, while 0..100 and 120..180 give -20, a
                // gap.
                float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
                float hgt = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
                // Both sides must overlap by more than half a unit. Buttons in one row share their
                // full height but no width, and buttons that merely touch give 0, so neither case
                // fails.
                EXPECT_FALSE(w > 0.5f && hgt > 0.5f)
                    << screen.name << ": " << buttons[i]->gameObject()->name() << " and "
                    << buttons[j]->gameObject()->name() << " overlap";
            }
    }
}

}  // namespace
