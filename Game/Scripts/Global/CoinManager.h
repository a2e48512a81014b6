#pragma once
// The level's coin (star) counter. It lives with its level; the coins reach it through its
// class-wide slot and the exit door by the tag "CoinManager". Each pickup paints coin slots
// of the game panel gold: the image children of the object tagged "CoinImages".

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Math.h"

namespace engine {
class Image;
}  // namespace engine

namespace fakeout {

class CoinManager : public engine::Component {
    ENGINE_COMPONENT(CoinManager)
public:
    // Coins taken in this level so far, a count; the level's star count.
    int index = 0;

    // The colour of a painted coin slot.
    static constexpr engine::Color kGold{1.0f, 0.8150724f, 0.0f, 1.0f};

    // The counter of the current level. Left pointing at the previous level's (then empty)
    // until the next level's counter is created; never cleared.
    static inline engine::Handle<CoinManager> Instance;

    void Fields(engine::FieldVisitor& f) override;
    void Awake() override;
    void Start() override;

    // An unnumbered coin: counts one and paints slots 0 to index-1.
    void CollectCoin();
    // A numbered coin: counts one and paints only its own slot.
    void CollectCoin(int number);

    // The pickup entry of the coins: counts on the live counter, or, when the level has none,
    // ignores the pickup with a warning naming the coin. False when ignored.
    static bool CollectOnInstance(const engine::Component& coin);
    static bool CollectOnInstance(const engine::Component& coin, int number);

private:
    void UpdateUI();
    void UpdateUI(int number);
    void Paint(int slot);

    // Slot n is child n of coinImagesTransform; a child without an image stays empty.
    std::vector<engine::Handle<engine::Image>> coinImages;
    engine::Handle<engine::GameObject> coinImagesTransform;
    // The level's first slot that could not be painted is named, and no later one: the
    // line names the slot, so a log-once keyed by its text would repeat it for every slot.
    bool missingSlotLogged = false;
};

}  // namespace fakeout
