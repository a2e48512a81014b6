#pragma once
// One dialogue of a level: its lines (localization keys in the scene data, translated when
// the component starts), how it is typed, the face's expression after each line and the one
// action that follows its last line.

#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/EnumNames.h"

namespace fakeout {

class DialogueData : public engine::Component {
    ENGINE_COMPONENT(DialogueData)
public:
    // Typing sound and speaking trigger of the face.
    enum class DialogueType { Normal = 0, Angry = 1 };
    // The face's expression once a line is complete; each member's name is a trigger of the face.
    enum class IdleState {
        IdleNormal = 0,
        IdleAngry = 1,
        Sly = 2,
        Thoughtful = 3,
        LaughterNormal = 4,
        LaughterAngry = 5
    };

    // End actions: only the first one set runs, in this order.
    // Reloads the level.
    bool restartLevel = false;
    // Loads the level's "Plus" scene (its name followed by "Plus").
    bool loadPlusLevel = false;
    // Shows the objects of actveObjectsList.
    bool actveObjects = false;
    // Hidden when this component starts, shown by the end action.
    std::vector<engine::Handle<engine::GameObject>> actveObjectsList;
    // Destroys the objects of deleteObjectsList.
    bool deleteObjects = false;
    std::vector<engine::Handle<engine::GameObject>> deleteObjectsList;
    // Keys in the scene data; the texts of the current language once started.
    std::vector<std::string> lines;
    // How the lines are typed: the sound and the face's speaking trigger.
    DialogueType dialogueType = DialogueType::Normal;
    // The face's expression once each line is complete.
    IdleState idleState = IdleState::IdleNormal;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;

    static const std::vector<std::string>& DialogueTypeNames();
    static const std::vector<std::string>& IdleStateNames();
    // The face trigger of an idle state; empty for a value outside the enumeration.
    static std::string IdleTriggerName(IdleState state);
};

}  // namespace fakeout

// Scene files name the members ("Angry", "Sly"); numbers work too.
template <>
struct engine::EnumNames<fakeout::DialogueData::DialogueType> {
    static constexpr bool kDefined = true;
    static const std::vector<std::string>& Names() { return fakeout::DialogueData::DialogueTypeNames(); }
};
template <>
struct engine::EnumNames<fakeout::DialogueData::IdleState> {
    static constexpr bool kDefined = true;
    static const std::vector<std::string>& Names() { return fakeout::DialogueData::IdleStateNames(); }
};
