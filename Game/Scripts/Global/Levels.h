#pragma once
// The ordered list of level scene names. A name's position gives the level's number and
// its successor; other components find the list by the tag "Levels".

#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace fakeout {

class Levels : public engine::Component {
    ENGINE_COMPONENT(Levels)
public:
    // The level scenes in playing order, by scene name.
    std::vector<std::string> scenes;

    // The live list; a list brought by a later scene removes itself.
    static engine::Handle<Levels> Instance;

    void Fields(engine::FieldVisitor& f) override;
    void Awake() override;

    // Position of a scene name in the list, or -1.
    int IndexOf(const std::string& sceneName) const;
};

}  // namespace fakeout
