/*
 * Builds a small level as scene text with one door, the character and the panels and services the
 * door uses, then steps it frame by frame and checks what entering the door does. A press of
 * interact inside the area, or just walking in when the door is not interactive, freezes the
 * character, stores the star count, hides the sprites and at last stops time with the next-level
 * panel shown. Most tests go through one helper that loads the scene as L7 and lets it settle
 * before any press, which is why the record is read back as L7Stars. Injected input takes effect
 * only in the frames run after it, so each press is followed by at least one frame.
 */
#include <gtest/gtest.h>

#include "Engine/Animation/Animator.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/Renderers.h"
#include "Game/Player/PlayerScenes.h"
#include "Global/CoinManager.h"
#include "Interact/DoorController.h"
#include "UI/InteractButton.h"

using fakeout::DoorController;
using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// A floor, the character at x = 0 and a door at x = doorX; the panels and services a door needs.
std::string DoorLevel(float doorX, bool interactive, const std::string& moreDoors = "") {
    // The area is 1 wide and 2 tall around (doorX, 1). With doorX 0.5 it covers x 0 to 1 and y 0
    // to 2, so a character standing at x = 0 already overlaps it; with doorX 6 it starts at 5.5,
    // out of reach.
    std::string door = R"({"name": "Door", "tag": "Door", "position": [)" + Num(doorX) +
                       R"(, 1], "components": [
        {"type": "BoxCollider2D", "size": [1, 2], "isTrigger": true},
        {"type": "Animator", "controller": "Animations/Door.json"},
        {"type": "DoorController", "iteractableActive": )" +
                       std::string(interactive ? "true" : "false") +
                       R"(, "audioClip": "Sounds/door.wav", "winAudioClip": "Sounds/win.wav"}]})";
    // The button's face is a child of the tagged object, so hiding the face leaves InteractButton
    // itself active and still found by its tag.
    std::string ui = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "GamePanel", "tag": "GamePanel", "components": [{"type": "RectTransform"}]},
        {"name": "NextLevelPanel", "tag": "NextLevelPanel", "components": [{"type": "RectTransform"}]},
        {"name": "InteractButton", "tag": "InteractButton", "components": [{"type": "InteractButton", "button": "#ib"}],
         "children": [{"name": "Interact Face", "id": "ib", "components": [{"type": "RectTransform"}]}]}]})";
    std::string coins =
        R"({"name": "CoinManager", "tag": "CoinManager", "components": [{"type": "CoinManager"}]})";
    return Scene({Services(), Floor("Floor", -10, 20), Player(0, 0), door, ui, coins, moreDoors});
}

// The pointers belong to the scene inside the harness, so a Level must not outlive its harness or
// a scene change.
struct Level {
    Character hero;
    DoorController* door;
    engine::GameObject* face;
};

Level Make(Harness& h, float doorX, bool interactive) {
    h.SetFrameTime(0.02);
    h.LoadText(DoorLevel(doorX, interactive), "L7");
    // The two frames let the start-up code run, so the panel and the button face are already
    // hidden when a test begins.
    h.Frames(2);
    Level l{Character(h), h.Tagged("Door")->GetComponent<DoorController>(),
            h.Tagged("InteractButton")->FindChild("Interact Face")};
    return l;
}

// Only queues the press; the caller has to run a frame before the character or the door can react.
void PressInteract(Harness& h) {
    engine::Input(h.rt()).InjectAction("Interact", engine::InputPhase::Started, {1, 0});
}

TEST(Door, StartHidesTheNextLevelPanelAndTheInteractButton) {
    Harness h;
    Level l = Make(h, 5, true);
    // A lookup by tag does not return a hidden object, so null here means hidden. The static
    // handle checked below still reaches the panel, which is what lets the door show it later.
    EXPECT_EQ(h.Tagged("NextLevelPanel"), nullptr);
    EXPECT_FALSE(l.face->activeSelf());
    EXPECT_TRUE(DoorController::nextLevelPanel);
}

TEST(Door, StandingInTheDoorAndPressingInteractRunsTheTimeline) {
    Harness h;
    Level l = Make(h, 0.5f, true);  // the character starts inside the trigger area
    h.Frames(3);
    EXPECT_TRUE(l.face->activeSelf()) << "the interact button shows near the door";
    EXPECT_TRUE(h.Tagged("Door")->GetComponent<engine::Animator>()->GetBool("SmallOpen"));
    EXPECT_FALSE(l.door->Entered());

    auto* coins = h.Tagged("CoinManager")->GetComponent<fakeout::CoinManager>();
    // Set before the press, because the count is stored at the moment of entry.
    coins->index = 2;
    PressInteract(h);
    h.Frames(1);
    ASSERT_TRUE(l.door->Entered());
    // Both later delays, 0.8 for the sprites and 1.6 for the panel, are measured from this frame.
    // The tolerance of 0.03 leaves room for one frame of 0.02.
    const double entry = h.rt().time().time;
    // Frozen at once: driver off, static body, colliders off, the sprite's animation stopped.
    EXPECT_FALSE(l.hero.driver()->enabled());
    EXPECT_EQ(l.hero.body()->bodyType, engine::BodyType::Static);
    EXPECT_FALSE(l.hero.root()->GetComponent<engine::Collider2D>()->enabled());
    EXPECT_FALSE(h.Tagged("IsGroundedController")->GetComponent<engine::Collider2D>()->enabled());
    EXPECT_EQ(h.Tagged("PlayerSprite")->GetComponent<engine::Animator>()->speed, 0);
    EXPECT_EQ(h.prefs().GetInt("L7Stars", -1), 2);
    EXPECT_FALSE(l.hero.inputs()->isInteractPressed) << "the press is consumed";

    auto* sprite = l.hero.root()->FindChild("PlayerSprite")->GetComponent<engine::SpriteRenderer>();
    auto* hat = l.hero.root()->FindChild("Hat")->GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(RunUntil(h, 2, [&] { return !sprite->enabled(); }));
    EXPECT_NEAR(h.rt().time().time - entry, 0.8, 0.03);
    EXPECT_FALSE(hat->enabled());
    for (auto* r : l.hero.root()->GetComponentsInChildren<engine::SpriteRenderer>(true))
        EXPECT_FALSE(r->enabled()) << r->gameObject()->Path() << " still floats on the door";
    EXPECT_FALSE(l.face->activeSelf()) << "switching the body's collider off left the area";
    ASSERT_TRUE(RunUntil(h, 2, [&] { return h.rt().timeScale() == 0; }));
    EXPECT_NEAR(h.rt().time().time - entry, 1.6, 0.03);
    EXPECT_NE(h.Tagged("NextLevelPanel"), nullptr);
    EXPECT_EQ(h.Tagged("GamePanel"), nullptr);
}

TEST(Door, FurtherPressesAfterEntryChangeNothing) {
    Harness h;
    Level l = Make(h, 0.5f, true);
    h.Frames(3);
    PressInteract(h);
    h.Frames(1);
    h.prefs().SetInt("L7Stars", 9);  // a second record would overwrite this
    for (int i = 0; i < 5; ++i) {
        PressInteract(h);
        // The flag is also set directly, so the door meets a pending press in every round even if
        // the frozen character no longer turns the action into one.
        l.hero.inputs()->isInteractPressed = true;
        h.Frames(1);
    }
    EXPECT_EQ(h.prefs().GetInt("L7Stars", -1), 9);
}

TEST(Door, APressOutsideTheAreaIsNeitherConsumedNorActedOn) {
    Harness h;
    Level l = Make(h, 6, true);
    PressInteract(h);
    h.Frames(3);
    // The flag stays set because only a door that the character stands in clears it.
    EXPECT_TRUE(l.hero.inputs()->isInteractPressed);
    EXPECT_FALSE(l.door->Entered());
    EXPECT_FALSE(h.prefs().HasKey("L7Stars"));
}

TEST(Door, ANonInteractiveDoorIsEnteredByWalkingIn) {
    Harness h;
    Level l = Make(h, 3, false);
    // No press is injected in this test: walking right until the body touches the area, whose left
    // edge is at x = 2.5, must be enough.
    l.hero.Hold(1);
    ASSERT_TRUE(RunUntil(h, 4, [&] { return l.door->Entered(); }));
    EXPECT_TRUE(h.prefs().HasKey("L7Stars"));
    EXPECT_EQ(h.prefs().GetInt("L7Stars", -1), 0) << "no coins: the key now exists with 0";
    ASSERT_TRUE(RunUntil(h, 3, [&] { return h.rt().timeScale() == 0; }));
}

struct StarsCase {
    int stored;  // -1: none
    int taken;
    int expected;
};

class DoorStars : public ::testing::TestWithParam<StarsCase> {};

TEST_P(DoorStars, TheStoredBestNeverDecreases) {
    Harness h;
    Make(h, 0.5f, true);
    // A negative value writes nothing, so that row starts without the key instead of with a stored
    // -1.
    if (GetParam().stored >= 0) h.prefs().SetInt("L7Stars", GetParam().stored);
    h.Tagged("CoinManager")->GetComponent<fakeout::CoinManager>()->index = GetParam().taken;
    // These frames let the door notice the character in its area before the press arrives.
    h.Frames(2);
    PressInteract(h);
    h.Frames(2);
    EXPECT_EQ(h.prefs().GetInt("L7Stars", -1), GetParam().expected);
}

// The rows cover a first result of 0, a worse run (3 stays 3), a better one (1 becomes 3) and an
// equal one.
INSTANTIATE_TEST_SUITE_P(Table, DoorStars,
                         ::testing::Values(StarsCase{-1, 0, 0}, StarsCase{3, 1, 3}, StarsCase{1, 3, 3},
                                           StarsCase{2, 2, 2}));

TEST(Door, WithoutACurrentLevelTheKeyIsStarsAlone) {
    Harness h;
    Make(h, 0.5f, true);
    // Removed after the scene has loaded, so the test passes only if the level's name is read at
    // entry and not remembered from the start.
    h.prefs().DeleteKey("CurrentLevel");
    h.Frames(2);
    PressInteract(h);
    h.Frames(2);
    EXPECT_TRUE(h.prefs().HasKey("Stars"));
}

}  // namespace
