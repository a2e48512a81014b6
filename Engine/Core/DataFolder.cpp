/*
 * Maps relative data paths into the root folder and reads text from there, at once or on the next
 * Poll. Both ways go through Resolve, so a path that fails the check is refused before any file is
 * opened.
 */
#include "DataFolder.h"

#include <filesystem>

#include "Json.h"

namespace engine {

namespace fs = std::filesystem;

bool IsSafeRelativePath(const std::string& relative) {
    if (relative.empty() || relative.find('\0') != std::string::npos) return false;
    if (relative.front() == '/' || relative.front() == '\\') return false;
    // Refused on all platforms, because Windows reads a backslash as a separator and a colon as
    // part of a drive name.
    if (relative.find('\\') != std::string::npos || relative.find(':') != std::string::npos) return false;
    // Compares whole path parts, so "a/../b" is refused while a file named "a..b" passes.
    for (const auto& part : fs::path(relative))
        if (part == "..") return false;
    return true;
}

DataFolder::DataFolder(std::string root) : root_(std::move(root)) {}

std::string DataFolder::Resolve(const std::string& relative, std::string* error) const {
    if (!IsSafeRelativePath(relative)) {
        if (error) *error = "data path \"" + relative + "\" leaves the data folder";
        return {};
    }
    return (fs::path(root_) / relative).string();
}

bool DataFolder::ReadText(const std::string& relative, std::string& out, std::string& error) const {
    std::string full = Resolve(relative, &error);
    if (full.empty()) return false;
    return ReadTextFile(full, out, error);
}

std::shared_ptr<DataRequest> DataFolder::RequestText(const std::string& relative) {
    auto r = std::make_shared<DataRequest>();
    r->path = relative;
    pending_.push_back(r);
    return r;
}

// The reads happen here, on the calling thread. A failed request is also marked done, so callers
// must look at success.
void DataFolder::Poll() {
    auto batch = std::move(pending_);
    pending_.clear();
    for (auto& r : batch) {
        r->success = ReadText(r->path, r->text, r->error);
        r->isDone = true;
    }
}

}  // namespace engine
