/*
 * Riding is expressed as parenthood: an object with a listed tag becomes the platform's child on
 * entry and goes back to the top level on exit.
 */
#include "Interact/Riders.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"

namespace fakeout {

bool HasAnyTag(const engine::GameObject& o, std::span<const std::string_view> tags) {
    return std::any_of(tags.begin(), tags.end(), [&](std::string_view tag) { return o.CompareTag(tag); });
}

void TakeRider(engine::GameObject& platform, engine::GameObject& rider,
               std::span<const std::string_view> tags) {
    if (HasAnyTag(rider, tags) && !rider.parent()) rider.SetParent(&platform, true);
}

void ReleaseRider(engine::GameObject& platform, engine::GameObject& rider,
                  std::span<const std::string_view> tags) {
    // The parent test keeps a platform from dropping a rider that another one carries.
    if (HasAnyTag(rider, tags) && rider.parent() == &platform) rider.SetParent(nullptr, true);
}

}  // namespace fakeout
