/*
 * Feeds SDL events and named actions into the input module and checks what the game gets from
 * them. An injected event takes effect in the next frame: there the PlayerInput component calls
 * the methods bound to it in the scene text, and a recorder component turns each call into a
 * string, so a test compares whole frames as lists in order. Other tests read the module's own
 * state, such as held buttons, menu commands and the wheel, or the pause, quit and window size
 * that follow from system events. Keys stay held between frames until a release is injected, so
 * the steps within a test build on each other.
 */
#include <gtest/gtest.h>

#include "Engine/Draw/Screen.h"
#include "Engine/Engine.h"
#include "Engine/Input/InputModule.h"
#include "Support/Harness.h"

using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace inputtest {

// Writes every action callback it gets as "Action:Phase(x,y)".
class InputActionsRecorder : public engine::Component {
    ENGINE_COMPONENT(InputActionsRecorder)
public:
    std::vector<std::string> calls;
    int pauses = 0, resumes = 0;
    // The scene text binds methods by name, and this table is where those names are found; a
    // binding to a name that is not listed makes the scene load fail. All three names can share
    // one handler because the context carries the action's own name.
    static void DeclareMethods(engine::MethodTable<InputActionsRecorder>& m) {
        m("OnMove", &InputActionsRecorder::OnAction);
        m("OnJump", &InputActionsRecorder::OnAction);
        m("OnInteract", &InputActionsRecorder::OnAction);
    }
    void OnAction(const engine::InputContext& c) {
        // Canceled is what remains when the context is neither started nor performed. A pressed
        // jump gives "Jump:Started(1,0)" and then "Jump:Performed(1,0)"; a button's value sits in
        // x, with y at 0.
        const char* phase = c.started() ? "Started" : c.performed() ? "Performed" : "Canceled";
        calls.push_back(c.action + ":" + phase + "(" + engine::FormatNumber(c.value.x) + "," +
                        engine::FormatNumber(c.value.y) + ")");
    }
    void OnApplicationPause(bool paused) override { ++(paused ? pauses : resumes); }
};
ENGINE_REGISTER_COMPONENT(InputActionsRecorder);

}  // namespace inputtest

namespace {

using engine::InputPhase;
using Calls = std::vector<std::string>;

class InputActions : public ::testing::Test {
protected:
    InputActions() {
        engine::EngineOptions o;
        o.headless = true;
        engine::InstallInput(h.rt(), o);
        h.LoadText(SceneJson(R"([{"name": "Player", "id": "p", "components": [
            {"type": "InputActionsRecorder"},
            {"type": "PlayerInput",
             "onMove": [{"target": "#p", "component": "InputActionsRecorder", "method": "OnMove"}],
             "onJump": [{"target": "#p", "component": "InputActionsRecorder", "method": "OnJump"}],
             "onInteract": [{"target": "#p", "component": "InputActionsRecorder", "method": "OnInteract"}]}]}])"));
        // Runs the scene for one frame before any input arrives, so the tests begin with the
        // player already in play.
        h.Frames(1);
    }
    engine::InputModule& input() { return *h.rt().GetModule<engine::InputModule>(); }
    inputtest::InputActionsRecorder& rec() { return *h.Get<inputtest::InputActionsRecorder>("Player"); }
    // The calls of one frame.
    Calls Frame() {
        // Clearing first leaves just this frame's calls in the list. Whatever was injected since
        // the last frame is handled in this one, so a test injects first and calls Frame() after.
        // The list is returned as a copy.
        rec().calls.clear();
        h.Frames(1);
        return rec().calls;
    }
    void Key(SDL_Scancode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = key;
        input().InjectEvent(e);
    }
    Harness h;
};

TEST_F(InputActions, AnInjectedButtonStartsAndPerformsOnPressAndCancelsOnRelease) {
    input().InjectAction("Jump", InputPhase::Started);
    EXPECT_EQ(Frame(), (Calls{"Jump:Started(1,0)", "Jump:Performed(1,0)"}));
    EXPECT_TRUE(input().jumpHeld());
    EXPECT_EQ(Frame(), Calls{}) << "holding calls nothing";
    input().InjectAction("Jump", InputPhase::Canceled);
    EXPECT_EQ(Frame(), (Calls{"Jump:Canceled(0,0)"}));
    EXPECT_FALSE(input().jumpHeld());
}

TEST_F(InputActions, KeyEventsGiveTheSamePhasesOnEveryBinding) {
    const std::pair<SDL_Scancode, const char*> bindings[] = {
        {SDL_SCANCODE_SPACE, "Jump"}, {SDL_SCANCODE_E, "Interact"}, {SDL_SCANCODE_RETURN, "Interact"}};
    for (auto [key, action] : bindings) {
        std::string a = action;
        Key(key, true);
        EXPECT_EQ(Frame(), (Calls{a + ":Started(1,0)", a + ":Performed(1,0)"})) << a;
        // The release matters for the next pass as well: E and Return share Interact, and a second
        // key for an action that is already held would give no new Started.
        Key(key, false);
        EXPECT_EQ(Frame(), (Calls{a + ":Canceled(0,0)"})) << a;
    }
}

TEST_F(InputActions, APressAndReleaseInOneFrameAreBothDelivered) {
    // After both events the key is up, just as it was before the frame. Comparing the key state
    // once per frame would miss the press, so the events have to be handled one by one.
    Key(SDL_SCANCODE_SPACE, true);
    Key(SDL_SCANCODE_SPACE, false);
    EXPECT_EQ(Frame(), (Calls{"Jump:Started(1,0)", "Jump:Performed(1,0)", "Jump:Canceled(0,0)"}));
}

TEST_F(InputActions, MoveStartsLeavingZeroPerformsOnChangesAndCancelsBackAtZero) {
    Key(SDL_SCANCODE_RIGHT, true);
    EXPECT_EQ(Frame(), (Calls{"Move:Started(1,0)", "Move:Performed(1,0)"}));
    Key(SDL_SCANCODE_A, true);  // both directions: back to zero
    EXPECT_EQ(Frame(), (Calls{"Move:Canceled(0,0)"}));
    // With Right up, A alone is left and x goes from 0 to -1. Leaving zero counts as a new start,
    // not as a change.
    Key(SDL_SCANCODE_RIGHT, false);
    EXPECT_EQ(Frame(), (Calls{"Move:Started(-1,0)", "Move:Performed(-1,0)"}));
    Key(SDL_SCANCODE_S, true);
    EXPECT_EQ(Frame(), (Calls{"Move:Performed(-1,-1)"})) << "no normalising of diagonals";
    // Two releases in one frame are two changes: (-1,-1) to (-1,0) is still a move and performs,
    // then (-1,0) to (0,0) cancels.
    Key(SDL_SCANCODE_S, false);
    Key(SDL_SCANCODE_A, false);
    EXPECT_EQ(Frame(), (Calls{"Move:Performed(-1,0)", "Move:Canceled(0,0)"}));
    input().InjectAction("Move", InputPhase::Performed, {0.25f, 0});
    EXPECT_EQ(Frame(), (Calls{"Move:Started(0.25,0)", "Move:Performed(0.25,0)"}));
    input().InjectAction("Move", InputPhase::Canceled);
    EXPECT_EQ(Frame(), (Calls{"Move:Canceled(0,0)"}));
}

TEST_F(InputActions, UpAndWBothJumpAndMoveUp) {
    Key(SDL_SCANCODE_UP, true);
    EXPECT_EQ(Frame(), (Calls{"Move:Started(0,1)", "Move:Performed(0,1)", "Jump:Started(1,0)",
                              "Jump:Performed(1,0)"}));
    // Both keys feed both actions. A second key adds nothing, so the move stays at 1 and does not
    // become 2, and letting go of Up changes nothing while W is still down.
    Key(SDL_SCANCODE_W, true);
    EXPECT_EQ(Frame(), Calls{}) << "already held by Up";
    Key(SDL_SCANCODE_UP, false);
    EXPECT_EQ(Frame(), Calls{});
}

TEST_F(InputActions, AControllerStickHasADeadZoneAndItsButtonsJumpAndInteract) {
    auto axis = [&](SDL_GameControllerAxis a, Sint16 v) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        // The same controller id is used for the stick, the buttons and the removal below, so that
        // unplugging it finds the buttons it was holding.
        e.caxis.which = 4;
        e.caxis.axis = static_cast<Uint8>(a);
        e.caxis.value = v;
        input().InjectEvent(e);
    };
    auto button = [&](SDL_GameControllerButton b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = 4;
        e.cbutton.button = static_cast<Uint8>(b);
        input().InjectEvent(e);
    };
    axis(SDL_CONTROLLER_AXIS_LEFTX, 5000);  // 0.15: inside the dead zone
    EXPECT_EQ(Frame(), Calls{});
    axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    EXPECT_EQ(Frame(), (Calls{"Move:Started(1,0)", "Move:Performed(1,0)"}));
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(Frame(), (Calls{"Move:Canceled(0,0)", "Move:Started(-1,0)", "Move:Performed(-1,0)"}));
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_X, true);
    EXPECT_EQ(Frame(), (Calls{"Move:Canceled(0,0)", "Jump:Started(1,0)", "Jump:Performed(1,0)",
                              "Interact:Started(1,0)", "Interact:Performed(1,0)"}));
    // A and X are still down here and no button-up event is sent, so the removal alone has to
    // cancel both actions.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 4;
    input().InjectEvent(removed);
    EXPECT_EQ(Frame(), (Calls{"Jump:Canceled(0,0)", "Interact:Canceled(0,0)"})) << "unplugging releases";
}

TEST_F(InputActions, ADisabledPlayerInputGetsNoCallbacks) {
    h.Find("Player")->GetComponent<engine::PlayerInput>()->SetEnabled(false);
    input().InjectAction("Interact", InputPhase::Started);
    EXPECT_EQ(Frame(), Calls{});
    EXPECT_TRUE(input().interactHeld()) << "the state is still read";
}

TEST_F(InputActions, WindowAndAppEventsResizePauseAndQuit) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 800;
    e.window.data2 = 600;
    input().InjectEvent(e);
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input().InjectEvent(e);
    // The window is already without focus at this point. Pausing is a state that is entered once,
    // so the second reason to pause must not call the component again.
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    input().InjectEvent(e);
    h.Frames(1);
    EXPECT_EQ(engine::GetScreen(h.rt()).windowWidth(), 800);
    EXPECT_EQ(rec().pauses, 1) << "losing focus and minimising is one pause";
    SDL_Event back{};
    back.type = SDL_APP_DIDENTERFOREGROUND;
    input().InjectEvent(back);
    h.Frames(1);
    EXPECT_EQ(rec().resumes, 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    input().InjectEvent(quit);
    h.Frames(1);
    EXPECT_TRUE(h.rt().QuitRequested());
}

// Menu commands, one frame per press, from keys and controller buttons alike.
TEST_F(InputActions, MenuCommandsComeFromKeysAndControllerButtonsForOneFrame) {
    using engine::UiCommand;
    struct Case {
        bool key;
        int code;
        UiCommand command;
    };
    const Case cases[] = {
        {true, SDL_SCANCODE_UP, UiCommand::Up},
        {true, SDL_SCANCODE_DOWN, UiCommand::Down},
        {true, SDL_SCANCODE_LEFT, UiCommand::Left},
        {true, SDL_SCANCODE_RIGHT, UiCommand::Right},
        {true, SDL_SCANCODE_RETURN, UiCommand::Submit},
        {true, SDL_SCANCODE_KP_ENTER, UiCommand::Submit},
        {true, SDL_SCANCODE_SPACE, UiCommand::Submit},
        {true, SDL_SCANCODE_ESCAPE, UiCommand::Cancel},
        {true, SDL_SCANCODE_AC_BACK, UiCommand::Cancel},
        {false, SDL_CONTROLLER_BUTTON_DPAD_UP, UiCommand::Up},
        {false, SDL_CONTROLLER_BUTTON_DPAD_LEFT, UiCommand::Left},
        {false, SDL_CONTROLLER_BUTTON_A, UiCommand::Submit},
        {false, SDL_CONTROLLER_BUTTON_B, UiCommand::Cancel},
        {false, SDL_CONTROLLER_BUTTON_BACK, UiCommand::Cancel},
        {false, SDL_CONTROLLER_BUTTON_START, UiCommand::Cancel},
    };
    for (const Case& c : cases) {
        auto press = [&](bool down) {
            SDL_Event e{};
            if (c.key) {
                e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
                e.key.keysym.scancode = static_cast<SDL_Scancode>(c.code);
            } else {
                e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
                e.cbutton.which = 3;
                e.cbutton.button = static_cast<Uint8>(c.code);
            }
            input().InjectEvent(e);
        };
        press(true);
        h.Frames(1);
        // Goes through all the commands, not just the expected one, so a press that also raised a
        // second command would fail.
        for (int k = 0; k < engine::kUiCommandCount; ++k)
            EXPECT_EQ(input().GetUiCommandDown(static_cast<UiCommand>(k)),
                      static_cast<UiCommand>(k) == c.command)
                << (c.key ? "key " : "button ") << c.code << ", command " << k;
        h.Frames(1);
        EXPECT_FALSE(input().GetUiCommandDown(c.command)) << "held is not pressed again: " << c.code;
        // Let go and stepped before the next case, because several codes give the same command:
        // Return, keypad Enter and Space are all Submit, and each needs a press of its own.
        press(false);
        h.Frames(1);
    }
}

// While a panel has the keys they do not steer; a key held when it closes counts once let go.
TEST_F(InputActions, MenuModeKeepsTheKeysFromTheActionsUntilTheyAreLetGo) {
    Key(SDL_SCANCODE_RIGHT, true);
    // Run for its effect: it delivers the start of the move, so the next frame's list holds just
    // the cancel.
    Frame();
    input().SetMenuMode(true);
    EXPECT_EQ(Frame(), (Calls{"Move:Canceled(0,0)"})) << "a run key held when a panel opens is let go";
    Key(SDL_SCANCODE_SPACE, true);
    EXPECT_EQ(Frame(), Calls{}) << "no jump while the panel has the keys";
    // Space and Right are both still down when menu mode ends. Neither starts its action again,
    // and letting them go then cancels nothing, since nothing was started.
    input().SetMenuMode(false);
    EXPECT_EQ(Frame(), Calls{}) << "the key that closed the panel does not jump";
    Key(SDL_SCANCODE_SPACE, false);
    Key(SDL_SCANCODE_RIGHT, false);
    EXPECT_EQ(Frame(), Calls{});
    Key(SDL_SCANCODE_SPACE, true);
    EXPECT_EQ(Frame(), (Calls{"Jump:Started(1,0)", "Jump:Performed(1,0)"})) << "a new press jumps";
    // Space is still held from the jump above, so opening the menu cancels that jump, while the
    // injected move starts in the same frame although menu mode is on.
    input().InjectAction("Move", InputPhase::Started, {1, 0});
    input().SetMenuMode(true);
    EXPECT_EQ(Frame(), (Calls{"Jump:Canceled(0,0)", "Move:Started(1,0)", "Move:Performed(1,0)"}))
        << "injected actions (tests, bots) are not keys";
}

TEST_F(InputActions, WheelEventsAddUpForTheFrame) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = 1.5f;
    e.wheel.mouseX = 640;
    e.wheel.mouseY = 360;
    input().InjectEvent(e);
    // The event is reused and flipped, so this step counts as +0.25 and the frame's total is 1.5 +
    // 0.25 = 1.75.
    e.wheel.preciseY = -0.25f;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // natural scrolling turns the sign
    input().InjectEvent(e);
    h.Frames(1);
    EXPECT_FLOAT_EQ(input().scrollDelta().y, 1.75f);
    // The wheel event carries window coordinates while the mouse position is in screen
    // coordinates, so the expected value goes through the same conversion instead of being written
    // as fixed numbers.
    engine::Vec2 centre = engine::GetScreen(h.rt()).WindowToScreen({640, 360});
    EXPECT_NEAR(input().mousePosition().x, centre.x, 1e-3);
    h.Frames(1);
    EXPECT_FLOAT_EQ(input().scrollDelta().y, 0) << "one frame only";
}

}  // namespace
