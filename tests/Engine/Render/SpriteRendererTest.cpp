/*
 * Draws scenes written as JSON text and checks what reached the frame, by sampling single pixels
 * at world positions and by reading the renderer's counters and the error log. The two string
 * helpers build the objects and the scene around them, a harness loads the result, and a capture
 * returns the image that the colour checks look into. Sample points lie close to an edge or at a
 * spot that a wrong rule would paint differently, so the positions and sizes in the JSON and the
 * coordinates in the checks must change together.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "RenderTestSupport.h"

using engine::Color;
using engine::Vec2;
using namespace fakeout::test;

namespace {

// The object argument holds further members of the scene object itself, such as its position, and
// goes between the name and the components; when it is empty no comma is written for it. The
// fields argument always follows a comma, so it must not be empty. Nothing is escaped, so the
// pieces have to be valid JSON already.
std::string Sprite(const std::string& name, const std::string& fields, const std::string& object = "") {
    return R"({"name": ")" + name + "\"" + (object.empty() ? "" : ", " + object) +
           R"(, "components": [{"type": "SpriteRenderer", )" + fields + "}]}";
}

// The camera goes first and a comma always follows it, so objects must hold at least one object,
// with commas between several.
std::string Scene(const std::string& objects) {
    return SceneJson("[" + RenderCameraJson() + ", " + objects + "]");
}

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kGreen{0, 1, 0, 1};

// One row per built-in shape: where it stands and which of three probe points near the edge of its
// 2x2 box it should cover. The three answers together tell a square, a cut corner and a pointed
// top apart.
struct ShapeCase {
    const char* shape;
    float x;
    bool topLeft;     // the box's top-left corner is covered
    bool topMiddle;   // just below the top edge's middle
    bool bottomLeft;  // near the bottom-left corner, where the rounded corner is cut
};

TEST(RenderSpriteRenderer, DrawsTheFourFlatShapesInTheirBoxes) {
    const ShapeCase cases[] = {
        {"rect", -6, true, true, true},
        {"rounded", -2, false, true, false},
        {"circle", 2, false, true, false},
        {"triangle", 6, false, true, true},
    };
    std::string objects;
    for (const auto& c : cases) {
        // The separator goes before each object but the first, because Scene adds none inside the
        // list.
        if (!objects.empty()) objects += ", ";
        objects +=
            Sprite(c.shape,
                   std::string(R"("sprite": "shape:)") + c.shape + R"(", "size": [2, 2], "color": [0, 1, 0])",
                   "\"position\": [" + std::to_string(c.x) + ", 0]");
    }
    Harness h;
    h.LoadText(Scene(objects));
    h.Frames(1);
    engine::FrameImage img = Render(h).Capture();
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    for (const auto& c : cases) {
        // The probes follow from a half size of 1. For the circle, (-0.95, 0.95) is 1.34 from the
        // centre and so outside, while (0, 0.9) is inside. The triangle has its tip at the top: at
        // height 0.9 it is only 0.05 wide to either side, which still holds the middle, and at
        // -0.92 it reaches 0.96, which holds the point 0.92 to the left.
        auto expect = [&](bool covered) { return covered ? kGreen : kBackground; };
        EXPECT_TRUE(ColorNear(PixelAt(h, img, {c.x, 0}), kGreen)) << c.shape << " centre";
        EXPECT_TRUE(ColorNear(PixelAt(h, img, {c.x - 0.95f, 0.95f}), expect(c.topLeft)))
            << c.shape << " top left";
        EXPECT_TRUE(ColorNear(PixelAt(h, img, {c.x, 0.9f}), expect(c.topMiddle))) << c.shape << " top middle";
        EXPECT_TRUE(ColorNear(PixelAt(h, img, {c.x - 0.92f, -0.92f}), expect(c.bottomLeft)))
            << c.shape << " bottom left";
        // The box ends 1 to the right of its centre, so 1.1 catches a shape drawn slightly too
        // large.
        EXPECT_TRUE(ColorNear(PixelAt(h, img, {c.x + 1.1f, 0}), kBackground)) << c.shape << " outside";
    }
    EXPECT_EQ(Render(h).lastFrame().sprites, 4);
}

TEST(RenderSpriteRenderer, FlipsMirrorShapesAndImages) {
    Harness h(RenderGame());
    h.LoadText(Scene(
        Sprite("Up", R"("sprite": "shape:triangle", "size": [2, 2], "color": [0, 1, 0])",
               R"("position": [-4, 0])") +
        ", " +
        Sprite("Down", R"("sprite": "shape:triangle", "flipY": true, "size": [2, 2], "color": [0, 1, 0])",
               R"("position": [-1, 0])") +
        ", " + Sprite("Image", R"("sprite": "Sprites/halves.png", "size": [2, 1])", R"("position": [2, 0])") +
        ", " +
        Sprite("Mirrored", R"("sprite": "Sprites/halves.png", "flipX": true, "size": [2, 1])",
               R"("position": [5, 0])")));
    engine::FrameImage img = Render(h).Capture();
    // The middle column is green at both ends for an upright and for a flipped triangle, so it
    // proves only that the shape is there. The points 0.8 to the left decide the direction: the
    // upright triangle reaches 0.95 sideways at -0.9 but only 0.05 at 0.9, and flipY swaps the
    // two.
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {-4, 0.9f}), kGreen));
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {-4, -0.9f}), kGreen));
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {-4.8f, -0.9f}), kGreen));
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {-4.8f, 0.9f}), kBackground));
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {-1.8f, 0.9f}), kGreen)) << "flipped: the base is on top";
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {-1.8f, -0.9f}), kBackground));
    // The image is red on its left half and blue on its right. Each sprite is 2 wide, so half a
    // unit to either side of its centre lies in the middle of one half, and flipX has to exchange
    // the colours.
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {1.5f, 0}), kRed));
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {2.5f, 0}), kBlue));
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {4.5f, 0}), kBlue));
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {5.5f, 0}), kRed));
}

TEST(RenderSpriteRenderer, TiledSpritesRepeatAtTheirNaturalSizeAndCutTheLastTile) {
    Harness h(RenderGame());
    h.LoadText(
        Scene(Sprite("Circles",
                     R"("sprite": "shape:circle", "drawMode": "Tiled", "size": [4, 1], "color": [0, 1, 0])",
                     R"("position": [-4, 2])") +
              ", " +
              Sprite("Ellipse", R"("sprite": "shape:circle", "size": [4, 1], "color": [0, 1, 0])",
                     R"("position": [3, 2])") +
              ", " +
              Sprite("Images", R"("sprite": "Sprites/halves.png", "drawMode": "Tiled", "size": [1.5, 1])",
                     R"("position": [0, -2])")));
    engine::FrameImage img = Render(h).Capture();
    // The tiled box runs from -6 to -2 and a circle's natural size is one unit, so four whole
    // circles fit, with their centres at these four positions.
    for (float x : {-5.5f, -4.5f, -3.5f, -2.5f}) EXPECT_TRUE(ColorNear(PixelAt(h, img, {x, 2}), kGreen)) << x;
    // This point is 0.5 across and 0.3 up from the nearest circle centres, a distance of 0.58
    // against a radius of 0.5, so it falls in the gap.
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {-5.0f, 2.3f}), kBackground)) << "between two tiled circles";
    // Like the gap above, this lies 1 left of and 0.3 above its sprite's centre. In the stretched
    // circle, with half sizes 2 and 0.5, the sum is 0.25 + 0.36 = 0.61, which is below 1 and
    // therefore inside.
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {2.0f, 2.3f}), kGreen)) << "the same point of a stretched circle";
    // Tiles of one unit by half a unit from the bottom-left corner (-0.75, -2.5).
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {-0.5f, -2.25f}), kRed));
    // The first tile spans -0.75 to 0.25, so its colours change at -0.25 and this point is in its
    // blue half.
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {0.0f, -2.25f}), kBlue));
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {-0.5f, -1.75f}), kRed)) << "second row";
    // The second tile starts at 0.25 and the box ends at 0.75, so only its red half fits.
    // Squeezing the whole tile into that space would put the colour change right here, at 0.5.
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {0.5f, -2.25f}), kRed)) << "the cut tile shows its left part";
    // An uncut second tile would run on to 1.25 and show blue at this point.
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {0.85f, -2.25f}), kBackground));
}

// Two sprites of the same size that overlap at the origin, with the one setting that differs
// between them and the colour that must end up on top.
struct OrderCase {
    const char* what;
    std::string first, second;  // extra object members of the red and then the blue sprite
    std::string firstFields, secondFields;
    Color expected;
};

TEST(RenderSpriteRenderer, SortsBySortingOrderThenDepthThenHierarchy) {
    // Red comes first in the hierarchy, so with equal keys blue covers it, as the last row checks.
    // The other rows expect red, which means that the key under test has to overrule the
    // hierarchy. In the third row red is also farther away, at z 5 against 0, and wins by its
    // sorting order alone.
    const OrderCase cases[] = {
        {"higher sorting order on top", R"("position": [0, 0, 0])", R"("position": [0, 0, 0])",
         R"("sortingOrder": 1)", R"("sortingOrder": 0)", kRed},
        {"nearer z on top", R"("position": [0, 0, 0])", R"("position": [0, 0, 1])", "\"sortingOrder\": 0",
         "\"sortingOrder\": 0", kRed},
        {"sorting order beats z", R"("position": [0, 0, 5])", R"("position": [0, 0, 0])",
         "\"sortingOrder\": 2", "\"sortingOrder\": 1", kRed},
        {"later in the hierarchy on top", R"("position": [0, 0, 0])", R"("position": [0, 0, 0])",
         "\"sortingOrder\": 0", "\"sortingOrder\": 0", kBlue},
    };
    for (const auto& c : cases) {
        // A new harness for each row keeps the sprites of one case out of the next.
        Harness h;
        h.LoadText(Scene(
            Sprite("Red", R"("sprite": "shape:rect", "color": [1, 0, 0], )" + c.firstFields, c.first) + ", " +
            Sprite("Blue", R"("sprite": "shape:rect", "color": [0, 0, 1], )" + c.secondFields, c.second)));
        engine::FrameImage img = Render(h).Capture();
        EXPECT_TRUE(ColorNear(PixelAt(h, img, {0, 0}), c.expected)) << c.what;
    }
}

TEST(RenderSpriteRenderer, HonoursEnabledActiveAlphaRotationAndParentScale) {
    Harness h;
    h.LoadText(
        Scene(Sprite("Disabled", R"("sprite": "shape:rect", "color": [1, 0, 0], "enabled": false)",
                     R"("position": [-6, 0])") +
              ", " +
              Sprite("Inactive", R"("sprite": "shape:rect", "color": [1, 0, 0])",
                     R"("position": [-4, 0], "active": false)") +
              ", " +
              Sprite("Half", R"("sprite": "shape:rect", "color": [1, 1, 1, 0.5])", R"("position": [-2, 0])") +
              ", " +
              Sprite("Turned", R"("sprite": "shape:rect", "size": [3, 0.4], "color": [0, 1, 0])",
                     R"("position": [1, 0], "rotation": 90)") +
              R"(, {"name": "Parent", "position": [5, 0], "scale": 2, "children": [)" +
              Sprite("Child", R"("sprite": "shape:rect", "color": [0, 0, 1])") + "]}"));
    engine::FrameImage img = Render(h).Capture();
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {-6, 0}), kBackground));
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {-4, 0}), kBackground));
    // White at half alpha has to land midway between the background and white, which shows that
    // the sprite is blended and does not replace what is behind it.
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {-2, 0}), Color::Lerp(kBackground, Color::White(), 0.5f)));
    // The bar is 3 by 0.4 and a quarter turn stands it upright, so it reaches 1.5 up from its
    // centre and 1.2 is inside. Unturned it would reach to 2.5 along x and cover the next point,
    // (2.2, 0), instead.
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {1, 1.2f}), kGreen)) << "turned upright";
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {2.2f, 0}), kBackground));
    // The child has no position of its own and sits at the parent's (5, 0). Doubled, its unit
    // square covers 4 to 6 across and -1 to 1 up; without the parent's scale it would end at 5.5.
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {5.8f, 0.8f}), kBlue)) << "one unit scaled by two";
    // The half-transparent, the turned and the child sprite count; the disabled and the inactive
    // one are left out of the number as well as the picture.
    EXPECT_EQ(Render(h).lastFrame().sprites, 3);
}

TEST(RenderSpriteRenderer, AnOffsetMovesThePictureInTheObjectsUnitsAndFlipsMirrorIt) {
    Harness h;
    h.LoadText(Scene(Sprite("Scaled", R"("sprite": "shape:rect", "color": [1, 0, 0], "offset": [1, 0.5])",
                            R"("position": [-4, 0], "scale": 2)") +
                     ", " +
                     Sprite("Flipped",
                            R"("sprite": "shape:rect", "color": [0, 0, 1], "offset": [1, 0], "flipX": true)",
                            R"("position": [4, 0])")));
    engine::FrameImage img = Render(h).Capture();
    // The offset (1, 0.5) is scaled by the object's 2 to (2, 1), which moves the centre from (-4,
    // 0) to (-2, 1). The square then covers -3 to -1 across, so the next point, -2.9, is just
    // inside its left edge.
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {-2, 1}), kRed)) << "two units right, one up";
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {-2.9f, 1}), kRed));
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {-4, -0.2f}), kBackground)) << "not on the object any more";
    // flipX turns the offset of 1 into -1, so the centre goes from 4 to 3. The check at 5 is where
    // the sprite would be if only the picture were mirrored and not its offset.
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {3, 0}), kBlue)) << "mirrored to the left";
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {5, 0}), kBackground));
}

// What an animation's sprite tracks can drive a picture to: far off, huge or past any float.
// Drawing stays quick, and what lies beside stays as it was.
TEST(RenderSpriteRenderer, FarHugeOrEndlessPicturesDrawWithoutHarm) {
    // A float ends near 3.4e38. The values here fit on their own, but not all sums do: an offset
    // of 3e38 plus half a width of 3e38 is 4.5e38, which becomes infinite. The last case goes the
    // other way, to a size far smaller than a pixel.
    const char* cases[] = {R"("offset": [1e30, 0])", R"("offset": [0, -3e38])", R"("size": [3e38, 3e38])",
                           R"("size": [3e38, 1], "offset": [3e38, 0])", R"("size": [1e-30, 1e-30])"};
    for (const char* fields : cases) {
        SCOPED_TRACE(fields);
        for (const char* shape : {"shape:circle", "shape:rect", "Sprites/halves.png"}) {
            SCOPED_TRACE(shape);
            Harness h(RenderGame());
            h.LoadText(Scene(
                Sprite("Odd", std::string(R"("sprite": ")") + shape + R"(", "color": [1, 0, 0], )" + fields) +
                ", " +
                Sprite("Beside", R"("sprite": "shape:rect", "color": [0, 0, 1])", R"("position": [5, 0])")));
            engine::FrameImage img = Render(h).Capture();
            // Some of the odd pictures may reach this point and others may not, so both sprite
            // colours are accepted. The background colour would mean that the neighbour was lost.
            EXPECT_TRUE(ColorNear(PixelAt(h, img, {5, 0}), kBlue) ||
                        ColorNear(PixelAt(h, img, {5, 0}), kRed));
            EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
        }
    }
}

TEST(RenderSpriteRenderer, AMissingImageIsReportedOnceByNameAndDrawsNothing) {
    Harness h(RenderGame());
    h.LoadText(Scene(Sprite("Ghost", R"("sprite": "Sprites/nothing-here.png", "size": [2, 2])") + ", " +
                     Sprite("Outside", R"("sprite": "Sprites/halves.png#90,0,20,20", "size": [2, 2])",
                            R"("position": [4, 0])")));
    engine::FrameImage img = Render(h).Capture();
    // The second capture meets the same two bad images again, so the count of 2 below holds only
    // if each is reported the first time and then remembered.
    Render(h).Capture();
    h.Frames(3);
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {0, 0}), kBackground));
    // The region starts at 90 and is 20 wide, so it ends at 110, past the image's width of 100. It
    // is refused as a whole: the 10 columns that do exist are not drawn either.
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {4, 0}), kBackground));
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(h.log().Contains("Sprites/nothing-here.png", engine::LogLevel::Error));
    EXPECT_TRUE(h.log().Contains("Sprites/halves.png#90,0,20,20", engine::LogLevel::Error));
}

// Regions whose end lies past the largest int: the check must not wrap round to "inside".
TEST(RenderSpriteRenderer, RegionsReachingPastTheLargestIntAreReportedAndDrawNothing) {
    // Start plus size leaves the int range in each of these, across or down. In the last one the
    // sum is 4294967200, which wraps to -96 in 32 bits and would pass a plain test against the
    // width of 100.
    for (const char* region : {"#2147483647,0,1,1", "#0,2147483647,1,1", "#1,0,2147483647,1",
                               "#0,1,1,2147483647", "#2147483600,0,2147483600,1"}) {
        SCOPED_TRACE(region);
        Harness h(RenderGame());
        const std::string source = std::string("Sprites/halves.png") + region;
        h.LoadText(Scene(Sprite("Far", R"("sprite": ")" + source + R"(", "size": [2, 2])")));
        engine::FrameImage img = Render(h).Capture();
        Render(h).Capture();
        EXPECT_TRUE(ColorNear(PixelAt(h, img, {0, 0}), kBackground));
        EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(
            h.log().Contains(source + "\": region lies outside the 100x50 image", engine::LogLevel::Error));
    }
}

// A small PNG may claim more pixels than any phone takes as a texture (20000 by 20000 decodes to
// gigabytes): it is refused from its header, before decoding, and the scene draws on.
TEST(RenderSpriteRenderer, AnImageClaimingMorePixelsThanATextureTakesIsRefusedUndecoded) {
    // PNG stores its numbers with the highest byte first, whatever the order of the machine that
    // runs the test.
    auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16 & 0xFF),
                           static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v & 0xFF)};
    };
    // The signature and the header chunk; what would follow is never read.
    auto header = [&](uint32_t w, uint32_t h) {
        // The lengths are passed explicitly because the second literal holds zero bytes, and a
        // string built from the bare pointer would stop at the first of them. The chunk length 13
        // is 4 bytes of width, 4 of height and the 5 that follow; the closing zero fills the place
        // of the checksum.
        return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) +
               std::string("\x08\x06\0\0\0", 5) + be32(0);
    };
    HarnessOptions o = RenderGame();
    const std::string sprites = o.gameDir + "/Data/Sprites/";
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete on disk before the harness is made. The second image has few pixels but is one over
    // 8192 in height, so a limit on the pixel total alone would let it through.
    std::ofstream(sprites + "vast.png", std::ios::binary) << header(20000, 20000);
    std::ofstream(sprites + "tall.png", std::ios::binary) << header(1, 8193);
    Harness h(o);
    h.LoadText(Scene(
        Sprite("Vast", R"("sprite": "Sprites/vast.png", "size": [2, 2])") + ", " +
        Sprite("Tall", R"("sprite": "Sprites/tall.png", "size": [2, 2])", R"("position": [2, 0])") + ", " +
        Sprite("Beside", R"("sprite": "Sprites/halves.png", "size": [2, 2])", R"("position": [5, 0])")));
    engine::FrameImage img = Render(h).Capture();
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {0, 0}), kBackground));
    // The centre of this image is the seam between its red and blue halves, so the check asks only
    // for something other than background.
    EXPECT_FALSE(ColorNear(PixelAt(h, img, {5, 0}), kBackground)) << "the shipped image still draws";
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(
        h.log().Contains("vast.png\": its 20000x20000 pixels exceed the 8192", engine::LogLevel::Error));
    EXPECT_TRUE(h.log().Contains("tall.png\": its 1x8193 pixels exceed", engine::LogLevel::Error));
}

// An image path that names a FIFO or a folder is one error; drawing never waits on it.
TEST(RenderSpriteRenderer, AnImageThatIsNotARegularFileIsReportedAndNeverBlocks) {
    HarnessOptions o = RenderGame();
    const std::string sprites = o.gameDir + "/Data/Sprites/";
    // Opening a FIFO for reading normally waits until someone opens it for writing, and nobody
    // does here. A loader that opened the path before looking at its type would hang the test
    // instead of failing it. The call also fails if the name already exists, hence the assertion.
    ASSERT_EQ(::mkfifo((sprites + "piped.png").c_str(), 0644), 0);
    std::filesystem::create_directories(sprites + "folder.png");
    Harness h(o);
    h.LoadText(Scene(
        Sprite("Piped", R"("sprite": "Sprites/piped.png", "size": [2, 2])") + ", " +
        Sprite("Folder", R"("sprite": "Sprites/folder.png", "size": [2, 2])", R"("position": [4, 0])")));
    engine::FrameImage img = Render(h).Capture();
    EXPECT_TRUE(ColorNear(PixelAt(h, img, {0, 0}), kBackground));
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(h.log().Contains("piped.png is not a regular file", engine::LogLevel::Error));
    EXPECT_TRUE(h.log().Contains("folder.png is not a regular file", engine::LogLevel::Error));
}

TEST(RenderSpriteRenderer, HeadlessFramesAreDrawnOnlyWhenAsked) {
    Harness h;
    h.LoadText(Scene(Sprite("A", R"("sprite": "shape:rect")")));
    h.Frames(2);
    // Frames run the game without drawing by default, so the counters stay at zero even with a
    // visible sprite in the scene. Tests that rely on per-frame drawing have to set the flag below
    // first; a capture draws without it.
    EXPECT_EQ(Render(h).lastFrame().sprites, 0) << "nothing is drawn headless unless asked";
    Render(h).drawEveryHeadlessFrame = true;
    h.Frames(1);
    EXPECT_EQ(Render(h).lastFrame().sprites, 1);
}

}  // namespace
