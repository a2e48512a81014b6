#pragma once
// The module that advances every animator in the animation phase of the frame, and the
// cache of parsed controllers (one parse per file and runtime, shared by all animators).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/Runtime.h"

namespace engine {

class AnimationModule : public Module {
public:
    explicit AnimationModule(Runtime& runtime) : runtime_(runtime) {}

    // The controller of a data file, parsed once; null (with one error for the whole run)
    // when the file is missing or its data is bad.
    std::shared_ptr<const AnimatorController> Load(const std::string& path);
    // Parses controller text under the given path, replacing what the cache holds; for tests
    // and tools. Null (with an error) when the data is bad.
    std::shared_ptr<const AnimatorController> AddController(const std::string& path, const std::string& text);

    void Register(Animator& animator);
    // A number no other controller binding of this runtime has had (parameter ids carry it).
    unsigned NextBinding() { return ++bindings_; }
    void UpdateAnimation() override;

private:
    Runtime& runtime_;
    std::map<std::string, std::shared_ptr<const AnimatorController>> cache_;
    std::vector<Handle<Animator>> animators_;
    unsigned bindings_ = 0;
};

// The module's pass: advances animators[0, count) that are active and enabled by this frame of
// the runtime's clocks, in order, beside the animator's own code so that its step inlines. The
// list is read by index, as a tick may register a new animator (a child switched on). An animator
// resting where its tick would change nothing seen is passed by. True when a handle read empty.
bool TickAnimators(const std::vector<Handle<Animator>>& animators, size_t count, const Time& time);

}  // namespace engine
