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

// The animators a module advances, in the order they registered, as their working states.
// No pointer on it dangles: a working state takes itself off the list when it dies (its slot is
// emptied, and the list closed up after the next pass), and a list that dies first tells every
// state on it to forget it.
class AnimatorList {
public:
    AnimatorList() = default;
    AnimatorList(const AnimatorList&) = delete;
    AnimatorList& operator=(const AnimatorList&) = delete;
    ~AnimatorList();

    void Add(Animator& animator);  // once: a second call does nothing
    void Remove(Animator::Impl& impl);
    // The module's pass: advances the animators that are active and enabled by this frame of the
    // runtime's clocks, in order, beside the animator's own code so that its step inlines. Only
    // those listed when it starts run (a tick may list a new one: a child switched on), and the
    // list is read by index, as it may grow under the pass. An animator resting where its tick
    // would change nothing seen is passed by.
    void Tick(const Time& time);

private:
    std::vector<Animator::Impl*> impls_;
    bool holes_ = false;  // some slot was emptied by an animator that died
};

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
    AnimatorList animators_;
    unsigned bindings_ = 0;
};

}  // namespace engine
