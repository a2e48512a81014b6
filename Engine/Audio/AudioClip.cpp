#include <cstring>

#include "Engine/Audio/AudioModule.h"
#include "Engine/Core/Json.h"

namespace engine {

namespace {

// Little-endian read. The cast to unsigned char keeps bytes from 0x80 up from sign-extending over
// the higher ones. The caller must ensure that at + 3 lies inside the string.
uint32_t U32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1])
                                                                         << 8);
}

// Sample rates a clip may have. The mixer resamples a WAV clip to the device's rate when it
// loads it, and music as it plays, so a damaged header's rate of a few hertz would turn a small
// file into gigabytes. The floor is half the telephone rate of 8 kHz, the lowest in common use.
constexpr uint32_t kMinClipRate = 4000;
constexpr uint32_t kMaxClipRate = 384000;

}  // namespace

bool SampleRateTaken(uint32_t rate, std::string& error) {
    if (rate >= kMinClipRate && rate <= kMaxClipRate) return true;
    error = "its sample rate of " + std::to_string(rate) + " Hz is outside " + std::to_string(kMinClipRate) +
            " to " + std::to_string(kMaxClipRate) + " Hz";
    return false;
}

bool ReadWavInfo(const std::string& b, AudioClipData& out, std::string& error) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFormat = false;
    uint32_t byteRate = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string id = b.substr(at, 4);
        uint64_t size = U32(b, at + 4);
        size_t body = at + 8;
        uint64_t available = b.size() - body;
        if (id == "fmt ") {
            if (size < 16 || available < 16) break;
            uint16_t format = U16(b, body);
            // PCM, IEEE float, or the extensible header that wraps them.
            if (format != 1 && format != 3 && format != 0xFFFE) {
                error = "unsupported WAV encoding " + std::to_string(format);
                return false;
            }
            out.channels = U16(b, body + 2);
            out.sampleRate = static_cast<int>(U32(b, body + 4));
            byteRate = U32(b, body + 8);
            out.bitsPerSample = U16(b, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat || byteRate == 0 || out.channels == 0) {
                error = "WAV data before a valid format";
                return false;
            }
            if (!SampleRateTaken(static_cast<uint32_t>(out.sampleRate), error)) return false;
            // The mixer allocates what the header claims before reading, so a header that
            // promises more than the file holds is refused here, before it gets that far.
            if (size > available) {
                error = "its data header claims " + std::to_string(size) + " bytes but only " +
                        std::to_string(available) + " follow";
                return false;
            }
            out.length = static_cast<float>(static_cast<double>(size) / byteRate);
            out.dataBytes = size;
            return true;
        }
        at = body + static_cast<size_t>(std::min<uint64_t>(size + (size & 1), available));
        if (size > available) break;
    }
    error = haveFormat ? "WAV file without data" : "WAV file without a format";
    return false;
}

float AudioClip::length() const {
    return data ? data->length : 0.0f;
}

AudioClip AudioClip::Load(Runtime& runtime, const std::string& path) {
    AudioClip clip;
    clip.path = path;
    if (path.empty()) return clip;
    AudioModule& audio = GetAudio(runtime);
    std::string error;
    clip.data = audio.LoadClip(path, error);
    if (!clip.data && audio.FirstReport("load:" + path))
        runtime.log().Error("Audio: cannot load \"" + path + "\": " + error);
    return clip;
}

void FieldCodec<AudioClip>::Write(const AudioClip& v, Json& out, FieldContext&) {
    if (v.path.empty())
        out = nullptr;
    else
        out = v.path.str();
}

void FieldCodec<AudioClip>::Read(const Json& j, AudioClip& v, FieldContext& c) {
    if (j.is_null()) {
        v = AudioClip{};
        return;
    }
    if (!j.is_string()) c.Fail("expected a sound file path (\"Sounds/jump.wav\") or null");
    AudioClip clip;
    clip.path = j.get<std::string>();
    if (!c.runtime || clip.path.empty()) {
        v = clip;
        return;
    }
    AudioModule& audio = GetAudio(*c.runtime);
    std::string error;
    clip.data = audio.LoadClip(clip.path, error);
    // A missing sound is not worth refusing the scene for: one error, and the clip is silent.
    // A copy's original was read, and reported, from its own file already.
    if (!clip.data && !c.copying && audio.FirstReport(c.Where() + "|" + clip.path.str()))
        c.runtime->log().Error(c.Where() + ": cannot load sound \"" + clip.path.str() + "\": " + error);
    v = clip;
}

}  // namespace engine
