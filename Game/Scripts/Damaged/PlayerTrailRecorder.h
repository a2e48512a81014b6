#pragma once
// Records where the character has been: every tenth of a second a sample of its position,
// vertical speed and ground contact, keeping the last ten seconds. A GhostFollower replays it.

#include <deque>
#include <memory>
#include <queue>

#include "Engine/Core/BlockPool.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"

namespace engine {
class Rigidbody2D;
}

namespace fakeout {

class PlayerTrailRecorder : public engine::Component {
    ENGINE_COMPONENT(PlayerTrailRecorder)
public:
    // Least time between two samples, in seconds of game time.
    float recordInterval = 0.1f;
    // Samples older than this are dropped, in seconds.
    float maxRecordTime = 10;
    // Where the downward ground ray starts, from the object's position, in world units. The
    // character's root sits half a unit above its feet, so its scenes move the ray down to them.
    engine::Vec2 groundCheckOffset{0, 0};

    // Length of the downward ground ray, in world units.
    static constexpr float kGroundCheckDistance = 0.1f;

    // One sample; built once and shared, never changed.
    class TrailPoint {
    public:
        TrailPoint(engine::Vec2 position_, float velocityY_, bool isGrounded_, float timestamp_)
            : position(position_), velocityY(velocityY_), isGrounded(isGrounded_), timestamp(timestamp_) {}
        engine::Vec2 position;
        float velocityY;
        bool isGrounded;
        float timestamp;  // game clock when taken
    };
    using Point = std::shared_ptr<const TrailPoint>;
    // Oldest first. Samples and queue blocks of the recorder's own trail are recycled; a copy
    // uses the plain heap.
    class Trail : public std::queue<Point, std::deque<Point, engine::PoolAllocator<Point>>> {
    public:
        using queue::queue;
        const container_type& Samples() const { return c; }
    };

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;

    // A copy of the samples, oldest first; the caller walks its own copy.
    Trail GetTrail() const { return trailPoints; }
    // The samples themselves, oldest first, for a reader that walks them within one frame.
    const Trail& RecordedTrail() const { return trailPoints; }
    // True when a collider of the layer "Ground" lies within a tenth of a unit below.
    bool CheckGround();

private:
    float recordTimer = 0;
    std::shared_ptr<engine::BlockPool> pool_ = std::make_shared<engine::BlockPool>();
    Trail trailPoints{Trail::container_type(engine::PoolAllocator<Point>(pool_))};
    engine::Handle<engine::Rigidbody2D> rb;
};

}  // namespace fakeout
