#pragma once
// The ordered list of level scene names. A name's position gives the level's number and
// its successor; other components find the list by the tag "Levels".

#include <string>
#include <vector>

#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"

namespace fakeout {

class Levels : public engine::Component {
    ENGINE_COMPONENT(Levels)
public:
    std::vector<std::string> scenes;

    static engine::Handle<Levels> Instance;

    void Fields(engine::FieldVisitor& f) override { f("scenes", scenes); }
    void Awake() override;

    // Position of a scene name in the list, or -1.
    int IndexOf(const std::string& sceneName) const;
};

}  // namespace fakeout
