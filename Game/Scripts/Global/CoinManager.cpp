#include "Game/Scripts/Global/CoinManager.h"

#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/UI.h"
#include "Game/Scripts/Global/Tags.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(CoinManager);

void CoinManager::Fields(engine::FieldVisitor& f) {
    f("index", index);
}

void CoinManager::Awake() {
    // The first counter of a level takes the slot; the previous level's is gone by now.
    // A second counter in the same level leaves it alone and lives on quietly.
    if (!Instance || Instance->gameObject()->IsDestroyed()) Instance.Reset(this);
}

void CoinManager::Start() {
    coinImages.clear();
    coinImagesTransform.Reset(runtime().FindWithTag(tags::kCoinImages));
    if (!coinImagesTransform) {
        log().Warning("CoinManager on \"" + gameObject()->Path() + "\" in scene \"" +
                      runtime().ActiveSceneName() +
                      "\": no active object tagged \"CoinImages\"; coin slots are not painted");
    } else {
        // Slot n is child n; a child without an image keeps its place so the numbers still match.
        for (const auto& child : coinImagesTransform->children())
            coinImages.emplace_back(child->GetComponent<engine::Image>());
    }
    UpdateUI();
}

void CoinManager::CollectCoin() {
    ++index;
    UpdateUI();
}

void CoinManager::CollectCoin(int number) {
    ++index;
    UpdateUI(number);
}

void CoinManager::UpdateUI() {
    for (int slot = 0; slot < index; ++slot) Paint(slot);
}

void CoinManager::UpdateUI(int number) {
    Paint(number);
}

void CoinManager::Paint(int slot) {
    engine::Image* image = nullptr;
    if (slot >= 0 && static_cast<size_t>(slot) < coinImages.size()) image = coinImages[slot].Get();
    if (image) {
        image->color = kGold;
        return;
    }
    // More coins than slots, or a coin numbered past them: the count still holds.
    if (missingSlotLogged || !coinImagesTransform) return;
    missingSlotLogged = true;
    log().Warning("CoinManager on \"" + gameObject()->Path() + "\" in scene \"" +
                  runtime().ActiveSceneName() + "\": no image for coin slot " + engine::FormatNumber(slot) +
                  " under \"" + coinImagesTransform->Path() + "\" (" +
                  engine::FormatNumber(static_cast<int>(coinImages.size())) + " children); not painted");
}

namespace {
CoinManager* LiveCounter(const engine::Component& coin) {
    CoinManager* counter = CoinManager::Instance.Get();
    if (counter && !counter->gameObject()->IsDestroyed()) return counter;
    coin.log().Warning("Coin on \"" + coin.gameObject()->Path() + "\" in scene \"" +
                       coin.runtime().ActiveSceneName() +
                       "\" was taken but the level has no CoinManager; not counted");
    return nullptr;
}
}  // namespace

bool CoinManager::CollectOnInstance(const engine::Component& coin) {
    CoinManager* counter = LiveCounter(coin);
    if (counter) counter->CollectCoin();
    return counter != nullptr;
}

bool CoinManager::CollectOnInstance(const engine::Component& coin, int number) {
    CoinManager* counter = LiveCounter(coin);
    if (counter) counter->CollectCoin(number);
    return counter != nullptr;
}

}  // namespace fakeout
