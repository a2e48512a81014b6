/*
 * Loads JSON text and files under fixed limits and reports failures as text instead of letting
 * parser exceptions escape. ReadTextFile fetches the bytes, ParseJson turns text into a value or
 * an error, and ParseFlatStringMap builds on ParseJson. The two bool functions write their output
 * argument only on success, so a caller keeps its old data when they fail.
 */
#include "Json.h"

#include <fstream>
#include <sstream>

namespace engine {

JsonResult ParseJson(const std::string& text) {
    JsonResult r;
    if (text.size() > kMaxJsonBytes) {
        r.error = "document is larger than " + std::to_string(kMaxJsonBytes) + " bytes";
        return r;
    }
    bool tooDeep = false;
    // Returning false makes the parser discard that value without raising an error, so tooDeep has
    // to carry the reason out of the callback.
    auto guard = [&tooDeep](int depth, Json::parse_event_t, Json&) {
        if (depth > kMaxJsonDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    try {
        Json j = Json::parse(text, guard, /*allow_exceptions=*/true, /*ignore_comments=*/false);
        if (tooDeep) {
            r.error = "document is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            return r;
        }
        r.value = std::move(j);
    } catch (const Json::exception& e) {
        // Parsing goes on after a value is discarded, so a syntax error can still follow; the
        // depth message wins.
        r.error = tooDeep ? "document is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"
                          : std::string("malformed JSON: ") + e.what();
    }
    return r;
}

bool ParseFlatStringMap(const std::string& text, std::map<std::string, std::string>& out,
                        std::string& error) {
    JsonResult r = ParseJson(text);
    if (!r.value) {
        error = r.error;
        return false;
    }
    if (!r.value->is_object()) {
        error = "expected a JSON object of strings";
        return false;
    }
    std::map<std::string, std::string> result;
    for (auto it = r.value->begin(); it != r.value->end(); ++it) {
        if (!it.value().is_string()) {
            error = "member \"" + it.key() + "\" is not a string";
            return false;
        }
        result[it.key()] = it.value().get<std::string>();
    }
    out = std::move(result);
    return true;
}

bool ReadTextFile(const std::string& path, std::string& out, std::string& error, size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    in.seekg(0, std::ios::end);
    auto size = in.tellg();
    if (size < 0) {
        error = "cannot read " + path;
        return false;
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory; a file of
    // exactly maxBytes passes.
    if (static_cast<size_t>(size) > maxBytes) {
        error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    in.seekg(0);
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), size);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    out = std::move(text);
    return true;
}

}  // namespace engine
