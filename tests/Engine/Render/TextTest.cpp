/*
 * Checks how text gets from a string to pixels: which font is chosen, where the ink lands, how
 * long rendered texts are kept, and what happens when a font cannot be used. Placement is judged
 * by the leftmost and rightmost bright columns in a band of rows, so the tests need no stored
 * reference images. The font failures are judged by the count of drawn texts and by the error log,
 * after two captures to show that an error is not repeated.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "Engine/Render/TextCache.h"
#include "Engine/UI/UI.h"
#include "RenderTestSupport.h"

using engine::Color;
using engine::Vec2;
using namespace fakeout::test;

namespace {

// The expected answer of the font choice for one string and weight, including whether it reads
// from right to left.
struct FontCase {
    const char* text;
    bool bold;
    const char* font;
    bool rightToLeft;
};

TEST(RenderText, EachStringGetsAFontThatHasItsGlyphs) {
    // The fallback depends on the glyphs and not on the weight alone: bold text with stars stays
    // in the bold font, which has them, while bold Japanese moves to the same file as regular
    // Chinese. Arabic stays in the regular font and differs only in its direction.
    const FontCase cases[] = {
        {"Hello", false, "Fonts/DejaVuSans.ttf", false},
        {"Hello", true, "Fonts/DejaVuSans-Bold.ttf", false},
        {"\u2605 \u221e", false, "Fonts/DejaVuSans.ttf", false},
        {"Stars: \u2605\u2605\u2605", true, "Fonts/DejaVuSans-Bold.ttf", false},
        {"T\u00fcrk\u00e7e \u00c7\u011f\u0131\u015f", false, "Fonts/DejaVuSans.ttf", false},
        {"\u0420\u0443\u0441\u0441\u043a\u0438\u0439", false, "Fonts/DejaVuSans.ttf", false},
        {"\u4e2d\u6587", false, "Fonts/wqy-microhei.ttc", false},
        {"\u65e5\u672c\u8a9e \u3072\u3089\u304c\u306a", true, "Fonts/wqy-microhei.ttc", false},
        {"\u0627\u0644\u0639\u0631\u0628\u064a\u0629", false, "Fonts/DejaVuSans.ttf", true},
    };
    Harness h;
    engine::TextCache* texts = Render(h).texts();
    ASSERT_NE(texts, nullptr);
    for (const auto& c : cases) {
        engine::TextCache::Choice choice = texts->Choose(c.text, c.bold);
        EXPECT_EQ(choice.font, c.font) << c.text;
        EXPECT_EQ(choice.rightToLeft, c.rightToLeft) << c.text;
        EXPECT_TRUE(choice.allGlyphs) << c.text;
    }
}

// Columns of a frame holding pixels brighter than the background between two rows.
std::pair<int, int> InkColumns(const engine::FrameImage& img, int rowFrom, int rowTo) {
    int first = -1, last = -1;
    for (int x = 0; x < img.width; ++x)
        for (int y = rowFrom; y < rowTo; ++y)
            if (img.At(x, y).r > 0.5f) {
                if (first < 0) first = x;
                last = x;
                // One bright pixel settles a column, so the rest of its rows are skipped.
                break;
            }
    return {first, last};
}

TEST(RenderText, WorldTextIsPlacedByItsAlignment) {
    struct Case {
        const char* alignment;
        bool leftOfOrigin, rightOfOrigin;
    };
    const Case cases[] = {{"Left", false, true}, {"Center", true, true}, {"Right", true, false}};
    for (const auto& c : cases) {
        Harness h;
        h.LoadText(SceneJson("[" + RenderCameraJson() +
                             R"(, {"name": "Label", "components": [{"type": "TextMesh",
            "text": "HHHH", "fontSize": 10, "alignment": ")" +
                             c.alignment + R"("}]}])"));
        engine::FrameImage img = Render(h).Capture();
        auto [first, last] = InkColumns(img, 330, 390);
        // Without ink first would be -1, which is below 630 and would pass for text left of the
        // origin.
        ASSERT_GE(first, 0) << c.alignment;
        // The label stands at the world origin, column 640. The 10 pixels of slack on either side
        // allow for the space a glyph keeps around itself and for soft edges.
        EXPECT_EQ(first < 630, c.leftOfOrigin) << c.alignment << " " << first;
        EXPECT_EQ(last > 650, c.rightOfOrigin) << c.alignment << " " << last;
        // Font size 10 is one world unit (72 pixels here) from line to line.
        EXPECT_GT(last - first, 120) << "four capitals are about three units wide";
        EXPECT_LT(last - first, 260);
    }
}

TEST(RenderText, UiTextInChineseAndArabicDrawsInItsRectangle) {
    // The last string holds two bytes that are not valid UTF-8 and must still leave ink, not make
    // the whole text vanish.
    for (const char* text :
         {"\u4e2d\u6587", "\u0627\u0644\u0639\u0631\u0628\u064a\u0629", "bad \xff\xfe utf-8"}) {
        Harness h;
        h.LoadText(SceneJson(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [600, 200]},
                                             {"type": "Text", "fontSize": 80}]}]}])"));
        // Set from code: scene files are valid UTF-8 by construction.
        h.Get<engine::Text>("Label")->text = text;
        engine::FrameImage img = Render(h).Capture();
        // The rectangle: 600x200 canvas units in the middle, 400x133 pixels at 1280x720.
        auto [first, last] = InkColumns(img, 294, 426);
        EXPECT_GE(first, 440) << text;
        EXPECT_LE(last, 840) << text;
        EXPECT_GT(last - first, 40) << text;
        // These rows lie above the rectangle, so ink here means that the text spilled out or was
        // placed too high.
        auto outside = InkColumns(img, 0, 280);
        EXPECT_EQ(outside.first, -1) << text;
        EXPECT_EQ(Render(h).lastFrame().uiTexts, 1) << text;
    }
}

TEST(RenderText, RenderedTextsAreReusedAndForgottenWhenUnused) {
    Harness h;
    h.LoadText(SceneJson("[" + RenderCameraJson() + R"(, {"name": "Label", "components": [{"type": "TextMesh",
        "text": "same"}]}])"));
    engine::GetScreen(h.rt()).SetWindowSize(192, 108);  // a small frame keeps this quick
    // The cache can only age through frames that are drawn, and headless frames are not drawn
    // unless this is set.
    Render(h).drawEveryHeadlessFrame = true;
    h.Frames(5);
    EXPECT_EQ(Render(h).lastFrame().cachedTexts, 1u);
    auto* label = h.Get<engine::TextMesh>("Label");
    // The extra 100 frames carry the loop past the time an unused text is kept. If nothing were
    // dropped, the cache would end with kKeepFrames + 101 entries: one for each new string and the
    // first label.
    const int frames = static_cast<int>(engine::TextCache::kKeepFrames) + 100;
    for (int i = 0; i < frames; ++i) {
        label->text = "typing " + std::to_string(i);
        h.Frames(1);
    }
    EXPECT_LE(Render(h).lastFrame().cachedTexts, engine::TextCache::kKeepFrames + 1);
    // The lower bound makes sure that old texts linger for a while and are not thrown out on the
    // next frame.
    EXPECT_GT(Render(h).lastFrame().cachedTexts, 1u);
}

TEST(RenderText, MissingFontsAreReportedOnceAndTextIsSkipped) {
    HarnessOptions o;
    o.gameDir = MakeTempDir("render-nofonts");
    Harness h(o);
    h.LoadText(SceneJson("[" + RenderCameraJson() + R"(, {"name": "Label", "components": [{"type": "TextMesh",
        "text": "lost"}]}, {"name": "Other", "components": [{"type": "TextMesh", "text": "also lost"}]}])"));
    Render(h).Capture();
    Render(h).Capture();
    EXPECT_EQ(Render(h).lastFrame().texts, 0);
    // Two labels in two captures make four attempts to draw, yet the missing font is logged once.
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(h.log().Contains("Fonts/DejaVuSans.ttf", engine::LogLevel::Error));
}

// A font file that is there but cannot be used is reported once, like a missing one; an
// empty file used to make its texts vanish without a word.
TEST(RenderText, AnEmptyOrOddFontFileIsReportedOnceAndTextIsSkipped) {
    struct Case {
        const char* what;
        // Puts the unusable thing at the path it is given. An assertion inside it leaves only the
        // function itself, so a failed mkfifo marks the test as failed but the case still runs on.
        std::function<void(const std::string&)> make;
        const char* reason;
    } cases[] = {
        {"empty", [](const std::string& p) { std::ofstream(p, std::ios::binary).flush(); }, "is empty"},
        {"folder", [](const std::string& p) { std::filesystem::create_directories(p); },
         "is not a regular file"},
        {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HarnessOptions o;
        o.gameDir = MakeTempDir("render-badfont");
        std::filesystem::create_directories(o.gameDir + "/Data/Fonts");
        // The parent folder must exist by now, and the harness is made only afterwards, so it
        // finds the bad file from the start.
        c.make(o.gameDir + "/Data/Fonts/DejaVuSans.ttf");
        Harness h(o);
        h.LoadText(
            SceneJson("[" + RenderCameraJson() + R"(, {"name": "Label", "components": [{"type": "TextMesh",
            "text": "lost"}]}])"));
        Render(h).Capture();
        Render(h).Capture();
        EXPECT_EQ(Render(h).lastFrame().texts, 0);
        EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(h.log().Contains("Fonts/DejaVuSans.ttf", engine::LogLevel::Error));
        EXPECT_TRUE(h.log().Contains(c.reason, engine::LogLevel::Error));
        // The cases put different kinds of things at the same relative path, so each one clears
        // its folder away.
        std::filesystem::remove_all(o.gameDir);
    }
}

}  // namespace
