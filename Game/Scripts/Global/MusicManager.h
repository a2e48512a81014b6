#pragma once
// The long-lived music player: one playlist per scene, started on every scene load, each
// clip crossfading into the next on the other of two sources. The music setting only sets
// the volume; the playlist keeps running while the music is off.

#include <string>
#include <vector>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Routine.h"

namespace fakeout {

class MusicManager : public engine::Component {
    ENGINE_COMPONENT(MusicManager)
public:
    // One scene's playlist, played in order and looped.
    struct SceneMusicData {
        std::string sceneName;
        std::vector<engine::AudioClip> musicClips;
        void Fields(engine::FieldVisitor& f);
    };

    // The playlists, by scene name; a scene without one keeps what plays.
    std::vector<SceneMusicData> sceneMusicList;
    // How long one clip fades into the next, in seconds of game time.
    float crossfadeDuration = 3;
    // How long before the end of a clip the next one starts, in seconds.
    float fadeOutStartBeforeEnd = 5;

    // The live manager; a manager brought by a later scene removes itself.
    static engine::Handle<MusicManager> instance;

    void Fields(engine::FieldVisitor& f) override;
    void Awake() override;

    // Re-reads "MusicOn" and applies it to both sources at once. The menu calls it after the
    // music toggle and after the settings reset.
    void IsMusicOnUpdate();

private:
    engine::AudioSource* AddSource();
    void OnSceneLoaded(const std::string& sceneName);
    void LoadScenePlaylist(const std::string& sceneName);
    void PlayClipWithCrossfade(const engine::AudioClip& clip);
    engine::Routine Crossfade(engine::Handle<engine::AudioSource> from,
                              engine::Handle<engine::AudioSource> to, float duration);
    engine::Routine WaitAndPlayNext(float clipLength);
    // Completes a running fade at once, so that its end cannot stop a source that has since
    // been given the next clip.
    void FinishCrossfade();

    engine::Handle<engine::AudioSource> sourceA;
    engine::Handle<engine::AudioSource> sourceB;
    bool isAPlaying = true;
    int currentClipIndex = 0;
    std::vector<engine::AudioClip> currentPlaylist;
    bool isMusicOn = true;

    engine::RoutineHandle crossfadeRoutine;
    engine::RoutineHandle nextClipRoutine;
    engine::Handle<engine::AudioSource> fadingOut;
    engine::Handle<engine::AudioSource> fadingIn;
};

}  // namespace fakeout
