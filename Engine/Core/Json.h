#pragma once
// Guarded JSON reading: every document read by the engine goes through here so that a
// hostile or broken file can neither exhaust the stack nor the memory.

#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>

#include "JsonFwd.h"

namespace engine {

constexpr int kMaxJsonDepth = 64;
constexpr size_t kMaxJsonBytes = 4 * 1024 * 1024;

struct JsonResult {
    std::optional<Json> value;
    std::string error;  // empty on success
};

// Parses text, refusing documents over kMaxJsonBytes or nested deeper than kMaxJsonDepth.
JsonResult ParseJson(const std::string& text);

// Parses a flat object of string members into a map. Anything else fails with a reason.
bool ParseFlatStringMap(const std::string& text, std::map<std::string, std::string>& out, std::string& error);

// Reads a whole file; false with a reason when missing, unreadable, over the size cap or not
// a regular file (a FIFO or a device would block the reader or never end).
bool ReadTextFile(const std::string& path, std::string& out, std::string& error,
                  size_t maxBytes = kMaxJsonBytes);

// Reads a whole-number JSON value into T; false when it is not one or does not fit T.
// nlohmann's get<T>() wraps silently (2^64-1 reads as -1, 2^32+1 as 1).
template <class T>
bool JsonToInteger(const Json& j, T& out) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    using Limits = std::numeric_limits<T>;
    if (j.is_number_unsigned()) {
        auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(Limits::max())) return false;
        out = static_cast<T>(u);
        return true;
    }
    if (!j.is_number_integer()) return false;
    auto n = j.get<int64_t>();
    if constexpr (std::is_unsigned_v<T>) {
        if (n < 0 || static_cast<uint64_t>(n) > static_cast<uint64_t>(Limits::max())) return false;
    } else {
        if (n < static_cast<int64_t>(Limits::min()) || n > static_cast<int64_t>(Limits::max())) return false;
    }
    out = static_cast<T>(n);
    return true;
}

// Reads a JSON number into a float; false when it is not a number or lies beyond float's range.
bool JsonToFloat(const Json& j, float& out);

}  // namespace engine
