/*
 * Takes the player through the door in one timed sequence. Trigger events keep doorOpen in step
 * with the player's presence, and Update turns an interact press during that time into a single
 * run of DoorEnter. That routine freezes and hides the character, waits, then works out the scene
 * name from the level list and the stored current level and passes it to the loader. The tagged
 * objects it relies on are looked up once in Start, and a missing one is skipped or logged when
 * needed.
 */
#include "Interact/OtherDoor.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Prefs.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/Render/Renderers.h"
#include "Global/Levels.h"
#include "Global/LoaderController.h"
#include "Global/PrefKeys.h"
#include "Global/Tags.h"
#include "Player/CharacterLooks.h"
#include "Player/PlayerGlobalController.h"
#include "Player/PlayerInputs.h"
#include "UI/InteractButton.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(OtherDoor);

namespace {

// The door's log lines, kept as the game has always written them (U+FFFD where its Turkish
// letters were lost).
constexpr const char* kArrived = "Player girdi";
constexpr const char* kLeft = "Player \uFFFD\uFFFDkt\uFFFD";
constexpr const char* kPressed = "Kap\uFFFD a\uFFFD\uFFFDld\uFFFD Bas\uFFFDld\uFFFD";
constexpr const char* kRedirected = "Kap\uFFFD a\uFFFD\uFFFDld\uFFFD Y\uFFFDnlendirildi";

// Cuts "Back" out wherever it stands, not just at the end: "CaveBack" becomes "Cave" and
// "BackCave" also becomes "Cave". A name without it comes back unchanged.
std::string WithoutBack(std::string name) {
    const std::string back = "Back";
    for (size_t at = name.find(back); at != std::string::npos; at = name.find(back, at))
        name.erase(at, back.size());
    return name;
}

}  // namespace

void OtherDoor::Fields(engine::FieldVisitor& f) {
    f("goBackwards", goBackwards);
}

void OtherDoor::Start() {
    engine::Runtime& rt = runtime();
    levels.Reset(rt.FindComponentWithTag<Levels>(tags::kLevels));
    interactButton.Reset(rt.FindComponentWithTag<InteractButton>(tags::kInteractButton));
    player.Reset(rt.FindWithTag(tags::kPlayer));
    playerInputs.Reset(rt.FindComponentWithTag<PlayerInputs>(tags::kPlayerInputs));
    loaderController.Reset(rt.FindComponentWithTag<LoaderController>(tags::kLoaderController));
}

void OtherDoor::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.gameObject()->CompareTag(tags::kPlayer)) return;
    log().Info(kArrived);
    if (interactButton) interactButton->ButtonActive();
    doorOpen = true;
}

void OtherDoor::OnTriggerExit2D(engine::Collider2D& other) {
    if (!other.gameObject()->CompareTag(tags::kPlayer)) return;
    log().Info(kLeft);
    if (interactButton) interactButton->ButtonPasive();
    doorOpen = false;
}

void OtherDoor::Update() {
    if (!doorOpen || entered_ || !playerInputs || !playerInputs->isInteractPressed) return;
    log().Info(kPressed);
    // Clearing the shared flag uses up the press, so code that reads it afterwards does not act on
    // the same one.
    playerInputs->isInteractPressed = false;
    doorOpen = false;
    // Never reset, so walking back in can set doorOpen again but Update no longer reacts.
    entered_ = true;
    StartRoutine(DoorEnter());
}

void OtherDoor::FreezeAndHide() {
    engine::GameObject* body = player.Get();
    // With no player found there is nothing to freeze, and DoorEnter still goes on to load the
    // scene.
    if (!body) return;
    if (auto* driver = body->GetComponent<PlayerGlobalController>()) driver->SetEnabled(false);
    // Body type and colliders stay: the character waits, weightless, where it stands.
    if (auto* rb = body->GetComponent<engine::Rigidbody2D>()) {
        rb->SetGravityScale(0);
        rb->SetVelocity({0, 0});
    }
    HideCharacterLooks(*body);
}

std::string OtherDoor::Destination(const std::vector<std::string>& scenes, bool hasCurrent,
                                   const std::string& current, bool goBackwards) {
    // Also the path taken when no Levels object was found, as DoorEnter then passes an empty list;
    // front() below needs at least one entry.
    if (scenes.empty()) return "StartPage";
    const std::string& stored = hasCurrent ? current : scenes.front();
    // The match is exact. With "Cave" and "Mine" listed and "Mine" stored, the door leads to
    // "MineBack", or to "Mine" when going back; a stored "MineBack" that is not itself listed ends
    // at "StartPage".
    auto it = std::find(scenes.begin(), scenes.end(), stored);
    if (it == scenes.end()) return "StartPage";
    return goBackwards ? WithoutBack(*it) : *it + "Back";
}

engine::Routine OtherDoor::DoorEnter() {
    FreezeAndHide();
    // The level list and the stored level are read after this wait, so their values at load time
    // decide the destination, not those at the press.
    co_await engine::WaitForSeconds(kEnterSeconds);

    log().Info(kRedirected);
    std::vector<std::string> scenes;
    if (levels)
        scenes = levels->scenes;
    else
        log().Error("OtherDoor \"" + gameObject()->Path() +
                    "\": no object tagged \"Levels\"; going to \"StartPage\"");
    engine::Prefs& p = prefs();
    const std::string scene = Destination(scenes, p.HasKey(prefkeys::kCurrentLevel),
                                          p.GetString(prefkeys::kCurrentLevel, ""), goBackwards);
    if (loaderController)
        loaderController->LoadScene(scene);
    else
        log().Error("OtherDoor \"" + gameObject()->Path() + "\" in scene \"" + runtime().ActiveSceneName() +
                    "\": no object tagged \"LoaderController\"; cannot load \"" + scene + "\"");
}

}  // namespace fakeout
