#include "Game/Scripts/Global/MusicManager.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Prefs.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Game/Scripts/Global/PrefKeys.h"
#include "Game/Scripts/Global/SingleInstance.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(MusicManager);

engine::Handle<MusicManager> MusicManager::instance;

void MusicManager::SceneMusicData::Fields(engine::FieldVisitor& f) {
    f("sceneName", sceneName);
    f("musicClips", musicClips);
}

void MusicManager::Fields(engine::FieldVisitor& f) {
    f("sceneMusicList", sceneMusicList);
    f("crossfadeDuration", crossfadeDuration);
    f("fadeOutStartBeforeEnd", fadeOutStartBeforeEnd);
}

void MusicManager::Awake() {
    isMusicOn = prefs().GetInt(prefkeys::kMusicOn, 1) == 1;
    if (!ClaimSingleInstance(*this, instance)) return;

    sourceA.Reset(AddSource());
    sourceB.Reset(AddSource());

    runtime().AddSceneLoadedListener(*this, [this](const std::string& name) { OnSceneLoaded(name); });
    LoadScenePlaylist(runtime().ActiveSceneName());
}

engine::AudioSource* MusicManager::AddSource() {
    // Made through the registry: the source's private parts are complete only in the audio
    // module, so it cannot be constructed here.
    const engine::ComponentInfo* info = engine::ComponentRegistry::Get().Find(engine::AudioSource::kTypeName);
    if (!info) return nullptr;
    auto* source = static_cast<engine::AudioSource*>(gameObject()->AddComponent(info->create()));
    source->loop = false;
    return source;
}

void MusicManager::OnSceneLoaded(const std::string& sceneName) {
    LoadScenePlaylist(sceneName);
}

void MusicManager::LoadScenePlaylist(const std::string& sceneName) {
    // What plays goes on at the volume it has; only the fade and the wait stop.
    StopAllRoutines();

    auto entry = std::find_if(sceneMusicList.begin(), sceneMusicList.end(),
                              [&](const SceneMusicData& d) { return d.sceneName == sceneName; });
    if (entry == sceneMusicList.end()) return;

    // A clip that could not be loaded would stop the music for good at its turn, so it is
    // left out; the scene loader has already named the file that failed.
    std::vector<engine::AudioClip> clips;
    for (const auto& clip : entry->musicClips)
        if (clip) clips.push_back(clip);
    // Once per scene: the line names the scene.
    if (clips.size() != entry->musicClips.size()) {
        log().WarnOnce(
            this, "MusicManager on \"" + gameObject()->Path() + "\": the playlist of scene \"" + sceneName +
                      "\" has " +
                      engine::FormatNumber(static_cast<int>(entry->musicClips.size() - clips.size())) +
                      " missing clip(s) in sceneMusicList; they are skipped");
    }
    if (clips.empty()) return;

    currentPlaylist = std::move(clips);
    currentClipIndex = 0;
    PlayClipWithCrossfade(currentPlaylist[0]);
}

void MusicManager::PlayClipWithCrossfade(const engine::AudioClip& clip) {
    FinishCrossfade();
    engine::Handle<engine::AudioSource> outgoing = isAPlaying ? sourceA : sourceB;
    engine::Handle<engine::AudioSource> incoming = isAPlaying ? sourceB : sourceA;
    if (!outgoing || !incoming) return;  // removed from outside; nothing left to play on

    incoming->clip = clip;
    incoming->volume = 0;
    incoming->Stop();
    incoming->Play();

    fadingOut = outgoing;
    fadingIn = incoming;
    crossfadeRoutine = StartRoutine(Crossfade(outgoing, incoming, crossfadeDuration));
    nextClipRoutine = StartRoutine(WaitAndPlayNext(clip.length()));
    isAPlaying = !isAPlaying;
}

void MusicManager::FinishCrossfade() {
    if (!crossfadeRoutine.IsRunning()) return;
    crossfadeRoutine.Stop();
    if (engine::AudioSource* from = fadingOut.Get()) {
        from->Stop();
        if (isMusicOn) from->volume = 1;
    }
    if (engine::AudioSource* to = fadingIn.Get(); to && isMusicOn) to->volume = 1;
}

engine::Routine MusicManager::Crossfade(engine::Handle<engine::AudioSource> from,
                                        engine::Handle<engine::AudioSource> to, float duration) {
    float t = 0;
    while (t < duration) {
        if (isMusicOn) {
            const float c = std::clamp(t / duration, 0.0f, 1.0f);
            if (from) from->volume = 1 - c;
            if (to) to->volume = c;
        }
        t += time().deltaTime;
        co_await engine::WaitForFrame();
    }
    // With no fade at all the loop never raised the new clip, which would stay silent.
    if (duration <= 0 && isMusicOn && to) to->volume = 1;
    if (from) {
        from->Stop();
        if (isMusicOn) from->volume = 1;
    }
}

engine::Routine MusicManager::WaitAndPlayNext(float clipLength) {
    co_await engine::WaitForSeconds(clipLength - fadeOutStartBeforeEnd);
    if (currentPlaylist.empty()) co_return;
    currentClipIndex = (currentClipIndex + 1) % static_cast<int>(currentPlaylist.size());
    PlayClipWithCrossfade(currentPlaylist[static_cast<size_t>(currentClipIndex)]);
}

void MusicManager::IsMusicOnUpdate() {
    isMusicOn = prefs().GetInt(prefkeys::kMusicOn, 1) == 1;
    const float volume = isMusicOn ? 1.0f : 0.0f;
    if (sourceA) sourceA->volume = volume;
    if (sourceB) sourceB->volume = volume;
}

}  // namespace fakeout
