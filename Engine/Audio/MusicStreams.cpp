/*
 * Reads the length of Ogg Vorbis files and plays them by decoding their compressed bytes a little
 * at a time, as the mixer asks for sound. Open hooks into SDL_mixer and must succeed before Start,
 * which builds a decoder and a converter to the device's rate and channels. From then on the
 * mixer's callback goes through Hook to Mix, which decodes each unpaused stream, applies its gains
 * and adds the sum to the output buffer. The callback runs on the audio thread, so the list of
 * streams and their state are touched under mutex_.
 */
#include "Engine/Audio/MusicStreams.h"

#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Engine/Audio/AudioModule.h"

namespace engine {

namespace {

uint32_t Le32(const std::string& b, size_t at) {
    uint32_t v = 0;
    // Goes from the highest byte down, so the bytes 44 AC 00 00 (hex) give 0xAC44, or 44100. The
    // unsigned cast stops bytes above 127 from extending their sign. The caller checks that all
    // four bytes exist.
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

int64_t Le64(const std::string& b, size_t at) {
    // Gathered unsigned and converted at the end, so that eight bytes of FF come out as -1, which
    // Ogg uses for a page on which no packet ends.
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return static_cast<int64_t>(v);
}

// The fixed part of an Ogg page header; its last byte, at offset 26, counts the entries of the
// segment table that follows.
constexpr size_t kPageHeader = 27;

// Where a page's body starts, or 0 when no whole page header is there.
size_t PageBody(const std::string& b, size_t page) {
    // This check must come before the segment count is read. A page at 0 with one segment has its
    // body at 28, so a real body never starts at 0 and 0 can mean failure.
    if (page + kPageHeader > b.size() || b.compare(page, 4, "OggS") != 0) return 0;
    size_t segments = static_cast<unsigned char>(b[page + 26]);
    if (page + kPageHeader + segments > b.size()) return 0;
    return page + kPageHeader + segments;
}

std::string OpenError(int code) {
    switch (code) {
        case OV_ENOTVORBIS:
            return "not Vorbis audio";
        case OV_EVERSION:
            return "an unsupported Vorbis version";
        case OV_EBADHEADER:
            return "a broken Vorbis header";
        case OV_EREAD:
            return "a read error";
        default:
            return "an undecodable Ogg stream (" + std::to_string(code) + ")";
    }
}

}  // namespace

bool ReadOggInfo(const std::string& b, AudioClipData& out, std::string& error) {
    const size_t body = PageBody(b, 0);
    // The identification packet: type 1, "vorbis", version, channels, rate, ...
    if (body == 0 || body + 16 > b.size() || b[body] != 1 || b.compare(body + 1, 6, "vorbis") != 0) {
        error = "not an Ogg Vorbis file";
        return false;
    }
    // Ogg can carry several streams in one file, so the serial number of the first page decides
    // which later pages count.
    const uint32_t serial = Le32(b, 14);
    const int channels = static_cast<unsigned char>(b[body + 11]);
    const uint32_t rate = Le32(b, body + 12);
    if (channels == 0 || rate == 0) {
        error = "Ogg Vorbis header without channels or rate";
        return false;
    }
    if (!SampleRateTaken(rate, error)) return false;
    // The length is the last page's sample position: search back for the stream's last page.
    for (size_t at = b.size() >= kPageHeader ? b.size() - kPageHeader : 0; at > 0; --at) {
        // The cheap test for one letter skips most positions before the whole header is checked.
        // The serial also helps to reject an \"OggS\" that merely occurs within packet data.
        if (b[at] != 'O' || !PageBody(b, at) || Le32(b, at + 14) != serial) continue;
        const int64_t samples = Le64(b, at + 6);
        // A last page without a positive sample position gives no length, so the file is refused.
        if (samples <= 0) break;
        out.channels = channels;
        out.sampleRate = static_cast<int>(rate);
        // Decode asks the decoder for 16-bit samples; the compressed file has no sample size of
        // its own.
        out.bitsPerSample = 16;
        // The position counts samples per channel, so channels do not enter: 5292000 at 44100 Hz
        // is 120 seconds.
        out.length = static_cast<float>(static_cast<double>(samples) / rate);
        return true;
    }
    error = "Ogg Vorbis file without an end position (cut short?)";
    return false;
}

// One playing clip, with its own read position and decoder, so the same clip can play several
// times at once. The decoder keeps a pointer to this object for its reads, so it must stay at one
// address; the list therefore holds it by unique_ptr.
struct MusicStreams::Stream {
    int id = 0;
    // Not owned: the clip and its encoded bytes must outlive the stream.
    const AudioClipData* clip = nullptr;
    size_t readAt = 0;
    OggVorbis_File file{};
    bool fileOpen = false;
    SDL_AudioStream* convert = nullptr;
    bool loop = false;
    bool paused = false;
    bool ended = false;
    float left = 1, right = 1;

    ~Stream() {
        if (convert) SDL_FreeAudioStream(convert);
        // Only a decoder that opened is cleared. No close callback was given, so the clip's bytes
        // are left alone.
        if (fileOpen) ov_clear(&file);
    }

    // The compressed bytes are read from memory: no file access on the audio thread.
    static size_t Read(void* to, size_t size, size_t count, void* self) {
        auto* s = static_cast<Stream*>(self);
        const std::string& bytes = s->clip->encoded;
        if (size == 0) return 0;
        // Hands out whole items only: with 10 bytes left, a size of 4 and a count of 5 give 2
        // items, or 8 bytes. A result of 0 tells the decoder that the data has ended.
        size_t n = std::min(count, (bytes.size() - s->readAt) / size);
        std::memcpy(to, bytes.data() + s->readAt, n * size);
        s->readAt += n * size;
        return n;
    }
    static int Seek(void* self, ogg_int64_t offset, int whence) {
        auto* s = static_cast<Stream*>(self);
        const auto size = static_cast<ogg_int64_t>(s->clip->encoded.size());
        ogg_int64_t base = whence == SEEK_SET   ? 0
                           : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->readAt)
                                                : size;
        ogg_int64_t to = base + offset;
        // The very end is a valid position, which the decoder needs to find the file's size. A
        // refused seek leaves readAt unchanged, and this bound keeps the subtraction in Read from
        // going below zero.
        if (to < 0 || to > size) return -1;
        s->readAt = static_cast<size_t>(to);
        return 0;
    }
    static long Tell(void* self) { return static_cast<long>(static_cast<Stream*>(self)->readAt); }

    // Fills the converter until it holds `bytes` of output or the clip has ended.
    void Decode(int bytes) {
        char buffer[4096];
        // Stops a looping clip that yields no samples from spinning forever on the audio thread:
        // the first empty read rewinds, and a second in a row ends the stream.
        int emptyReads = 0;
        while (!ended && SDL_AudioStreamAvailable(convert) < bytes) {
            int section = 0;
            long n = ov_read(&file, buffer, sizeof buffer, SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0, 2, 1,
                             &section);
            if (n > 0) {
                emptyReads = 0;
                SDL_AudioStreamPut(convert, buffer, static_cast<int>(n));
            } else if (n == OV_HOLE) {
                // A gap in the data is not the end; decoding goes on with what follows.
                continue;
            } else if (n == 0 && loop && ++emptyReads < 2 && ov_pcm_seek(&file, 0) == 0) {
                continue;
            } else {
                ended = true;
                // The converter holds back some samples while it resamples; the flush releases
                // them so that the tail is heard. A loop does not flush, so its end runs straight
                // on into its start.
                SDL_AudioStreamFlush(convert);
            }
        }
    }
};

MusicStreams::MusicStreams() = default;

MusicStreams::~MusicStreams() {
    // After this no callback of the mixer reaches these streams.
    if (open_) Mix_HookMusic(nullptr, nullptr);
}

bool MusicStreams::Open(std::string& error) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
        error = "the audio device is not open";
        return false;
    }
    // Mix has a branch for each of these two formats and would misread the buffer in any other.
    if (format != AUDIO_S16SYS && format != AUDIO_F32SYS) {
        error = "the device's sample format " + std::to_string(format) + " is not mixed here";
        return false;
    }
    // The output's shape is stored before the hook is set, because the audio thread may call Mix
    // as soon as it is.
    rate_ = frequency;
    channels_ = channels;
    format_ = format;
    Mix_HookMusic(&MusicStreams::Hook, this);
    open_ = true;
    return true;
}

int MusicStreams::Start(const AudioClipData& clip, bool loop, std::string& error) {
    if (!open_) {
        error = "no music output";
        return -1;
    }
    // The decoder and converter are built before the lock is taken, so the audio thread does not
    // wait for the headers to be parsed. An early return frees whatever was made so far.
    auto s = std::make_unique<Stream>();
    s->clip = &clip;
    s->loop = loop;
    ov_callbacks io{&Stream::Read, &Stream::Seek, nullptr, &Stream::Tell};
    if (int code = ov_open_callbacks(s.get(), &s->file, nullptr, 0, io); code != 0) {
        error = OpenError(code);
        return -1;
    }
    s->fileOpen = true;
    vorbis_info* info = ov_info(&s->file, -1);
    // The output is always float, whatever the device's format, so that Mix can sum streams
    // without clipping between them.
    s->convert = info ? SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(info->channels),
                                           static_cast<int>(info->rate), AUDIO_F32SYS,
                                           static_cast<Uint8>(channels_), rate_)
                      : nullptr;
    if (!s->convert) {
        error = info ? std::string("cannot convert it: ") + SDL_GetError() : "no stream information";
        return -1;
    }
    std::lock_guard lock(mutex_);
    s->id = nextId_++;
    // Copied out first, as the move below leaves s empty.
    const int id = s->id;
    streams_.push_back(std::move(s));
    return id;
}

void MusicStreams::Stop(int id) {
    std::unique_ptr<Stream> gone;  // freed after the lock is let go
    std::lock_guard lock(mutex_);
    for (auto it = streams_.begin(); it != streams_.end(); ++it)
        if ((*it)->id == id) {
            // An id that is not in the list changes nothing, so stopping twice is harmless.
            gone = std::move(*it);
            streams_.erase(it);
            break;
        }
}

void MusicStreams::SetPaused(int id, bool paused) {
    std::lock_guard lock(mutex_);
    // The flag alone is enough: Mix skips a paused stream without decoding, so it resumes from the
    // same sample.
    for (auto& s : streams_)
        if (s->id == id) s->paused = paused;
}

void MusicStreams::SetMix(int id, float volume, float pan) {
    // The same gains as a mixer channel's volume and panning.
    const float v = std::clamp(volume, 0.0f, 1.0f);
    // A volume of 0.8 with a pan of 0.5 gives 0.4 on the left and 0.8 on the right. On a device
    // that is not stereo the pan is ignored and both gains equal the volume.
    const float left = channels_ == 2 ? std::clamp(pan <= 0 ? 1 : 1 - pan, 0.0f, 1.0f) : 1.0f;
    const float right = channels_ == 2 ? std::clamp(pan >= 0 ? 1 : 1 + pan, 0.0f, 1.0f) : 1.0f;
    std::lock_guard lock(mutex_);
    for (auto& s : streams_)
        if (s->id == id) {
            s->left = v * left;
            s->right = v * right;
        }
}

bool MusicStreams::Playing(int id) {
    std::lock_guard lock(mutex_);
    // The decoder finishes before the sound does, so a stream still counts as playing while the
    // converter has output left.
    for (auto& s : streams_)
        if (s->id == id) return !s->ended || SDL_AudioStreamAvailable(s->convert) > 0;
    return false;
}

void MusicStreams::Hook(void* self, Uint8* stream, int bytes) {
    static_cast<MusicStreams*>(self)->Mix(stream, bytes);
}

void MusicStreams::Mix(Uint8* stream, int bytes) {
    if (!open_ || bytes <= 0) return;
    // The whole pass under the lock: the scratch buffers are shared by every caller.
    std::lock_guard lock(mutex_);
    const int sampleBytes = format_ == AUDIO_S16SYS ? 2 : 4;
    const size_t samples = static_cast<size_t>(bytes / sampleBytes);
    // The sum must start from silence, while pull_ needs no clearing because only the part just
    // filled is read.
    mix_.assign(samples, 0.0f);
    pull_.resize(samples);
    // Counted in float bytes and not in the device's: a 4096-byte buffer of 16-bit samples is 2048
    // samples, so 8192 bytes are wanted.
    const int want = static_cast<int>(samples * sizeof(float));
    bool any = false;
    for (auto& s : streams_) {
        if (s->paused) continue;
        s->Decode(want);
        const int got = SDL_AudioStreamGet(s->convert, pull_.data(), want);
        if (got <= 0) continue;
        any = true;
        // A stream near its end may give less than was wanted; the rest of the buffer simply gets
        // nothing from it.
        const size_t n = static_cast<size_t>(got) / sizeof(float);
        for (size_t i = 0; i < n; ++i) {
            // Stereo samples alternate left and right, so odd indexes are the right side. Other
            // layouts use the left gain throughout.
            const float gain = channels_ == 2 && (i & 1) ? s->right : s->left;
            mix_[i] += pull_[i] * gain;
        }
    }
    if (!any) return;
    if (format_ == AUDIO_S16SYS) {
        auto* out = reinterpret_cast<Sint16*>(stream);
        for (size_t i = 0; i < samples; ++i) {
            // Adds to what the buffer already holds and clamps the total, so loud passages flatten
            // instead of wrapping round: 30000 plus 0.5 * 32767 would be 46383.5 and is stored as
            // 32767.
            const float v = static_cast<float>(out[i]) + mix_[i] * 32767.0f;
            out[i] = static_cast<Sint16>(std::lround(std::clamp(v, -32768.0f, 32767.0f)));
        }
    } else {
        auto* out = reinterpret_cast<float*>(stream);
        for (size_t i = 0; i < samples; ++i) out[i] += mix_[i];
    }
}

}  // namespace engine
