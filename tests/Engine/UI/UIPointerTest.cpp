/*
 * Feeds touches and mouse states into the input module, runs frames, and checks which UI elements
 * receive presses, releases, clicks and drags. Scenes are built as JSON, whose buttons and
 * triggers call a recorder object by id; the order of its notes is what the tests compare. Drag
 * movement is gathered by a probe component, or read back from a scroll view's position. Each
 * injected state needs a frame before its effect can be checked, and the presentation modules are
 * installed before a scene is loaded.
 */
#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/Input/Input.h"
#include "Engine/UI/UI.h"
#include "Support/Harness.h"

using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace uitest {

// Collects the notes that buttons, triggers and drags send it.
class UIPointerRecorder : public engine::Component {
    ENGINE_COMPONENT(UIPointerRecorder)
public:
    std::vector<std::string> notes;
    // Makes the method callable by name from scene data; the name here must match the "method"
    // text that Call writes.
    static void DeclareMethods(engine::MethodTable<UIPointerRecorder>& m) {
        m("Note", &UIPointerRecorder::Note);
    }
    void Note(const std::string& what) { notes.push_back(what); }
};
ENGINE_REGISTER_COMPONENT(UIPointerRecorder);

// Records drag events with their movement.
class UIPointerDragProbe : public engine::Component, public engine::DragHandler {
    ENGINE_COMPONENT(UIPointerDragProbe)
public:
    std::vector<std::string> events;
    // Sum of the movement of drag events alone; begin and end events add nothing to it.
    engine::Vec2 moved{};
    void OnBeginDrag(const engine::PointerEvent&) override { events.push_back("begin"); }
    void OnDrag(const engine::PointerEvent& e) override {
        events.push_back("drag");
        moved += e.delta;
    }
    void OnEndDrag(const engine::PointerEvent&) override { events.push_back("end"); }
};
ENGINE_REGISTER_COMPONENT(UIPointerDragProbe);

}  // namespace uitest

namespace {

using engine::TouchPhase;
using engine::Vec2;

// Input and UI run without a window here, so positions come from injected states and not from a
// device.
void InstallPresentationModules(engine::Runtime& rt) {
    engine::EngineOptions o;
    o.headless = true;
    engine::InstallInput(rt, o);
    engine::InstallUI(rt);
}

std::string Call(const std::string& note) {
    // The target is the recorder's id, not its name, so the scene needs an object with id "rec".
    // The note is pasted in unescaped and must hold no quotes or backslashes.
    return R"([{"target": "#rec", "component": "UIPointerRecorder", "method": "Note", "arg": ")" + note +
           R"("}])";
}

// A full-screen canvas (reference 1920x1080, one logical pixel per unit) with the given children.
std::string CanvasScene(const std::string& children, const std::string& canvasExtra = "") {
    // The extra canvas text lands behind the component's type, so it has to start with a comma, as
    // in the drag test's reference resolution.
    return SceneJson(R"([{"name": "Recorder", "id": "rec", "components": [{"type": "UIPointerRecorder"}]},
        {"name": "Canvas", "components": [{"type": "Canvas")" +
                     canvasExtra + R"(}, {"type": "RectTransform"}],
         "children": [)" +
                     children + "]}]");
}

// A centred square button of the given size, offset from the screen centre.
std::string ButtonJson(const std::string& name, float size, Vec2 offset = {}, const std::string& extra = "") {
    // The Image gives the button something to hit. The extra text follows the Button component
    // inside the list, so it must bring its own leading comma. A click is noted as the name plus
    // ":click".
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "RectTransform", "sizeDelta": [)" +
           std::to_string(size) + "," + std::to_string(size) + R"(], "anchoredPosition": [)" +
           std::to_string(offset.x) + "," + std::to_string(offset.y) + R"(]},
        {"type": "Image"}, {"type": "Button", "onClick": )" +
           Call(name + ":click") + "}" + extra + "]}";
}

std::string TriggerJson(const std::string& name, float size, Vec2 offset) {
    // Unlike a button, this element reports press, release and click separately, which lets a test
    // see a release that is not a click.
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "RectTransform", "sizeDelta": [)" +
           std::to_string(size) + "," + std::to_string(size) + R"(], "anchoredPosition": [)" +
           std::to_string(offset.x) + "," + std::to_string(offset.y) + R"(]},
        {"type": "Image"}, {"type": "EventTrigger", "onPointerDown": )" +
           Call(name + ":down") + R"(, "onPointerUp": )" + Call(name + ":up") + R"(, "onPointerClick": )" +
           Call(name + ":click") + "}]}";
}

class UIPointer : public ::testing::Test {
protected:
    // The harness member is already constructed when this body runs, and no scene has been loaded
    // yet.
    UIPointer() { InstallPresentationModules(h.rt()); }
    // Looked up anew on each call, because a test may load several scenes and each brings its own
    // recorder with an empty list.
    std::vector<std::string>& notes() { return h.Get<uitest::UIPointerRecorder>("Recorder")->notes; }
    // One frame per state keeps a press, a move and a release from falling into the same frame.
    // Tests that need two fingers in one frame inject directly instead.
    void Touch(int finger, Vec2 p, TouchPhase phase) {
        engine::Input(h.rt()).InjectTouch(finger, p, phase);
        h.Frames(1);
    }
    // Press and release happen at the same point, so no movement can turn the tap into a drag.
    void Tap(Vec2 p) {
        Touch(0, p, TouchPhase::Began);
        Touch(0, p, TouchPhase::Ended);
    }
    Harness h;
};

// The middle of the 1920x1080 screen, in pixels, where elements without an offset sit.
const Vec2 kCentre{960, 540};

// Back reaches 200 pixels from the centre and Front only 100. A point 150 to the right is
// therefore on Back alone, and the shared centre belongs to Front.
TEST_F(UIPointer, TheTopmostElementTakesTheHitAndTheOneBelowTakesTheRest) {
    // Front is later in the hierarchy, so it is drawn over Back.
    h.LoadText(CanvasScene(ButtonJson("Back", 400) + "," + ButtonJson("Front", 200)));
    h.Frames(1);
    Tap(kCentre);
    Tap(kCentre + Vec2{150, 0});  // on Back only
    Tap({100, 100});              // on nothing
    EXPECT_EQ(notes(), (std::vector<std::string>{"Front:click", "Back:click"}));
    // This query takes a plain position, so it answers without a finger being down.
    EXPECT_TRUE(engine::IsPointerOverUI(h.rt(), kCentre));
    EXPECT_FALSE(engine::IsPointerOverUI(h.rt(), {100, 100}));
}

// High comes first in the scene, so hierarchy order alone would put Low on top; only the sorting
// order can make OnHigh win. Both buttons cover the centre.
TEST_F(UIPointer, AHigherSortingOrderCanvasIsOnTopWhateverItsPlaceInTheScene) {
    std::string json =
        SceneJson(R"([{"name": "Recorder", "id": "rec", "components": [{"type": "UIPointerRecorder"}]},
        {"name": "High", "components": [{"type": "Canvas", "sortingOrder": 5}, {"type": "RectTransform"}],
         "children": [)" +
                  ButtonJson("OnHigh", 200) + R"(]},
        {"name": "Low", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
         "children": [)" +
                  ButtonJson("OnLow", 200) + "]}]");
    h.LoadText(json);
    h.Frames(1);
    Tap(kCentre);
    EXPECT_EQ(notes(), (std::vector<std::string>{"OnHigh:click"}));
}

// The pressed element keeps the finger until it lifts. Other gets nothing from a touch that merely
// ends on it, and Pad gets its release even from outside.
TEST_F(UIPointer, TheUpGoesToThePressedElementAfterSlidingOffAndTheClickOnlyOnReleaseOverIt) {
    h.LoadText(CanvasScene(TriggerJson("Pad", 200, {}) + "," + ButtonJson("Other", 200, {400, 0})));
    h.Frames(1);
    Touch(0, kCentre, TouchPhase::Began);
    Touch(0, kCentre + Vec2{400, 0}, TouchPhase::Moved);  // slid onto Other
    Touch(0, kCentre + Vec2{400, 0}, TouchPhase::Ended);
    EXPECT_EQ(notes(), (std::vector<std::string>{"Pad:down", "Pad:up"})) << "no click for either";

    // Without clearing, the first gesture's notes would stay in front of the second's.
    notes().clear();
    Touch(0, kCentre, TouchPhase::Began);
    Touch(0, {50, 50}, TouchPhase::Moved);
    // Leaving the pad does not spoil the click for good: what counts is where the finger lifts.
    // The point is 20 pixels off the centre, well inside the pad's 100, and the release is noted
    // before the click.
    Touch(0, kCentre + Vec2{20, 20}, TouchPhase::Moved);  // back over the pad
    Touch(0, kCentre + Vec2{20, 20}, TouchPhase::Ended);
    EXPECT_EQ(notes(), (std::vector<std::string>{"Pad:down", "Pad:up", "Pad:click"}));
}

// The finger ids are neither zero nor consecutive, so presses have to be tracked by id and not by
// position in a list.
TEST_F(UIPointer, TwoFingersHoldTwoTriggersAtOnceEachUpToItsOwn) {
    h.LoadText(CanvasScene(TriggerJson("Left", 200, {-400, 0}) + "," + TriggerJson("Right", 200, {400, 0})));
    h.Frames(1);
    auto& in = engine::Input(h.rt());
    // Both presses are injected before a single frame runs, so they have to be handled within the
    // same one.
    in.InjectTouch(3, kCentre + Vec2{-400, 0}, TouchPhase::Began);
    in.InjectTouch(7, kCentre + Vec2{400, 0}, TouchPhase::Began);
    h.Frames(1);
    EXPECT_EQ(notes(), (std::vector<std::string>{"Left:down", "Right:down"}));
    // The right finger slides over the left button and lifts there; the left finger holds on.
    Touch(7, kCentre + Vec2{-380, 0}, TouchPhase::Moved);
    // The point is 20 pixels from Left's centre. Right still gets the release, without a click,
    // and Left's own press by finger 3 is untouched.
    Touch(7, kCentre + Vec2{-380, 0}, TouchPhase::Ended);
    EXPECT_EQ(notes(), (std::vector<std::string>{"Left:down", "Right:down", "Right:up"}));
    Touch(3, kCentre + Vec2{-400, 0}, TouchPhase::Ended);
    EXPECT_EQ(notes(),
              (std::vector<std::string>{"Left:down", "Right:down", "Right:up", "Left:up", "Left:click"}));
}

// An empty expected list means the front element swallows the tap; "Back:click" means the tap
// passes through to the button behind it.
struct Blocked {
    const char* what;
    std::string front;  // the element over the "Back" button
    std::vector<std::string> expected;
};

// The rows separate two questions: whether an element can be hit, and whether it reacts. Disabling
// the button or its interaction leaves the image in the way, so nothing is noted. An inactive
// object, a group that does not block raycasts, or an image that is no target lets the tap reach
// Back.
TEST_F(UIPointer, DisabledOrBlockedElementsGetNoEvents) {
    const Blocked cases[] = {
        {"disabled button component",
         R"({"name": "Front", "components": [{"type": "RectTransform"}, {"type": "Image"},
             {"type": "Button", "enabled": false, "onClick": )" +
             Call("Front:click") + "}]}",
         {}},  // the hit stays on Front's image, which has no enabled handler
        {"inactive object",
         R"({"name": "Front", "active": false, "components": [{"type": "RectTransform"},
             {"type": "Image"}, {"type": "Button", "onClick": )" +
             Call("Front:click") + "}]}",
         {"Back:click"}},
        {"not interactable",
         R"({"name": "Front", "components": [{"type": "RectTransform"}, {"type": "Image"},
             {"type": "Button", "interactable": false, "onClick": )" +
             Call("Front:click") + "}]}",
         {}},
        {"group not interactable",
         R"({"name": "Group", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup", "interactable": false}],
             "children": [)" +
             ButtonJson("Front", 100) + "]}",
         {}},
        {"group letting hits through",
         R"({"name": "Group", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup", "blocksRaycasts": false}],
             "children": [)" +
             ButtonJson("Front", 100) + "]}",
         {"Back:click"}},
        {"image that is no raycast target",
         R"({"name": "Front", "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false},
             {"type": "Button", "onClick": )" +
             Call("Front:click") + "}]}",
         {"Back:click"}},
    };
    for (const auto& c : cases) {
        // Front comes after Back so that it lies on top. Each load brings a new recorder, so notes
        // from an earlier row do not reach the comparison.
        h.LoadText(CanvasScene(ButtonJson("Back", 400) + "," + c.front));
        h.Frames(1);
        Tap(kCentre);
        EXPECT_EQ(notes(), c.expected) << c.what;
    }
}

TEST_F(UIPointer, ClicksWorkWhileTheTimeScaleIsZero) {
    h.LoadText(CanvasScene(ButtonJson("Resume", 200)));
    h.Frames(1);
    // Frames still run while scaled time stands still, so pointer handling must not depend on
    // scaled time passing.
    h.rt().SetTimeScale(0);
    Tap(kCentre);
    EXPECT_EQ(notes(), (std::vector<std::string>{"Resume:click"}));
}

TEST_F(UIPointer, TheDesktopMouseClicksLikeAFinger) {
    h.LoadText(CanvasScene(ButtonJson("Play", 200)));
    h.Frames(1);
    auto& in = engine::Input(h.rt());
    // The flag is the button's state, not an event: the click comes from the change between a
    // frame with it held and a frame with it released.
    in.InjectMouse(kCentre, true);
    h.Frames(1);
    in.InjectMouse(kCentre, false);
    h.Frames(1);
    EXPECT_EQ(notes(), (std::vector<std::string>{"Play:click"}));
}

// At two pixels per unit, a movement given in canvas units would come out half as large as the one
// checked here.
TEST_F(UIPointer, DragsBeginPastTheThresholdAndReportMovementInScreenPixels) {
    // The canvas is laid out at half the screen's height: two pixels per canvas unit.
    h.LoadText(
        CanvasScene(R"({"name": "Icon", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]},
        {"type": "Image"}, {"type": "UIPointerDragProbe"}]})",
                    R"(, "referenceResolution": [960, 540])"));
    h.Frames(1);
    auto* probe = h.Get<uitest::UIPointerDragProbe>("Icon");
    ASSERT_NE(probe, nullptr);
    Touch(0, kCentre, TouchPhase::Began);
    // This move stays under the threshold, so it raises no event and its 4 pixels are left out of
    // the total.
    Touch(0, kCentre + Vec2{4, 0}, TouchPhase::Moved);
    EXPECT_TRUE(probe->events.empty()) << "4 px is a tap, not a drag";
    // Crossing the threshold gives a begin and a drag in the same frame. That drag carries only
    // this frame's movement, (26, 10); the next adds (30, 10), which makes (56, 20).
    Touch(0, kCentre + Vec2{30, 10}, TouchPhase::Moved);
    Touch(0, kCentre + Vec2{60, 20}, TouchPhase::Moved);
    Touch(0, kCentre + Vec2{60, 20}, TouchPhase::Ended);
    EXPECT_EQ(probe->events, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
    EXPECT_EQ(probe->moved, (Vec2{56, 20})) << "the moves of the drag frames, in screen pixels";
    auto* canvas = h.Find("Canvas")->GetComponent<engine::Canvas>();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
}

// The content can travel 1000 - 400 = 600 pixels. The view spans y 340 to 740, so at position 1
// the content's top is at 740 and at position 0 its bottom is at 340.
TEST_F(UIPointer, AScrollViewMapsZeroToTheBottomAndOneToTheTopAndDragsWithinItsRange) {
    // A 400-high view over 1000-high content, both centred on the screen.
    h.LoadText(
        CanvasScene(R"({"name": "View", "components": [{"type": "RectTransform", "sizeDelta": [300, 400]},
        {"type": "Image"}, {"type": "ScrollRect", "content": "#content", "viewport": "#view"}],
        "id": "view", "children": [{"name": "Content", "id": "content", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 1000]}]}]})"));
    h.Frames(1);
    auto* scroll = h.Get<engine::ScrollRect>("View");
    auto* view = h.Get<engine::RectTransform>("View");
    ASSERT_NE(scroll, nullptr);
    // Evaluated on each call because scrolling moves the content; the view stays put, so its
    // rectangle is read once.
    auto content = [&] { return scroll->content->CanvasRect(); };
    auto viewRect = view->CanvasRect();
    EXPECT_FLOAT_EQ(content().y + content().h, viewRect.y + viewRect.h) << "starts at the top (1)";

    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(content().y, viewRect.y) << "0: content bottom on the view's bottom";
    scroll->verticalNormalizedPosition = 0.5f;  // a direct write lands after Update
    h.Frames(1);
    // Halfway, the content's top is 0.5 x 600 = 300 above the view's top.
    EXPECT_FLOAT_EQ(content().y + content().h, viewRect.y + viewRect.h + 300);
    // The setter holds its argument to the range 0 to 1, and the corrected value is visible
    // without running a frame.
    scroll->SetVerticalNormalizedPosition(7);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition, 1);

    // Dragging up by 300 px moves the content up by as much, half of its 600 range.
    Touch(0, kCentre, TouchPhase::Began);
    Touch(0, kCentre + Vec2{0, 60}, TouchPhase::Moved);
    Touch(0, kCentre + Vec2{0, 300}, TouchPhase::Moved);
    // The first move of 60 counts in full as well: 1 - 300 / 600 is 0.5.
    EXPECT_NEAR(scroll->verticalNormalizedPosition, 0.5f, 1e-4f);
    // Unlimited, the position would be 1 - 900 / 600 = -0.5, which would pull the content's bottom
    // above the view's.
    Touch(0, kCentre + Vec2{0, 900}, TouchPhase::Moved);  // far past the end: held at 0
    Touch(0, kCentre + Vec2{0, 900}, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition, 0);
    EXPECT_FLOAT_EQ(content().y, viewRect.y);
}

// The press starts on the button, yet the drag goes to the scroll view above it in the hierarchy,
// and once that drag begins the button's click is lost.
TEST_F(UIPointer, AScrollViewDragCancelsThePressOfAButtonInside) {
    // The content starts top-aligned, 300 below its centred place: the button sits on the screen centre.
    h.LoadText(
        CanvasScene(R"({"name": "View", "components": [{"type": "RectTransform", "sizeDelta": [300, 400]},
        {"type": "Image"}, {"type": "ScrollRect", "content": "#content"}],
        "children": [{"name": "Content", "id": "content", "components": [
            {"type": "RectTransform", "sizeDelta": [300, 1000]}], "children": [)" +
                    ButtonJson("Level", 100, {0, 300}) + "]}]}"));
    h.Frames(1);
    Touch(0, kCentre, TouchPhase::Began);
    Touch(0, kCentre + Vec2{0, 60}, TouchPhase::Moved);
    // Moving back puts the release over the button again, so only the cancelled press can explain
    // the missing click. It also returns the content to its start, which the following tap relies
    // on.
    Touch(0, kCentre + Vec2{0, 0}, TouchPhase::Moved);
    Touch(0, kCentre, TouchPhase::Ended);
    EXPECT_TRUE(notes().empty()) << "a scroll is not a click";
    Tap(kCentre);
    EXPECT_EQ(notes(), (std::vector<std::string>{"Level:click"}));
}

}  // namespace
