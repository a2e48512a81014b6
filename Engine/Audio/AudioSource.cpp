#include <bit>
#include <cstdint>

#include "Engine/Audio/AudioModule.h"

namespace engine {

namespace {

struct Voice {
    std::shared_ptr<const AudioClipData> clip;
    float length = 0;  // the clip's, fixed once it is loaded: the frame's step reads it here
    float position = 0;
    float volumeScale = 1;
    bool loop = false;
    int channel = -1;
    uint64_t startFrame = 0;
};

}  // namespace

namespace {
constexpr size_t kWarmOneShots = 8;
}  // namespace

struct AudioSource::Impl {
    AudioModule* module = nullptr;
    Voice main;
    bool playing = false;
    bool paused = false;
    std::vector<Voice> oneShots;
    float gain = 1;
    float pan = 0;
    // What the channels were last given. The mixer and the streams keep a channel's volume and
    // panning until they are set again, so a frame whose gain and pan are these, to the bit,
    // sets nothing; starting a voice clears mixApplied (its channel has not been given them yet).
    bool mixApplied = false;
    uint32_t appliedGain = 0;
    uint32_t appliedPan = 0;
    // The volume and blend the mix was last worked out from. A flat source's mix (blend not
    // above 0) follows from these two alone, so while they keep their bits it stays as it is.
    bool flatMix = false;
    uint32_t mixedVolume = 0;
    uint32_t mixedBlend = 0;

    // A flat mix worked out from this very volume and blend, and given to the channels: working
    // it out again would give them the same.
    bool MixSettled(const AudioSource& s) const {
        return mixApplied && flatMix && std::bit_cast<uint32_t>(s.volume) == mixedVolume &&
               std::bit_cast<uint32_t>(s.spatialBlend) == mixedBlend;
    }

    // Advances by real time; false once the voice has run out.
    static bool Advance(Voice& v, float dt, uint64_t frame) {
        if (v.startFrame == frame) return true;  // started during this frame: nothing heard yet
        v.position += dt;
        const float len = v.length;
        if (v.position < len) return true;
        if (v.loop && len > 0) {
            v.position = std::fmod(v.position, len);
            return true;
        }
        return false;
    }
};

// The channels record this object's address as their owner, so they must be given back before the
// address goes away.
AudioSource::~AudioSource() {
    if (impl_ && impl_->module) {
        impl_->module->StopChannel(impl_->main.channel, this);
        for (auto& v : impl_->oneShots) impl_->module->StopChannel(v.channel, this);
    }
}

// Creates the state on first use and needs an owning object to find the runtime. Methods that only
// read or stop test impl_ first, so they do not create it.
AudioSource::Impl& AudioSource::impl() {
    if (!impl_) impl_ = std::make_unique<Impl>();
    if (!impl_->module) impl_->module = &GetAudio(gameObject()->runtime());
    return *impl_;
}

void AudioSource::Fields(FieldVisitor& f) {
    f("clip", clip);
    f("volume", volume);
    f("pitch", pitch);
    f("loop", loop);
    f("playOnAwake", playOnAwake);
    f("spatialBlend", spatialBlend);
    f("minDistance", minDistance);
    f("maxDistance", maxDistance);
}

void AudioSource::Awake() {
    // Room for a few overlapping one-shots now, so that the first sound in play grows nothing.
    impl().oneShots.reserve(kWarmOneShots);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Play() {
    Impl& m = impl();
    m.module->StopChannel(m.main.channel, this);
    m.main = Voice{};
    m.playing = false;
    m.paused = false;
    // Like the platforms the game targets: no clip or a switched-off source plays nothing.
    if (!clip.data || !isActiveAndEnabled()) return;
    m.main.clip = clip.data;
    m.main.length = clip.data->length;
    m.main.loop = loop;
    m.main.startFrame = runtime().time().frameCount;
    m.main.channel = m.module->StartChannel(*clip.data, loop, this);
    m.mixApplied = false;
    m.playing = true;
    m.module->Track(*this);
    m.module->UpdateMix(*this);
}

void AudioSource::PlayOneShot(const AudioClip& c, float volumeScale) {
    if (!c.data || !isActiveAndEnabled()) return;
    Impl& m = impl();
    Voice v;
    v.clip = c.data;
    v.length = c.data->length;
    v.volumeScale = volumeScale;
    v.startFrame = runtime().time().frameCount;
    v.channel = m.module->StartChannel(*c.data, false, this);
    m.mixApplied = false;
    m.oneShots.push_back(v);
    m.module->Track(*this);
    m.module->UpdateMix(*this);
}

void AudioSource::Stop() {
    if (!impl_) return;
    Impl& m = impl();
    m.module->StopChannel(m.main.channel, this);
    for (auto& v : m.oneShots) m.module->StopChannel(v.channel, this);
    m.oneShots.clear();
    m.main = Voice{};
    m.playing = false;
    m.paused = false;
}

// Affects the main voice only. Its clock stops too, because EndFrame skips paused main voices;
// one-shots run on.
void AudioSource::Pause() {
    if (!impl_ || !impl_->playing || impl_->paused) return;
    impl_->paused = true;
    impl_->module->PauseChannel(impl_->main.channel, this, true);
}

void AudioSource::UnPause() {
    if (!impl_ || !impl_->playing || !impl_->paused) return;
    impl_->paused = false;
    impl_->module->PauseChannel(impl_->main.channel, this, false);
}

bool AudioSource::isPlaying() const {
    return impl_ && ((impl_->playing && !impl_->paused) || !impl_->oneShots.empty());
}

float AudioSource::playbackTime() const {
    return impl_ && impl_->playing ? impl_->main.position : 0.0f;
}
// Before any state exists there is no mixed gain to report, so the raw volume field is returned,
// without clamping or distance.
float AudioSource::effectiveVolume() const {
    return impl_ ? impl_->gain : volume;
}
float AudioSource::stereoPan() const {
    return impl_ ? impl_->pan : 0.0f;
}

ENGINE_REGISTER_COMPONENT(AudioSource);

// --- the playback clock -------------------------------------------------------------------

void AudioModule::EndFrame() {
    const float dt = runtime_.time().unscaledDeltaTime;
    const uint64_t frame = runtime_.time().frameCount;
    // Walked by index: a callback of this pass may track another source, which lands at the
    // end of the list. The list is rebuilt (in a member scratch list, so a steady frame
    // allocates nothing) only once a source drops out; while all sound on it stays as it is.
    std::vector<TrackedSource>& keep = endFrameKeep_;
    keep.clear();
    bool dropped = false;
    const uint64_t releases = runtime_.Releases();
    const size_t count = tracked_.size();
    for (size_t i = 0; i < count; ++i) {
        AudioSource* s = runtime_.Releases() == trackedAt_ ? tracked_[i].source : tracked_[i].handle.Get();
        bool sounding = false;
        if (s && s->impl_) {
            AudioSource::Impl& m = *s->impl_;
            if (m.playing && !m.paused && !AudioSource::Impl::Advance(m.main, dt, frame)) {
                ReleaseChannel(m.main.channel, s);
                m.main = Voice{};
                m.playing = false;
            }
            if (!m.oneShots.empty())  // most sources play no one-shot on most frames
                std::erase_if(m.oneShots, [&](Voice& v) {
                    if (AudioSource::Impl::Advance(v, dt, frame)) return false;
                    ReleaseChannel(v.channel, s);
                    return true;
                });

            if (!m.MixSettled(*s)) UpdateMix(*s);  // asked here first: most frames change nothing
            sounding = m.playing || !m.oneShots.empty();
        }
        if (!sounding && !dropped) {
            dropped = true;
            keep.assign(tracked_.begin(), tracked_.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (sounding && dropped) {
            keep.push_back(tracked_[i]);
        }
    }
    // Each source kept was found there during the pass, and one tracked meanwhile was there when
    // tracked: all are alive now, unless something went during the pass.
    trackedAt_ = runtime_.Releases() == releases ? releases : ~uint64_t{0};
    if (!dropped) return;
    // Sources started by a callback during this pass were tracked meanwhile.
    for (size_t i = count; i < tracked_.size(); ++i) keep.push_back(tracked_[i]);
    tracked_.swap(keep);
}

void AudioModule::UpdateMix(AudioSource& s) {
    if (!s.impl_) return;
    AudioSource::Impl& m = *s.impl_;
    const uint32_t volumeBits = std::bit_cast<uint32_t>(s.volume);
    const uint32_t blendBits = std::bit_cast<uint32_t>(s.spatialBlend);
    float blend = mathf::Clamp01(s.spatialBlend);
    m.flatMix = !(blend > 0);
    m.mixedVolume = volumeBits;
    m.mixedBlend = blendBits;
    float attenuation = 1, pan = 0;
    Vec2 listener;
    float halfWidth = 1;
    if (blend > 0 && ListenerPosition(listener, halfWidth)) {
        Vec2 offset = s.transform().position().xy() - listener;
        float d = offset.Length();
        float lo = std::max(0.0f, s.minDistance), hi = std::max(lo, s.maxDistance);
        attenuation = d <= lo ? 1.0f : (d >= hi ? 0.0f : 1.0f - (d - lo) / (hi - lo));
        pan = halfWidth > 0 ? mathf::Clamp(offset.x / halfWidth, -1, 1) : 0.0f;
    }
    m.gain = mathf::Clamp01(s.volume) * mathf::LerpUnclamped(1.0f, attenuation, blend);
    m.pan = pan * blend;
    const uint32_t gainBits = std::bit_cast<uint32_t>(m.gain), panBits = std::bit_cast<uint32_t>(m.pan);
    if (m.mixApplied && gainBits == m.appliedGain && panBits == m.appliedPan) return;
    m.mixApplied = true;
    m.appliedGain = gainBits;
    m.appliedPan = panBits;
    ApplyChannel(m.main.channel, &s, m.gain, m.pan);
    for (auto& v : m.oneShots) ApplyChannel(v.channel, &s, m.gain * v.volumeScale, m.pan);
}

AudioModule& GetAudio(Runtime& runtime) {
    if (auto* m = runtime.GetModule<AudioModule>()) return *m;
    return runtime.AddModule<AudioModule>(runtime, true);
}

// Must run before the first GetAudio call. That call would add a headless module, and this
// function leaves an existing module alone.
void InstallAudio(Runtime& runtime, const EngineOptions& options) {
    if (runtime.GetModule<AudioModule>()) return;
    runtime.AddModule<AudioModule>(runtime, options.headless);
}

}  // namespace engine
