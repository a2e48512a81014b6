#pragma once
// Lets the player draw a trail of small platforms by dragging a finger (or the mouse) over the
// screen, up to maxPlatforms of them in the whole scene; a label shows the share left ("%75").

#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Math.h"

namespace engine {
class Camera;
class GameObject;
class Text;
}  // namespace engine

namespace fakeout {

class DrawPlatformPath : public engine::Component {
    ENGINE_COMPONENT(DrawPlatformPath)
public:
    // One drawn platform; copies go to the top level of the scene.
    engine::Handle<engine::GameObject> platformTemplate;
    // Most platforms that can be drawn in the scene, a count.
    int maxPlatforms = 20;
    // The label that shows the share of platforms left.
    engine::Handle<engine::Text> drawLimitText;

    // A new platform needs more than this distance from the last one, in world units.
    static constexpr float kMinDistance = 0.2f;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;

    int DrawnCount() const { return static_cast<int>(points.size()); }
    // The label's text for a number of drawn platforms: "%" and the share left, rounded.
    static std::string LimitText(int drawn, int maxPlatforms);

private:
    void UpdateDrawLimitUI();

    std::vector<engine::Vec2> points;
    engine::Handle<engine::Camera> mainCamera;
    engine::Vec2 lastPoint{};
};

}  // namespace fakeout
