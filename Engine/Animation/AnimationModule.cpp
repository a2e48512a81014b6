/*
 * Parses each controller file at most once per path through Load, and ticks the registered
 * animators on every animation update. Load and AddController fill one cache, whose entries are
 * shared pointers that animators hold as well.
 */
#include "Engine/Animation/AnimationModule.h"

namespace engine {

std::shared_ptr<const AnimatorController> AnimationModule::Load(const std::string& path) {
    auto it = cache_.find(path);
    if (it != cache_.end()) return it->second;
    std::string text, error;
    std::shared_ptr<const AnimatorController> parsed;
    if (!runtime_.data().ReadText(path, text, error)) {
        runtime_.log().Error("animator controller " + path + ": " + error);
    } else {
        parsed = ParseAnimatorController(path, text, error);
        if (!parsed) runtime_.log().Error("animator controller " + error);
    }
    // Failures are kept too: every animator on a bad file stays idle, reported once.
    cache_[path] = parsed;
    return parsed;
}

std::shared_ptr<const AnimatorController> AnimationModule::AddController(const std::string& path,
                                                                         const std::string& text) {
    std::string error;
    auto parsed = ParseAnimatorController(path, text, error);
    if (!parsed) runtime_.log().Error("animator controller " + error);
    // Bad text replaces even a good entry with null. Animators already bound keep the old
    // controller through their own shared pointer.
    cache_[path] = parsed;
    return parsed;
}

void AnimationModule::Register(Animator& animator) {
    animators_.Add(animator);
}

void AnimationModule::UpdateAnimation() {
    animators_.Tick(runtime_.time());
}

void InstallAnimation(Runtime& runtime) {
    // Awake registers an animator only if it finds this module, so one woken earlier is not listed
    // for ticking.
    runtime.AddModule<AnimationModule>(runtime);
}

}  // namespace engine
