/*
 * Checks how a sprite's text source is read, first by calling Sprite::Parse() on a table of good
 * and bad strings and then through scene loading. The parse test needs no harness. The scene test
 * shows that component fields go through the same reading, and that one bad sprite makes the whole
 * load fail with a logged error.
 */
#include <gtest/gtest.h>

#include "Engine/Render/Renderers.h"
#include "Support/Harness.h"

using engine::Sprite;
using engine::SpriteShape;

namespace {

struct ParseCase {
    const char* source;
    SpriteShape shape;
    int x, y, w, h;
    const char* error;  // part of the error, nullptr when valid
};

TEST(RenderSprite, ParsesShapesImagesAndRegions) {
    // A region after # is x, y, width and height. Three or five numbers, a letter or a zero width
    // are refused, and an image without a region keeps all four values at 0.
    const ParseCase cases[] = {
        {"", SpriteShape::None, 0, 0, 0, 0, nullptr},
        {"shape:rect", SpriteShape::Rect, 0, 0, 0, 0, nullptr},
        {"shape:rounded", SpriteShape::Rounded, 0, 0, 0, 0, nullptr},
        {"shape:circle", SpriteShape::Circle, 0, 0, 0, 0, nullptr},
        {"shape:triangle", SpriteShape::Triangle, 0, 0, 0, 0, nullptr},
        {"Sprites/hero.png", SpriteShape::Image, 0, 0, 0, 0, nullptr},
        {"Sprites/sheet.png#16,32,8,4", SpriteShape::Image, 16, 32, 8, 4, nullptr},
        {"shape:hexagon", SpriteShape::None, 0, 0, 0, 0, "unknown shape \"hexagon\""},
        {"Sprites/sheet.png#1,2,3", SpriteShape::None, 0, 0, 0, 0, "bad image region"},
        {"Sprites/sheet.png#1,2,0,4", SpriteShape::None, 0, 0, 0, 0, "bad image region"},
        {"Sprites/sheet.png#a,2,3,4", SpriteShape::None, 0, 0, 0, 0, "bad image region"},
        {"Sprites/sheet.png#1,2,3,4,5", SpriteShape::None, 0, 0, 0, 0, "bad image region"},
        {"#0,0,1,1", SpriteShape::None, 0, 0, 0, 0, "missing image path"},
        {"../secret.png", SpriteShape::None, 0, 0, 0, 0, "leaves the data folder"},
    };
    for (const auto& c : cases) {
        std::string error;
        Sprite s = Sprite::Parse(c.source, &error);
        EXPECT_EQ(s.shape, c.shape) << c.source;
        if (c.error) {
            // Only a part of the message is compared, so the rest of its wording is free. A
            // refused source also leaves the sprite empty, with shape None and no source text.
            EXPECT_NE(error.find(c.error), std::string::npos) << c.source << ": " << error;
            EXPECT_TRUE(s.source.empty()) << c.source;
        } else {
            EXPECT_EQ(error, "") << c.source;
            // The source is kept as written, so an image with a region still has the part after #
            // in it.
            EXPECT_EQ(s.source, c.source);
            EXPECT_EQ(s.x, c.x);
            EXPECT_EQ(s.y, c.y);
            EXPECT_EQ(s.w, c.w);
            EXPECT_EQ(s.h, c.h);
        }
    }
}

TEST(RenderSprite, SceneFieldsReadSpritesAndNamedEnumsAndRefuseBadSprites) {
    fakeout::test::Harness h;
    h.LoadText(fakeout::test::SceneJson(R"([{"name": "S", "components": [{"type": "SpriteRenderer",
        "sprite": "shape:circle", "drawMode": "Tiled", "size": [3, 1], "flipX": true, "sortingOrder": 4}]},
        {"name": "L", "components": [{"type": "Light2D", "lightType": "Global", "intensity": 0.5}]},
        {"name": "T", "components": [{"type": "TextMesh", "text": "hi", "alignment": "Left"}]}])"));
    auto* sr = h.Get<engine::SpriteRenderer>("S");
    ASSERT_NE(sr, nullptr);
    EXPECT_EQ(sr->sprite.shape, SpriteShape::Circle);
    EXPECT_EQ(sr->drawMode, engine::SpriteDrawMode::Tiled);
    EXPECT_EQ(sr->size, engine::Vec2(3, 1));
    EXPECT_TRUE(sr->flipX);
    EXPECT_EQ(sr->sortingOrder, 4);
    EXPECT_EQ(h.Get<engine::Light2D>("L")->lightType, engine::LightType::Global);
    EXPECT_EQ(h.Get<engine::TextMesh>("T")->alignment, engine::TextAlign::Left);

    // Loading reports failure by its return value as well as in the log, which has to hold both
    // the refused shape and the word sprite.
    bool ok = h.rt().LoadSceneFromText(
        "Bad", fakeout::test::SceneJson(
                   R"([{"name": "S", "components": [{"type": "SpriteRenderer", "sprite": "shape:star"}]}])"));
    EXPECT_FALSE(ok);
    EXPECT_TRUE(h.log().Contains("unknown shape \"star\"", engine::LogLevel::Error));
    EXPECT_TRUE(h.log().Contains("sprite", engine::LogLevel::Error));
}

}  // namespace
