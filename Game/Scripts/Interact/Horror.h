#pragma once
// A scare: keeps its first child hidden until the character walks into its trigger area, then
// shows it for the rest of the scene.

#include "Engine/Core/Component.h"

namespace fakeout {

class Horror : public engine::Component {
    ENGINE_COMPONENT(Horror)
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace fakeout
