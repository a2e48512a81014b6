#pragma once
// A platform that travels from waypoint to waypoint (the children of `moveTargetDots`, in
// child order), carries the character and boxes standing in its trigger area, and draws
// its own track (dot markers joined by bars) when the level starts.
//
// The first leg heads for waypoint 1 from wherever the scene placed the platform. Legs are
// speed-based tweens of the world position in game time, each after `dotDelayTime`.

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Math.h"
#include "Engine/Tween/Tween.h"
#include "Interact/WaypointMode.h"

namespace fakeout {

class MovePlatform : public engine::Component {
    ENGINE_COMPONENT(MovePlatform)
public:
    // Draw the track at start.
    bool bgActive = true;
    // What follows the last waypoint: loop, turn back or jump to the first.
    WaypointMode rotationType = WaypointMode::Loop;
    // Curve of every leg; the tween facility's own default unless the scene picks one.
    engine::Ease ease = engine::Ease::OutQuad;
    // Wait before every leg, in seconds of game time.
    float dotDelayTime = 0;
    // Travel speed, in world units per second; the scene sets it.
    float speed = 0;
    // Holder whose children are the waypoints; detached at start so they stay put.
    engine::Handle<engine::GameObject> moveTargetDots;
    // Marker drawn at every waypoint.
    engine::Handle<engine::GameObject> endPoint;
    // Segment drawn between waypoints; its sprite renderer's drawn size is set to the length.
    engine::Handle<engine::GameObject> bar;

    // Depth offsets of the track copies behind the platform, in world units.
    static constexpr float kDotDepth = 4.1f;
    static constexpr float kBarDepth = 4.2f;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    int ActiveDot() const { return activeDot; }
    bool MoveActive() const { return moveActive; }
    bool Reverse() const { return reverse; }

private:
    bool Move();
    void Arrive();
    void BGCreate();
    void CreateBar(engine::Vec3 a, engine::Vec3 b);

    int activeDot = 1;
    bool moveActive = false;
    bool reverse = false;
};

}  // namespace fakeout
