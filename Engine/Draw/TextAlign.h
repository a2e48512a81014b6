#pragma once
// Horizontal alignment of a text, for world labels and UI texts alike.

#include <string>
#include <vector>

#include "Engine/Core/EnumNames.h"

namespace engine {

enum class TextAlign { Left, Center, Right };
template <>
struct EnumNames<TextAlign> {
    static constexpr bool kDefined = true;
    static const std::vector<std::string>& Names() {
        static const std::vector<std::string> n = {"Left", "Center", "Right"};
        return n;
    }
};

}  // namespace engine
