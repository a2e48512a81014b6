/*
 * Gives each tag one shared spelling, as compile-time views of string literals. Being inline
 * constants, they can be included from many source files without duplicate definitions, and
 * nothing is built at start-up. Components use them either to look objects up in the scene or to
 * test what has touched them.
 */
#pragma once
// The tags the game's code looks objects up by. Scene files set the same names in "tag".

#include <string_view>

namespace fakeout::tags {

// Bounces on a BouncingFloor and presses a ButtonController.
inline constexpr std::string_view kPlayer = "Player";
inline constexpr std::string_view kPlayerInputs = "PlayerInputs";
inline constexpr std::string_view kPlayerSprite = "PlayerSprite";
inline constexpr std::string_view kPlayerEffect = "PlayerEffect";
inline constexpr std::string_view kIsGroundedController = "IsGroundedController";
inline constexpr std::string_view kLoaderController = "LoaderController";
inline constexpr std::string_view kLevels = "Levels";
inline constexpr std::string_view kDialogueManager = "DialogueManager";
inline constexpr std::string_view kHeartManager = "HeartManager";
inline constexpr std::string_view kCoinManager = "CoinManager";
inline constexpr std::string_view kCoinImages = "CoinImages";
inline constexpr std::string_view kDeadObject = "DeadObject";
inline constexpr std::string_view kMainCamera = "MainCamera";
inline constexpr std::string_view kCanvas = "Canvas";
inline constexpr std::string_view kGamePanel = "GamePanel";
inline constexpr std::string_view kDeadPanel = "DeadPanel";
// SoundManager::PlaySFX looks for this tag at each call and plays nothing while an object with it
// is found, so giving it to another object would mute sound effects.
inline constexpr std::string_view kNextLevelPanel = "NextLevelPanel";
inline constexpr std::string_view kJumpButton = "JumpButton";
inline constexpr std::string_view kInteractButton = "InteractButton";
inline constexpr std::string_view kDoor = "Door";
inline constexpr std::string_view kLock = "Lock";
// Presses a floor button just as the player does; in addition, it is what can start the button's
// scaling loop.
inline constexpr std::string_view kBox = "Box";
inline constexpr std::string_view kEnemy = "Enemy";
inline constexpr std::string_view kGround = "Ground";
inline constexpr std::string_view kIceGround = "IceGround";
inline constexpr std::string_view kGravity = "Gravity";
inline constexpr std::string_view kStaticSpike = "StaticSpike";
inline constexpr std::string_view kUntagged = "Untagged";
inline constexpr std::string_view kChicken = "Chicken";
inline constexpr std::string_view kMiniBox = "MiniBox";
inline constexpr std::string_view kEgg = "Egg";
inline constexpr std::string_view kPausedPanel = "PausedPanel";
inline constexpr std::string_view kResetPanel = "ResetPanel";
inline constexpr std::string_view kLanguagePanel = "LanguagePanel";
inline constexpr std::string_view kWind = "Wind";
// ResetPlayCountButton finds the triggers by this tag and builds each preference key from the
// object's name, so a trigger without the tag keeps its count.
inline constexpr std::string_view kDialogueObject = "DialogueObject";

}  // namespace fakeout::tags
