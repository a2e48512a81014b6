#pragma once
// Long clips (music) played by streaming: each is kept compressed (Ogg Vorbis) and decoded a
// buffer at a time on the audio thread, mixed into SDL_mixer's output through its music
// hook. Several can sound at once, so two tracks can crossfade, and nothing is decoded
// before it plays.

#include <SDL.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

struct AudioClipData;

// Reads the format and length of an Ogg Vorbis file from its first and last pages, without
// decoding; false with a reason when it is not one.
bool ReadOggInfo(const std::string& bytes, AudioClipData& out, std::string& error);

class MusicStreams {
public:
    MusicStreams();
    ~MusicStreams();
    MusicStreams(const MusicStreams&) = delete;
    MusicStreams& operator=(const MusicStreams&) = delete;

    // Hooks into the open SDL_mixer device; false with a reason when its format is not one
    // this mixer writes.
    bool Open(std::string& error);
    bool open() const { return open_; }

    // Starts a clip from its beginning; an id, or -1 with a reason when it cannot be decoded.
    // The clip must outlive the stream (the module's clip cache keeps it).
    int Start(const AudioClipData& clip, bool loop, std::string& error);
    void Stop(int id);
    void SetPaused(int id, bool paused);
    void SetMix(int id, float volume, float pan);
    bool Playing(int id);

    // Adds the sounding streams to a buffer of the device's format; the audio thread's work,
    // callable directly when checking what comes out.
    void Mix(Uint8* stream, int bytes);

private:
    struct Stream;
    static void Hook(void* self, Uint8* stream, int bytes);

    bool open_ = false;
    int rate_ = 0;
    int channels_ = 0;
    SDL_AudioFormat format_ = 0;
    int nextId_ = 0;
    std::mutex mutex_;  // the streams are shared with the audio thread
    std::vector<std::unique_ptr<Stream>> streams_;
    std::vector<float> mix_;  // scratch of Mix, under the lock
    std::vector<float> pull_;
};

}  // namespace engine
