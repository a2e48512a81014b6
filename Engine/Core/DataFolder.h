#pragma once
// The game's read-only data folder (languages, fonts, sounds, animation controllers).
// Reads are by a path relative to the folder; paths that would leave it are refused.

#include <memory>
#include <string>
#include <vector>

namespace engine {

// An asynchronous read, polled frame by frame; completes on the frame after the request.
struct DataRequest {
    std::string path;
    bool isDone = false;
    bool success = false;
    std::string text;
    std::string error;
};

class DataFolder {
public:
    explicit DataFolder(std::string root);

    const std::string& Root() const { return root_; }
    // Full path of a relative data path, or empty when the path is refused.
    std::string Resolve(const std::string& relative, std::string* error = nullptr) const;
    bool ReadText(const std::string& relative, std::string& out, std::string& error) const;
    std::shared_ptr<DataRequest> RequestText(const std::string& relative);
    // Completes the requests made before this frame (called by the frame loop).
    void Poll();

private:
    std::string root_;
    std::vector<std::shared_ptr<DataRequest>> pending_;
};

// True when a relative path stays inside its root: no "..", no absolute path, no NUL.
bool IsSafeRelativePath(const std::string& relative);

}  // namespace engine
