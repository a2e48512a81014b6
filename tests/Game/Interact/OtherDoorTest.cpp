// The passage door: where it leads, and what happens to the character on the way.
#include <gtest/gtest.h>

#include <optional>

#include "Engine/Input/Input.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/Renderers.h"
#include "Game/Player/PlayerScenes.h"
#include "Interact/OtherDoor.h"

using fakeout::OtherDoor;
using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// Log lines the tests count and wait for. Lines compares them whole, so the replacement characters
// must stay exactly as they are.
const std::string kArrived = "Player girdi";
const std::string kLeft = "Player \uFFFD\uFFFDkt\uFFFD";
const std::string kPressed = "Kap\uFFFD a\uFFFD\uFFFDld\uFFFD Bas\uFFFDld\uFFFD";
const std::string kRedirected = "Kap\uFFFD a\uFFFD\uFFFDld\uFFFD Y\uFFFDnlendirildi";

// Writes the names as a JSON array, for example ["L1", "L6"], and [] for an empty list. Names are
// not escaped, so they must not contain quotes or backslashes.
std::string List(const std::vector<std::string>& scenes) {
    std::string s = "[";
    for (size_t i = 0; i < scenes.size(); ++i) s += (i ? ", \"" : "\"") + scenes[i] + "\"";
    return s + "]";
}

// The character at x = 0, a passage door at doorX, and the scene loader and level list it uses.
std::string PassageLevel(float doorX, bool goBackwards,
                         const std::vector<std::string>& scenes = {"L1", "L6"}) {
    // The trigger is 1.2 wide, so doorX decides where the character begins. At 0.5 the area spans
    // -0.1 to 1.1 and holds the character at x = 0 from the start; at 2.5 it spans 1.9 to 3.1 and
    // has to be walked into.
    const std::string door = R"({"name": "Passage", "position": [)" + Num(doorX) + R"(, 1], "components": [
        {"type": "BoxCollider2D", "size": [1.2, 2.2], "isTrigger": true},
        {"type": "OtherDoor", "goBackwards": )" +
                             std::string(goBackwards ? "true" : "false") + "}]}";
    const std::string ui = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "InteractButton", "tag": "InteractButton", "components": [{"type": "InteractButton", "button": "#ib"}],
         "children": [{"name": "Interact Face", "id": "ib", "components": [{"type": "RectTransform"}]}]}]})";
    const std::string services = R"({"name": "LoaderController", "tag": "LoaderController",
                                     "components": [{"type": "LoaderController"}]},
        {"name": "Levels", "tag": "Levels", "components": [{"type": "Levels", "scenes": )" +
                                 List(scenes) + "}]}";
    return Scene({Services(), services, Floor("Floor", -10, 20), Player(0, 0), door, ui});
}

// Injects the start of the press alone. The input stays pressed until Release, or until something
// such as the door consumes it.
void Press(Harness& h) {
    engine::Input(h.rt()).InjectAction("Interact", engine::InputPhase::Started, {1, 0});
}
void Release(Harness& h) {
    engine::Input(h.rt()).InjectAction("Interact", engine::InputPhase::Canceled, {0, 0});
}

// Counts over the whole log of the harness, so a result is a total since the start and not the
// number of new lines.
int Lines(Harness& h, const std::string& text) {
    int n = 0;
    for (const auto& e : h.log().Entries())
        if (e.text == text) ++n;
    return n;
}

struct PassageCase {
    const char* name;
    std::vector<std::string> scenes;
    std::optional<std::string> stored;  // "CurrentLevel"; none: the key is missing
    bool goBackwards;
    const char* expected;
};

class PassageDestination : public ::testing::TestWithParam<PassageCase> {};

TEST_P(PassageDestination, LoadsTheTwinTheLevelOrTheStartPage) {
    const PassageCase& c = GetParam();
    Harness h;
    h.LoadText(PassageLevel(0.5f, c.goBackwards, c.scenes));
    h.Frames(2);  // the character's driver has stored this scene's name by now
    // Must follow the frames above: written earlier, the case's value would be replaced by the
    // name the driver stores.
    if (c.stored)
        h.prefs().SetString("CurrentLevel", *c.stored);
    else
        h.prefs().DeleteKey("CurrentLevel");
    Press(h);
    h.Frames(1);
    // Three seconds leave room for the wait in the door as well as the scene load after it.
    ASSERT_TRUE(RunUntil(h, 3, [&] { return h.rt().ActiveSceneName() != "TestScene"; }));
    EXPECT_EQ(h.rt().ActiveSceneName(), c.expected);
    EXPECT_EQ(h.prefs().HasKey("CurrentLevel"), c.stored.has_value()) << "the door writes no preference";
}

// Forwards, a listed level gets "Back" added, so L6 leads to L6Back. Backwards, each "Back" is cut
// out, so BackL6Back becomes L6, and a plain L6 stays as it is. Without a stored level the first
// list entry is used; a name not in the list, or an empty list, leads to StartPage.
INSTANTIATE_TEST_SUITE_P(
    Cases, PassageDestination,
    ::testing::Values(PassageCase{"ListedLevelForward", {"L1", "L6"}, "L6", false, "L6Back"},
                      PassageCase{"ListedLevelBackwards", {"L1", "L6"}, "L6", true, "L6"},
                      PassageCase{"NoStoredLevelTakesTheFirst", {"L6", "L1"}, std::nullopt, false, "L6Back"},
                      PassageCase{"UnlistedLevel", {"L1", "L6"}, "SampleScene", false, "StartPage"},
                      PassageCase{"EveryBackIsRemoved", {"L1", "BackL6Back"}, "BackL6Back", true, "L6"},
                      PassageCase{"EmptyList", {}, std::nullopt, false, "StartPage"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OtherDoor, UsingTheDoorFreezesAndHidesTheCharacterForEightTenthsOfASecond) {
    Harness h;
    h.LoadText(PassageLevel(0.5f, false));
    h.Frames(3);
    Character hero(h);
    engine::GameObject* face = h.Tagged("InteractButton")->FindChild("Interact Face");
    EXPECT_EQ(Lines(h, kArrived), 1);
    EXPECT_TRUE(face->activeSelf());
    h.prefs().SetString("CurrentLevel", "L6");
    const engine::Vec3 before = hero.position();

    Press(h);
    h.Frames(1);
    // Read after the frame that handled the press, so the wait measured below can be off by about
    // a frame; hence the tolerance of one and a half.
    const double entered = h.rt().time().time;
    EXPECT_EQ(Lines(h, kPressed), 1);
    EXPECT_FALSE(hero.inputs()->isInteractPressed) << "the press is consumed";
    EXPECT_FALSE(hero.driver()->enabled());
    EXPECT_EQ(hero.body()->gravityScale, 0);
    EXPECT_EQ(hero.body()->velocity().x, 0);
    EXPECT_EQ(hero.body()->bodyType, engine::BodyType::Dynamic) << "the body type stays";
    // The colliders have to stay on: switching them off would end the overlap with the door's
    // area, which counts as leaving it.
    EXPECT_TRUE(hero.root()->GetComponent<engine::Collider2D>()->enabled());
    EXPECT_TRUE(h.Tagged("IsGroundedController")->GetComponent<engine::Collider2D>()->enabled());
    // Every picture on the character goes: body, eyes, hat, whatever the template holds.
    for (auto* r : hero.root()->GetComponentsInChildren<engine::SpriteRenderer>(true))
        EXPECT_FALSE(r->enabled()) << r->gameObject()->Path() << " still shows in the passage door";

    // Letting go during the wait must not call off the entry.
    Release(h);
    ASSERT_TRUE(RunUntil(h, 2, [&] { return Lines(h, kRedirected) == 1; }));
    EXPECT_NEAR(h.rt().time().time - entered, OtherDoor::kEnterSeconds, 1.5 * h.frameTime());
    EXPECT_NEAR(hero.position().x, before.x, 0.01f) << "weightless and still, it waits where it stood";
    EXPECT_NEAR(hero.position().y, before.y, 0.01f);
    EXPECT_EQ(Lines(h, kLeft), 0) << "its colliders stayed in the area";
    // The redirect line is logged before the new scene is active, so the load gets a wait of its
    // own.
    ASSERT_TRUE(RunUntil(h, 3, [&] { return h.rt().ActiveSceneName() == "L6Back"; }));
}

TEST(OtherDoor, TwoPressesInARowUseTheDoorOnce) {
    Harness h;
    h.LoadText(PassageLevel(0.5f, false));
    h.Frames(3);
    h.prefs().SetString("CurrentLevel", "L6");
    Press(h);
    h.Frames(1);
    Release(h);
    // Gives the release a frame of its own, so that the next press is a separate one.
    h.Frames(1);
    Press(h);
    h.Frames(3);
    // The door clears the flag of a press it takes, so a flag that is still set shows that this
    // one was left alone.
    EXPECT_TRUE(Character(h).inputs()->isInteractPressed) << "the second press is not the door's";
    ASSERT_TRUE(RunUntil(h, 3, [&] { return h.rt().ActiveSceneName() == "L6Back"; }));
    // Counted after the scene change, so that a second use during the wait would be included.
    EXPECT_EQ(Lines(h, kPressed), 1);
    EXPECT_EQ(Lines(h, kRedirected), 1);
}

TEST(OtherDoor, LeavingTheAreaHidesTheButtonAndAPressAfterwardsDoesNothing) {
    Harness h;
    h.LoadText(PassageLevel(2.5f, false));
    h.Frames(3);
    Character hero(h);
    engine::GameObject* face = h.Tagged("InteractButton")->FindChild("Interact Face");
    EXPECT_FALSE(face->activeSelf());
    // Keeps walking right through the area and out at the far side, which gives first the arrival
    // and then the leaving line.
    hero.Hold(1);
    ASSERT_TRUE(RunUntil(h, 3, [&] { return Lines(h, kArrived) == 1; }));
    EXPECT_TRUE(face->activeSelf());
    ASSERT_TRUE(RunUntil(h, 3, [&] { return Lines(h, kLeft) == 1; }));
    hero.Hold(0);
    EXPECT_FALSE(face->activeSelf());
    Press(h);
    // Longer than the door's 0.8 s wait, so an entry begun by this press would have been
    // redirected by now.
    h.Seconds(1.5);
    EXPECT_TRUE(hero.inputs()->isInteractPressed);
    EXPECT_EQ(Lines(h, kPressed), 0);
    EXPECT_EQ(h.rt().ActiveSceneName(), "TestScene");
    EXPECT_TRUE(hero.driver()->enabled());
}

}  // namespace
