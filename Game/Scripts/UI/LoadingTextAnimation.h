#pragma once

#include <string>

#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/UI.h"

namespace fakeout {

// The loading screen's word followed by zero to three dots that cycle in game time.
class LoadingTextAnimation : public engine::Component {
    ENGINE_COMPONENT(LoadingTextAnimation)
public:
    engine::Handle<engine::Text> loadingText;
    float animationSpeed = 0.5f;

    void Fields(engine::FieldVisitor& f) override {
        f("loadingText", loadingText);
        f("animationSpeed", animationSpeed);
    }
    void Start() override;
    void Update() override;

    int dotCount() const { return dotCount_; }

private:
    std::string baseText = "Loading";
    float timer = 0;
    int dotCount_ = 0;
    bool missingLabel_ = false;
};

}  // namespace fakeout
