#pragma once
// The loading screen's word followed by zero to three dots that cycle in game time.

#include <string>

#include "Engine/Core/Component.h"

namespace engine {
class Text;
}

namespace fakeout {

class LoadingTextAnimation : public engine::Component {
    ENGINE_COMPONENT(LoadingTextAnimation)
public:
    // The label that shows the word and its dots.
    engine::Handle<engine::Text> loadingText;
    // Time between two dot steps, in seconds.
    float animationSpeed = 0.5f;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;

    int DotCount() const { return dotCount_; }

private:
    std::string baseText = "Loading";
    float timer = 0;
    int dotCount_ = 0;
    bool missingLabel_ = false;
};

}  // namespace fakeout
