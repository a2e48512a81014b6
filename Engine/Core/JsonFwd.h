#pragma once
// The JSON document type by name only. Headers pass documents by reference and include this;
// sources that read or build documents include Json.h, which brings the whole library.

#include <nlohmann/json_fwd.hpp>

namespace engine {

using Json = nlohmann::json;

}  // namespace engine
