#pragma once
// Platforms carry what stands in their trigger area by taking it as a child for the time it
// stands there; which objects ride is given by their tags.

#include <span>
#include <string_view>

namespace engine {
class GameObject;
}  // namespace engine

namespace fakeout {

bool HasAnyTag(const engine::GameObject& o, std::span<const std::string_view> tags);

// Takes `rider` as a child of `platform` when its tag is listed and nothing else carries it;
// an object carried by something else is taken on a later entry, once it is free.
void TakeRider(engine::GameObject& platform, engine::GameObject& rider,
               std::span<const std::string_view> tags);

// Lets `rider` go when `platform` is what carries it.
void ReleaseRider(engine::GameObject& platform, engine::GameObject& rider,
                  std::span<const std::string_view> tags);

}  // namespace fakeout
