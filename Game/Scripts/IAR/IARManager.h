#pragma once
// The long-lived holder of the rating link: a menu button opens the game's page in the
// platform's app store, so that the player can rate it.

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace fakeout {

class IARManager : public engine::Component {
    ENGINE_COMPONENT(IARManager)
public:
    // The live manager; a manager brought by a later scene removes itself.
    static engine::Handle<IARManager> Instance;

    static void DeclareMethods(engine::MethodTable<IARManager>& m);
    void Awake() override;

    // Opens the store address prefix followed by the app's identifier (both app settings);
    // without a prefix the platform refuses the address and logs why.
    void OpenRatePage();
};

}  // namespace fakeout
