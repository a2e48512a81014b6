#pragma once
// Names for an enum's members in scene files; without a specialisation enums are numbers.
// Kept apart from the field reader so that a component header naming its enums stays light:
//
//   template <>
//   struct engine::EnumNames<Mode> {
//       static constexpr bool kDefined = true;
//       static const std::vector<std::string>& Names();  // indexed by the member's value
//   };

namespace engine {

template <class E>
struct EnumNames {
    static constexpr bool kDefined = false;
};

}  // namespace engine
