/*
 * Loads text files and parses JSON within size and depth limits, reporting bad input through an
 * error message or a false return. The string map reader builds on ParseJson and adds its own
 * checks on shape. Functions with an output parameter write the result only once everything has
 * succeeded, so a failed call leaves the caller's old value in place.
 */
#include "Json.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace engine {

JsonResult ParseJson(const std::string& text) {
    JsonResult r;
    if (text.size() > kMaxJsonBytes) {
        r.error = "document is larger than " + std::to_string(kMaxJsonBytes) + " bytes";
        return r;
    }
    bool tooDeep = false;
    // Returning false only drops the value; the parser carries on through the text. The flag is
    // therefore what tells a pruned document from a whole one. The outermost value is reported at
    // depth 0.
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
        // A syntax error may follow the point where the limit was passed; the depth message then
        // wins.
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
    // Filled aside, so a non-string member halfway through leaves the caller's map untouched. An
    // empty object succeeds and empties the map.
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

bool JsonToFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // The range is tested before narrowing, since converting a double beyond float's range is
    // undefined. 1e39 is finite as a double but refused; 1e-50 passes and becomes 0.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool ReadTextFile(const std::string& path, std::string& out, std::string& error, size_t maxBytes) {
    // Non-blocking open: opening a FIFO for reading would otherwise wait for a writer forever.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    // Closes the descriptor on every return below.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks about the open descriptor, not the path, so the checks hold for the same file that is
    // read even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        error = "cannot read " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + " is not a regular file";
        return false;
    }
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > maxBytes) {
        error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    // Reads of a regular file do not heed O_NONBLOCK, and at most the size seen is read.
    std::string text(static_cast<size_t>(st.st_size), '\0');
    size_t done = 0;
    // One read may give less than asked for. With 10 bytes expected and 4 delivered, the next pass
    // asks for 6 at offset 4. An interrupted read is simply tried again.
    while (done < text.size()) {
        ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot read " + path + " (" + std::strerror(errno) + ")";
            return false;
        }
        if (n == 0) break;  // shrank while being read: keep what is there
        done += static_cast<size_t>(n);
    }
    // Cuts off the zero filling left when the file ended early.
    text.resize(done);
    out = std::move(text);
    return true;
}

}  // namespace engine
