/*
 * Update appends a sample to the back of a queue whenever the interval has run out, then drops
 * expired ones from the front, which keeps the trail in time order for readers. Start warms the
 * block pool that the samples and the queue both draw on.
 */
#include "Game/Scripts/Damaged/PlayerTrailRecorder.h"

#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/Physics2D.h"
#include "Engine/Physics/Rigidbody2D.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(PlayerTrailRecorder);

void PlayerTrailRecorder::Fields(engine::FieldVisitor& f) {
    f("recordInterval", recordInterval);
    f("maxRecordTime", maxRecordTime);
    f("groundCheckOffset", groundCheckOffset);
}

void PlayerTrailRecorder::Start() {
    // Fill the pool with as many samples and queue blocks as the trail will hold, so that
    // recording allocates nothing from the first frame on.
    if (trailPoints.empty() && recordInterval > 0 && maxRecordTime > 0 &&
        maxRecordTime / recordInterval < 1e4f) {
        // With the defaults, 10 / 0.1 plus 2 makes 102 placeholder samples, popped again at once
        // so that their blocks can be reused. The checks above rule out a zero divisor and huge
        // counts; recording still works without this warm-up.
        const int capacity = static_cast<int>(maxRecordTime / recordInterval) + 2;
        for (int i = 0; i < capacity; ++i)
            trailPoints.push(std::allocate_shared<const TrailPoint>(engine::PoolAllocator<TrailPoint>(pool_),
                                                                    engine::Vec2{}, 0.0f, false, 0.0f));
        while (!trailPoints.empty()) trailPoints.pop();
    }
    rb.Reset(gameObject()->GetComponent<engine::Rigidbody2D>());
    if (!rb)
        log().ErrorOnce(this, "PlayerTrailRecorder on \"" + gameObject()->Path() + "\" in scene \"" +
                                  runtime().ActiveSceneName() +
                                  "\": its object has no Rigidbody2D; vertical speeds read 0");
}

void PlayerTrailRecorder::Update() {
    const engine::Time& clock = time();
    recordTimer += clock.deltaTime;
    if (recordTimer >= recordInterval) {
        // Back to zero rather than less one interval: a sample at the first frame after each interval.
        recordTimer = 0;
        const float velocityY = rb ? rb->velocity().y : 0.0f;
        trailPoints.push(std::allocate_shared<const TrailPoint>(
            engine::PoolAllocator<TrailPoint>(pool_), transform().position().xy(), velocityY, CheckGround(),
            static_cast<float>(clock.time)));
    }
    // Expiry runs every frame, not only when a sample is taken. Keep maxRecordTime above the
    // followDelay of any ghost reading this trail, or it finds no sample old enough and stands
    // still.
    const auto now = static_cast<float>(clock.time);
    while (!trailPoints.empty() && now - trailPoints.front()->timestamp > maxRecordTime) trailPoints.pop();
}

bool PlayerTrailRecorder::CheckGround() {
    const engine::Vec2 origin = transform().position().xy() + groundCheckOffset;
    // The mask limits the ray to one layer, so colliders on other layers never count as ground.
    const int ground = engine::LayerMask(runtime(), "Ground");
    return static_cast<bool>(
        engine::Physics2D(runtime()).Raycast(origin, {0, -1}, kGroundCheckDistance, ground));
}

}  // namespace fakeout
