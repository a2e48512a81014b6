#pragma once
// Guarded JSON reading: every document read by the engine goes through here so that a
// hostile or broken file can neither exhaust the stack nor the memory.

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

using Json = nlohmann::json;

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

// Reads a whole file; false with a reason when missing, unreadable or over the size cap.
bool ReadTextFile(const std::string& path, std::string& out, std::string& error,
                  size_t maxBytes = kMaxJsonBytes);

}  // namespace engine
