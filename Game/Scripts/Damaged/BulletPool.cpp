/*
 * Keeps a gun's bullets in two lists: bulletQueue holds those waiting, bullets records those made.
 * Awake fills both, GetBullet takes from the queue's front, and ReturnBullet puts a bullet at its
 * back. When the queue is empty, GetBullet makes a bullet or, at the bound, reuses one in flight.
 * It sets neither position nor rotation.
 */
#include "Game/Scripts/Damaged/BulletPool.h"

#include <algorithm>
#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Game/Scripts/Damaged/Bullet.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(BulletPool);

void BulletPool::Fields(engine::FieldVisitor& f) {
    f("bulletTemplate", bulletTemplate);
    f("poolSize", poolSize);
}

void BulletPool::Awake() {
    if (!TemplateUsable()) return;
    for (int i = 0; i < poolSize; ++i) {
        engine::GameObject* bullet = MakeBullet();
        bullet->SetActive(false);
        bulletQueue.emplace_back(bullet);
    }
}

bool BulletPool::TemplateUsable() {
    // The full check and its error message happen once; later calls reuse the result but still
    // test the handle, which may have become empty since.
    if (templateChecked) return templateOk && bulletTemplate;
    templateChecked = true;
    std::string why;
    if (!bulletTemplate)
        why = "bulletTemplate is not set";
    else if (!bulletTemplate->GetComponent<Bullet>())
        why = "bulletTemplate \"" + bulletTemplate->Path() +
              "\" has no Bullet on its root, so its copies could never "
              "come back";
    templateOk = why.empty();
    if (!templateOk)
        log().Error("BulletPool on \"" + gameObject()->Path() + "\" in scene \"" +
                    runtime().ActiveSceneName() + "\": " + why + "; the gun fires nothing");
    return templateOk;
}

engine::GameObject* BulletPool::MakeBullet() {
    engine::GameObject* bullet = runtime().Instantiate(*bulletTemplate, {kParkingX, 0, 0}, 0);
    // Relies on TemplateUsable having found a Bullet on the template, so both callers check that
    // first.
    bullet->GetComponent<Bullet>()->bulletPool.Reset(this);
    bullets.push_back({engine::Handle<engine::GameObject>(bullet), 0});
    return bullet;
}

engine::GameObject* BulletPool::GetBullet() {
    if (!TemplateUsable()) return nullptr;
    engine::GameObject* bullet = nullptr;
    // A bullet destroyed by someone else is simply dropped.
    while (!bullet && !bulletQueue.empty()) {
        bullet = bulletQueue.front().Get();
        bulletQueue.pop_front();
    }
    if (bullet) {
        bullet->SetActive(true);
    } else {
        // Destroyed bullets must go before the count, or they would use up the bound and the
        // search below could pick an empty handle.
        std::erase_if(bullets, [](const MadeBullet& m) { return !m.bullet; });
        // With poolSize 100 the bound is 200; a negative poolSize counts as 0 and gives 100. It is
        // never zero, so the search below always has an entry to find.
        const size_t bound = static_cast<size_t>(std::max(poolSize, 0) + kExtraBullets);
        if (bullets.size() < bound) {
            bullet = MakeBullet();
            bullet->SetActive(true);
        } else {
            // None came back and the bound is reached: the oldest shot in flight is taken back.
            auto oldest =
                std::min_element(bullets.begin(), bullets.end(),
                                 [](const MadeBullet& a, const MadeBullet& b) { return a.shot < b.shot; });
            bullet = oldest->bullet.Get();
            // This bullet may still be active, so it is switched off first to start its new shot
            // from an inactive state, like a queued one.
            bullet->SetActive(false);
            bullet->SetActive(true);
        }
    }
    ++shots;
    // The stamp makes the search for the oldest work: among stamps 7, 3 and 9, the bullet with 3
    // is taken and gets the newest number.
    for (MadeBullet& m : bullets)
        if (m.bullet == bullet) m.shot = shots;
    return bullet;
}

void BulletPool::ReturnBullet(engine::GameObject& bullet) {
    bullet.SetActive(false);
    // Already back (two return contacts in one step): queued once only, or two shots would
    // share one bullet.
    for (const auto& queuedBullet : bulletQueue)
        if (queuedBullet == &bullet) return;
    bulletQueue.emplace_back(&bullet);
}

}  // namespace fakeout
