#pragma once
// The keys of the stored preferences. Saved files use these names; never rename one.

#include <string>
#include <string_view>

namespace fakeout::prefkeys {

// 1 or 0; a missing key counts as on.
inline constexpr const char* kSoundOn = "SoundOn";
inline constexpr const char* kMusicOn = "MusicOn";
inline constexpr const char* kVibrationOn = "VibrationOn";
// The scene name of the level entered last.
inline constexpr const char* kCurrentLevel = "CurrentLevel";
// The code of the chosen language ("en", "ja", ...).
inline constexpr const char* kLanguage = "Language";

// The best star count of a level, under "<scene>Stars".
inline std::string StarsKey(std::string_view scene) {
    std::string key(scene);
    key.append("Stars");
    return key;
}

// How many times a dialogue trigger has played, under "<scene><object>_PlayCount".
inline std::string PlayCountKey(std::string_view scene, std::string_view object) {
    std::string key(scene);
    key.append(object).append("_PlayCount");
    return key;
}

}  // namespace fakeout::prefkeys
