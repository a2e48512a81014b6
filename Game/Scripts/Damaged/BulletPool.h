#pragma once
// The bullets of one gun, made when the pool is created and parked inactive far outside the
// level, so that firing only activates, moves and queues objects. An empty queue makes one more
// bullet, which joins the pool when it comes back; past a bound the bullet longest in flight is
// taken back instead, so bullets that never meet a return tag cannot pile up without end.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "Engine/Core/Component.h"

namespace fakeout {

class BulletPool : public engine::Component {
    ENGINE_COMPONENT(BulletPool)
public:
    // Copied to make bullets; it carries a Bullet, one motion component and, to hurt, a kill component.
    engine::Handle<engine::GameObject> bulletTemplate;
    // Bullets made when the pool is created, a count.
    int poolSize = 100;

    // Where the waiting bullets are parked (x, in world units).
    static constexpr float kParkingX = -1000;
    // How many bullets beyond poolSize a pool may make while none come back.
    static constexpr int kExtraBullets = 100;

    void Fields(engine::FieldVisitor& f) override;
    void Awake() override;

    // A bullet, active; nullptr only when the template is unusable.
    engine::GameObject* GetBullet();
    // Deactivates the bullet and queues it again.
    void ReturnBullet(engine::GameObject& bullet);

    size_t Queued() const { return bulletQueue.size(); }
    size_t Made() const { return bullets.size(); }

private:
    bool TemplateUsable();
    engine::GameObject* MakeBullet();

    std::deque<engine::Handle<engine::GameObject>> bulletQueue;
    // Every bullet this pool made, with the number of the shot that last took it out.
    struct MadeBullet {
        engine::Handle<engine::GameObject> bullet;
        uint64_t shot = 0;
    };
    std::vector<MadeBullet> bullets;
    uint64_t shots = 0;
    bool templateChecked = false;
    bool templateOk = false;
};

}  // namespace fakeout
