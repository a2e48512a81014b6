#pragma once
// The game's level list, read from where the game reads it: the `Levels` component of the
// first scene. Tests and tools take the list from here instead of keeping a copy.

#include <string>
#include <vector>

namespace fakeout::test {

// The scene that starts the game and holds the long-lived managers and the level list.
inline constexpr const char* kFirstScene = "Boot";

// `Levels.scenes` of the first scene, in order. Fails the calling test when it cannot be read.
std::vector<std::string> LevelScenes();

// Every playable scene: the listed levels, each followed by its "Plus" and "Back" twins that
// exist as scene files, then the example level "SampleScene".
std::vector<std::string> AllLevelScenes();

}  // namespace fakeout::test
