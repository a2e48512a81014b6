// gen_sounds: synthesises every sound effect and music loop the game ships.
//
// Usage: gen_sounds <outdir>
//
// Everything is built from oscillators, envelopes and seeded noise, so the
// output is byte-for-byte identical on every run; change a recipe here and
// rerun instead of editing the sound files by hand. Sound effects are 16-bit
// mono PCM WAV at 22050 Hz; music loops are Ogg Vorbis (mono, 22050 Hz), which
// keeps them small and lets the game stream them instead of decoding them at
// start-up. Each file is normalised to a -3 dBFS peak before encoding.

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Sample counts, filter coefficients, oscillator steps and both file headers derive from this one
// rate. It sets a ceiling of 11025 Hz on what can be represented, so tones and filter frequencies
// in the recipes have to stay below that.
constexpr int kRate = 22050;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Buffer = std::vector<double>;

// Rounds to the nearest sample and turns negative times into 0, so the cast to an unsigned type
// can't wrap. For example 0.075 s is 1653.75 samples and becomes 1654.
std::size_t samples(double secs) {
    return static_cast<std::size_t>(std::lround(std::max(0.0, secs) * kRate));
}

// Undoes samples() to within half a sample, because the rounding there is lost.
double seconds(std::size_t n) {
    return static_cast<double>(n) / kRate;
}

// Grows with silence and leaves a longer buffer alone, which is what lets layers be added in any
// order without cutting what is already mixed.
void ensure(Buffer& b, std::size_t n) {
    if (b.size() < n) {
        b.resize(n, 0.0);
    }
}

// Equal temperament around note 69 at 440 Hz, so 81 gives 880. Fractions are valid: scare() passes
// n + 0.08 to detune by 8 cents.
double midi_hz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// ---------------------------------------------------------------------------
// Randomness

// SplitMix64: the standard distributions are implementation-defined, so we
// roll our own to keep the bytes stable across standard libraries.
class Rng {
public:
    // Recipes take the generator by reference, so successive layers continue one sequence. Passing
    // a copy would make two layers repeat the same noise.
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        // The unsigned additions and multiplications are meant to wrap modulo 2^64. The state
        // itself advances by a fixed step; the scrambling below affects just the returned value.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // Keeps the top 53 bits, as many as a double holds exactly, and scales them into 0 up to but
    // not including 1. That makes the result usable directly as an oscillator phase.
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Runs from -1 up to but not including 1, centred on zero, so raw noise carries no steady
    // offset on average.
    double bipolar() { return uniform() * 2.0 - 1.0; }

private:
    std::uint64_t state_;
};

// Each sound seeds from its own name, so editing one recipe never changes
// the noise of another.
std::uint64_t seed_for(std::string_view name) {
    // A 64-bit FNV-1a hash: XOR the byte first, then multiply. Renaming a sound therefore changes
    // its noise, and for music its Ogg serial too.
    std::uint64_t h = 0xCBF29CE484222325ULL;
    for (const char c : name) {
        // The cast stops bytes above 127 from being sign-extended on platforms where char is
        // signed, which would give a different seed there.
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001B3ULL;
    }
    return h;
}

// ---------------------------------------------------------------------------
// Filters

class LowPass {
public:
    explicit LowPass(double hz) { set(hz); }
    // For a positive cutoff a_ lies between 0 and 1, so the filter can't blow up. For example 500
    // Hz gives 1 - exp(-0.1425), about 0.133. The running value y_ is kept, so the cutoff can
    // change in mid-stream.
    void set(double hz) { a_ = 1.0 - std::exp(-kTwoPi * hz / kRate); }
    double operator()(double x) {
        // Moves the output a fixed fraction of the way towards the input, starting from silence.
        // Calls must come once per sample and in order, since y_ is the filter's memory.
        y_ += a_ * (x - y_);
        return y_;
    }

private:
    double a_ = 0.0;
    double y_ = 0.0;
};

class HighPass {
public:
    explicit HighPass(double hz) : lp_(hz) {}
    // What the low-pass removes is what remains here. The slope is gentle, which is why hat() runs
    // two of these in series.
    double operator()(double x) { return x - lp_(x); }

private:
    LowPass lp_;
};

// Constant 0 dB peak band-pass; coefficients may be changed per sample for
// slow sweeps.
class BandPass {
public:
    BandPass(double hz, double q) { set(hz, q); }
    // Replaces the coefficients and leaves the four delayed samples in place, so a sweep continues
    // smoothly. The frequency must lie between 0 and half the sample rate, and q must not be zero.
    void set(double hz, double q) {
        const double w0 = kTwoPi * hz / kRate;
        // A larger q makes alpha smaller and the band narrower. With 3500 Hz and q 0.7, alpha is
        // about 0.6, a0 about 1.6 and b0_ about 0.375.
        const double alpha = std::sin(w0) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        b0_ = alpha / a0;
        b2_ = -alpha / a0;
        a1_ = -2.0 * std::cos(w0) / a0;
        a2_ = (1.0 - alpha) / a0;
    }
    double operator()(double x) {
        // The previous input has coefficient zero in this filter, so x1_ is absent from the sum.
        // It still has to be stored, because it becomes x2_ on the next call.
        const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        // The older slot is filled first. Swapping the two assignments would put the current input
        // into both and lose the previous one.
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

// ---------------------------------------------------------------------------
// Oscillators and envelopes

enum class Wave { Sine, Triangle, Square, Saw };

// Band-limits the hard edges of square and saw; naive ones alias badly at
// 22 kHz and sound harsh.
double polyblep(double t, double dt) {
    // Just after the wrap the correction climbs from -1 back to 0 over one sample step. Here t is
    // the phase from 0 to 1 and dt the phase advance per sample, which has to stay below one half
    // or the two ranges overlap.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // Just before the wrap it climbs from 0 to 1. Added to a rising edge from -1 to 1, both sides
    // meet at 0, so the jump is spread over two samples.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Expects phase to be at least 0 and below 1, and dt to be frequency divided by sample rate. The
// duty argument matters to the square wave alone, so other callers can pass anything.
double oscillator(Wave wave, double phase, double dt, double duty) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle: {
            // Shifted so it starts at zero and rises, like the sine.
            double p = phase + 0.25;
            p -= std::floor(p);
            // Traced at quarter cycles: phase 0 gives 0, 0.25 gives 1, 0.5 gives 0 and 0.75 gives
            // -1.
            return 1.0 - 4.0 * std::abs(p - 0.5);
        }
        // With duty 0.25 the raw levels 1 and -1 average -0.5. Subtracting that average on return
        // gives 1.5 and -0.5, so a narrow pulse peaks above 1 before its gain is applied.
        case Wave::Square: {
            double v = phase < duty ? 1.0 : -1.0;
            v += polyblep(phase, dt);
            // Shifts the phase so that the falling edge at `duty` lands on the wrap point, where
            // polyblep() can smooth it. The correction is subtracted because this edge goes down.
            double p = phase + 1.0 - duty;
            p -= std::floor(p);
            v -= polyblep(p, dt);
            // Remove the DC of narrow pulses, or every note starts with a thump.
            return v - (2.0 * duty - 1.0);
        }
        case Wave::Saw:
            // The ramp drops from 1 to -1 at the wrap, hence the minus sign. At phase 0 it gives
            // -1 + 1 = 0, so a saw started there begins at silence.
            return 2.0 * phase - 1.0 - polyblep(phase, dt);
    }
    // The switch returns for all four waves; this covers a value outside the enum.
    return 0.0;
}

// Attack ramp then exponential decay with time constant `tc`.
double perc(double t, double attack, double tc) {
    // An attack of 0 skips the division, as t is never negative here. Both branches meet at 1 when
    // t equals the attack. With attack 0.004 and tc 0.07, the level at 0.074 s is exp(-1), about
    // 0.37.
    if (t < attack) {
        return t / attack;
    }
    return std::exp(-(t - attack) / tc);
}

// Short ramps at both ends of every component, so nothing starts or stops on
// a non-zero sample whatever its envelope does.
double edge_window(std::size_t i, std::size_t n) {
    // A component of 0 or 1 samples is silenced, since it has no room to ramp both up and down.
    if (n < 2) {
        return 0.0;
    }
    // Capping each ramp at a quarter of the length keeps the two from meeting. The 331 samples of
    // noise in click() fade out over 82 samples instead of 221. Below 4 samples both ramps vanish
    // and the weight stays 1.
    const std::size_t in = std::min<std::size_t>(samples(0.001), n / 4);
    const std::size_t out = std::min<std::size_t>(samples(0.01), n / 4);
    double w = 1.0;
    if (in > 0 && i < in) {
        w = static_cast<double>(i) / static_cast<double>(in);
    }
    // Counts the samples still to come, so the last one has 0 left and gets weight 0.
    const std::size_t left = n - 1 - i;
    if (out > 0 && left < out) {
        w = std::min(w, static_cast<double>(left) / static_cast<double>(out));
    }
    return w;
}

// Adds an oscillator whose frequency and amplitude follow the given
// functions of time (seconds since `start`).
template <typename FreqFn, typename AmpFn>
void add_tone(Buffer& b, double start, double dur, Wave wave, double duty, FreqFn freq, AmpFn amp,
              double lowpass_hz = 0.0, double phase0 = 0.0) {
    // The component is added on top of what the buffer already holds from `start` on, and the
    // buffer grows if it ends too soon.
    const std::size_t s0 = samples(start);
    const std::size_t n = samples(dur);
    ensure(b, s0 + n);
    LowPass lp(lowpass_hz > 0.0 ? lowpass_hz : 1.0);
    double phase = phase0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = seconds(i);
        const double dt = freq(t) / kRate;
        double v = oscillator(wave, phase, dt, duty);
        if (lowpass_hz > 0.0) {
            v = lp(v);
        }
        // The window comes after the filter, so a filter that is still ringing at the end of the
        // component is faded to zero as well.
        b[s0 + i] += v * amp(t) * edge_window(i, n);
        // Adding up small phase steps keeps the wave continuous while freq(t) moves. Computing the
        // phase as frequency times time would make it jump or bend whenever the frequency changed.
        phase += dt;
        // Keeps the phase within one cycle, which the square, the saw and polyblep() rely on.
        // `phase0` is used before this wrap, so it must already be within that range.
        phase -= std::floor(phase);
    }
}

// Adds white noise shaped by `filter(x, t)` and `amp(t)`.
template <typename FilterFn, typename AmpFn>
void add_noise(Buffer& b, double start, double dur, Rng& rng, FilterFn filter, AmpFn amp) {
    const std::size_t s0 = samples(start);
    const std::size_t n = samples(dur);
    ensure(b, s0 + n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = seconds(i);
        // Exactly one random value is drawn per sample and the filter is called in time order.
        // Changing the length of one noise layer therefore shifts the random values that later
        // layers of the same sound receive.
        b[s0 + i] += filter(rng.bipolar(), t) * amp(t) * edge_window(i, n);
    }
}

// The value is copied into the returned function, so it stays valid after this call ends.
auto constant(double v) {
    return [v](double) { return v; };
}

// A struck-bell tone: fundamental plus a couple of quieter, faster-decaying
// partials.
void add_bell(Buffer& b, double start, double dur, double hz, double gain, double tc) {
    // Three sines share the work. With gain 0.3 they peak near 0.3, 0.105 and 0.045, and the
    // higher ones die sooner, so the tone turns purer as it rings.
    add_tone(b, start, dur, Wave::Sine, 0.5, constant(hz),
             [=](double t) { return gain * perc(t, 0.002, tc); });
    add_tone(b, start, dur, Wave::Sine, 0.5, constant(hz * 2.0),
             [=](double t) { return 0.35 * gain * perc(t, 0.002, tc * 0.5); });
    // The factor 2.76 is deliberately not a whole number: a partial off the harmonic series is
    // what makes the tone metallic.
    add_tone(b, start, dur, Wave::Sine, 0.5, constant(hz * 2.76),
             [=](double t) { return 0.15 * gain * perc(t, 0.001, tc * 0.3); });
}

// ---------------------------------------------------------------------------
// Finishing

void scale_to_peak(Buffer& b, double peak) {
    // Measures the largest absolute value and scales it to `peak`, upwards or downwards. Recipes
    // can thus mix at any level, and just the balance between their layers counts.
    double m = 0.0;
    for (const double v : b) {
        m = std::max(m, std::abs(v));
    }
    // A silent or empty buffer is left as it is, since dividing by its peak would fill it with
    // invalid numbers.
    if (m > 0.0) {
        const double k = peak / m;
        for (double& v : b) {
            v *= k;
        }
    }
}

// Effects: trim to length and fade both ends.
Buffer finish_effect(Buffer b, double length) {
    // Cuts whatever rings beyond the length and pads a shorter mix with silence. The fades come
    // after this, so a tail cut here still ends at zero.
    b.resize(samples(length), 0.0);
    const std::size_t n = b.size();
    // Usually 44 samples in and 265 out. The quarter limit matters for very short effects:
    // typing() at 0.03 s fades out over 165 samples.
    const std::size_t in = std::min<std::size_t>(samples(0.002), n / 4);
    const std::size_t out = std::min<std::size_t>(samples(0.012), n / 4);
    for (std::size_t i = 0; i < in; ++i) {
        b[i] *= static_cast<double>(i) / static_cast<double>(in);
    }
    for (std::size_t i = 0; i < out; ++i) {
        // Works backwards from the end, so the final sample is multiplied by 0.
        b[n - 1 - i] *= static_cast<double>(i) / static_cast<double>(out);
    }
    return b;
}

// Loops: whatever rings past the loop point is wrapped back onto the start,
// exactly as it would sound when the loop repeats, so the seam is inaudible.
Buffer fold_loop(const Buffer& b, std::size_t loop_len) {
    // `loop_len` must not be zero because it is used as a divisor. A buffer shorter than the loop
    // leaves silence at its end.
    Buffer out(loop_len, 0.0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        // Adds instead of assigning, so a tail longer than one loop wraps as often as needed. With
        // a loop of 100, samples 30, 130 and 230 all land on 30.
        out[i % loop_len] += b[i];
    }
    return out;
}

// A continuous layer rendered `fade` seconds longer than the loop, with an
// equal-power crossfade between its head and its overhang once folded.
void crossfade_edges(Buffer& layer, std::size_t loop_len, std::size_t fade) {
    ensure(layer, loop_len + fade);
    for (std::size_t i = 0; i < fade; ++i) {
        // The half-sample offset centres the steps: a fade of 4 uses 0.125, 0.375, 0.625 and
        // 0.875, which treats head and overhang symmetrically.
        const double x = (static_cast<double>(i) + 0.5) / static_cast<double>(fade);
        // The head rises while the overhang falls, and fold_loop() later adds sample loop_len + i
        // onto sample i. The last sample of the loop is then followed by the one that was rendered
        // after it. The squares of sine and cosine sum to 1, which holds the loudness of unrelated
        // noise steady.
        layer[i] *= std::sin(x * std::numbers::pi / 2.0);
        layer[loop_len + i] *= std::cos(x * std::numbers::pi / 2.0);
    }
    // Drops samples past the overhang; they got no fade and would otherwise fold onto the loop at
    // full level.
    layer.resize(loop_len + fade);
}

// The destination grows to fit the source, and keeps its own tail when it is the longer one.
void mix_into(Buffer& dst, const Buffer& src, double gain = 1.0) {
    ensure(dst, src.size());
    for (std::size_t i = 0; i < src.size(); ++i) {
        dst[i] += src[i] * gain;
    }
}

bool write_wav(const std::filesystem::path& path, const Buffer& b, double peak) {
    // Normalising works on a copy, so the caller's buffer keeps its level and length for later
    // use.
    Buffer s = b;
    scale_to_peak(s, peak);
    std::vector<unsigned char> bytes;
    bytes.reserve(44 + s.size() * 2);
    // Bytes are emitted lowest first by shifting, as RIFF requires, so the result doesn't depend
    // on the byte order of the machine running the tool.
    const auto u32 = [&bytes](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFFU));
        }
    };
    const auto u16 = [&bytes](std::uint16_t v) {
        bytes.push_back(static_cast<unsigned char>(v & 0xFFU));
        bytes.push_back(static_cast<unsigned char>((v >> 8) & 0xFFU));
    };
    const auto tag = [&bytes](std::string_view t) {
        for (const char c : t) {
            bytes.push_back(static_cast<unsigned char>(c));
        }
    };
    // Two bytes per mono sample. The size is thus even, and the chunk needs no padding byte.
    const auto data_size = static_cast<std::uint32_t>(s.size() * 2);
    tag("RIFF");
    // The RIFF size excludes its own first 8 bytes, hence 44 - 8 = 36. jump at 0.2 s has 4410
    // samples: 8820 data bytes, a RIFF size of 8856 and a file of 8864 bytes.
    u32(36 + data_size);
    tag("WAVE");
    tag("fmt ");
    // Length of the format fields that follow, from the PCM tag to the bits per sample.
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    // Bytes per second, then bytes per sample frame, then bits per sample. These three must agree
    // with each other and with the 16-bit mono data, so a change of format has to touch them
    // together.
    u32(kRate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(data_size);
    for (const double v : s) {
        // Clamping first keeps the value within 16 bits even if rounding pushed it slightly over.
        // A peak of 0.7079 becomes 23197.
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        // Going through the signed type and then the unsigned one keeps the two's complement bits:
        // -1 is stored as FFFF.
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A stream that failed to open stays failed through the write, so this one test reports both
    // problems.
    return static_cast<bool>(f);
}

// Encodes with libvorbis at a fixed quality and a stream serial taken from the
// name, so that the bytes are the same on every run of the same build.
bool write_ogg(const std::filesystem::path& path, const Buffer& b, double peak, int serial) {
    Buffer s = b;
    scale_to_peak(s, peak);
    std::ofstream f(path, std::ios::binary);
    // A page points into memory that the Ogg stream owns and may reuse on the next call, so header
    // and body are written out at once.
    const auto put = [&f](const ogg_page& page) {
        f.write(reinterpret_cast<const char*>(page.header), page.header_len);
        f.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    vorbis_info info;
    vorbis_info_init(&info);
    // Asks for variable bitrate at quality 0.3, one channel. If it is refused, only `info` has
    // been set up so far, so nothing else needs clearing.
    if (vorbis_encode_init_vbr(&info, 1, kRate, 0.3f) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "gen_sounds");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The serial number is stored in every page header. A random one, as is common, would make the
    // files differ between runs.
    ogg_stream_init(&stream, serial);
    ogg_packet header, headerComment, headerCode;
    // A decoder needs these three packets first and in this order: identification, comments, then
    // codebooks.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing forces the headers out even though they don't fill a page. Vorbis in Ogg requires
    // the audio to begin on a fresh page.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) put(page);

    constexpr std::size_t kBlock = 1024;
    std::size_t at = 0;
    bool done = false;
    while (!done) {
        // Becomes 0 once all samples are handed over. That branch tells the encoder that the input
        // is complete, which makes it release its remaining blocks and mark the last packet.
        const std::size_t n = std::min(kBlock, s.size() - at);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);  // end of stream
        } else {
            // The encoder owns this buffer and supplies room for n samples, so it is requested
            // anew for each chunk. The count reported afterwards must match what was filled in.
            float** in = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i)
                in[0][i] = static_cast<float>(std::clamp(s[at + i], -1.0, 1.0));
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        }
        // Blocks overlap and need samples ahead of them, so one chunk of input may yield no block
        // or several. The loop drains what is ready before more is fed in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is requested here because the block goes through the bitrate manager,
            // which hands out the packets below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                // A page is released when it is full enough or when the stream ends, so most
                // packets just wait in the stream.
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    put(page);
                    // The outer loop runs until the page marked as last has been written. Stopping
                    // when the input runs out would lose the audio still held in the encoder.
                    if (ogg_page_eos(&page)) done = true;
                }
            }
        }
    }
    // Released in reverse order of dependence: the block uses the encoder state, and that state
    // uses `info`, which therefore goes last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return static_cast<bool>(f);
}

// ---------------------------------------------------------------------------
// Sound effects

Buffer jump(Rng&) {
    Buffer b;
    // Climbs from 280 Hz to 700 Hz in 0.16 s and then holds, as the time is capped. The triangle
    // below follows the same curve an octave lower.
    const auto f = [](double t) { return 280.0 * std::pow(2.5, std::min(t, 0.16) / 0.16); };
    add_tone(
        b, 0.0, 0.2, Wave::Square, 0.5, f, [](double t) { return 0.5 * perc(t, 0.004, 0.07); }, 4000.0);
    add_tone(
        b, 0.0, 0.2, Wave::Triangle, 0.5, [&](double t) { return f(t) * 0.5; },
        [](double t) { return 0.5 * perc(t, 0.004, 0.08); });
    return finish_effect(b, 0.2);
}

Buffer footstep(Rng& rng) {
    Buffer b;
    // The noise lambda copies this filter, so its memory starts empty and the object here stays
    // unused. The recipes below use the same pattern.
    BandPass bp(900.0, 0.8);
    add_noise(
        b, 0.0, 0.08, rng, [bp](double x, double) mutable { return bp(x); },
        [](double t) { return 1.6 * perc(t, 0.002, 0.016); });
    // A thud whose pitch drops from 150 Hz towards 90 Hz with a time constant of 10 ms.
    add_tone(
        b, 0.0, 0.08, Wave::Sine, 0.5, [](double t) { return 90.0 + 60.0 * std::exp(-t / 0.01); },
        [](double t) { return 0.5 * perc(t, 0.002, 0.02); });
    return finish_effect(b, 0.08);
}

Buffer land(Rng& rng) {
    Buffer b;
    // Falls from 127 Hz towards 42 Hz. The low end takes longer to fade than the noise, 0.08 s
    // against 0.03 s, so the impact is heard first and the weight after it.
    add_tone(
        b, 0.0, 0.3, Wave::Sine, 0.5, [](double t) { return 42.0 + 85.0 * std::exp(-t / 0.035); },
        [](double t) { return perc(t, 0.002, 0.08); });
    LowPass lp(500.0);
    add_noise(
        b, 0.0, 0.12, rng, [lp](double x, double) mutable { return lp(x); },
        [](double t) { return 2.0 * perc(t, 0.002, 0.03); });
    return finish_effect(b, 0.3);
}

Buffer coin(Rng&) {
    Buffer b;
    const double n1 = midi_hz(83);  // B5
    const double n2 = midi_hz(88);  // E6
    // The first note is held at a fixed level and relies on edge_window() for its ramps. It ends
    // at 0.075 s while the second starts at 0.07 s, so the fades overlap and leave no gap.
    add_tone(b, 0.0, 0.075, Wave::Square, 0.25, constant(n1), constant(0.35), 6000.0);
    add_tone(b, 0.0, 0.075, Wave::Sine, 0.5, constant(n1 * 2.0), constant(0.12));
    add_tone(
        b, 0.07, 0.4, Wave::Square, 0.25, constant(n2), [](double t) { return 0.35 * perc(t, 0.002, 0.12); },
        6000.0);
    add_tone(b, 0.07, 0.4, Wave::Sine, 0.5, constant(n2 * 2.0),
             [](double t) { return 0.12 * perc(t, 0.002, 0.08); });
    return finish_effect(b, 0.47);
}

Buffer door(Rng& rng) {
    Buffer b;
    // Air moving as the door swings: noise through a rising band-pass.
    BandPass air(300.0, 1.2);
    LowPass soft(2500.0);
    add_noise(
        b, 0.0, 0.45, rng,
        [air, soft](double x, double t) mutable {
            // The centre rises from 300 Hz to 1200 Hz, passing 600 Hz halfway at 0.225 s. Updating
            // it for each sample avoids audible steps.
            air.set(300.0 * std::pow(4.0, std::min(t, 0.45) / 0.45), 1.2);
            return soft(air(x));
        },
        [](double t) {
            // The squared sine starts and ends at zero with no sudden slope, so the swell has no
            // audible beginning or end.
            const double s = std::sin(std::numbers::pi * t / 0.45);
            return 1.4 * s * s;
        });
    // A soft hinge creak: a wobbling low buzz seen through a narrow resonance.
    BandPass hinge(750.0, 5.0);
    // The creak gets a buffer of its own because the resonance is applied to the finished layer;
    // run over `b`, it would filter the air noise too.
    Buffer creak;
    add_tone(
        creak, 0.0, 0.32, Wave::Saw, 0.5,
        [](double t) { return 62.0 + 18.0 * std::sin(kTwoPi * 2.5 * t) + 10.0 * t; },
        [](double t) { return std::sin(std::numbers::pi * t / 0.32); });
    for (double& v : creak) {
        v = hinge(v);
    }
    mix_into(b, creak, 0.9);
    // Then a little two-note chime: you made it through.
    add_bell(b, 0.38, 0.34, midi_hz(79), 0.30, 0.14);  // G5
    // Both bells end together: 0.38 + 0.34 and 0.46 + 0.26 are both 0.72, the length of the
    // effect. Moving one start means adjusting its duration.
    add_bell(b, 0.46, 0.26, midi_hz(84), 0.30, 0.12);  // C6
    return finish_effect(b, 0.72);
}

Buffer click(Rng& rng) {
    Buffer b;
    // An attack of 0.5 ms is about 11 samples, but edge_window() also ramps over 22 and
    // finish_effect() over 44. Shortening the attack further would hardly sharpen the click.
    add_tone(b, 0.0, 0.035, Wave::Sine, 0.5, constant(1800.0),
             [](double t) { return perc(t, 0.0005, 0.006); });
    HighPass hp(3000.0);
    add_noise(
        b, 0.0, 0.015, rng, [hp](double x, double) mutable { return hp(x); },
        [](double t) { return 0.6 * perc(t, 0.0003, 0.002); });
    return finish_effect(b, 0.035);
}

Buffer tick(Rng& rng) {
    Buffer b;
    // This narrow band lets little of the noise through, hence the gain of 3.0 below. Sums above 1
    // do no harm, as the level is normalised when the file is written.
    BandPass bp(3200.0, 5.0);
    add_noise(
        b, 0.0, 0.03, rng, [bp](double x, double) mutable { return bp(x); },
        [](double t) { return 3.0 * perc(t, 0.0003, 0.004); });
    add_tone(b, 0.0, 0.05, Wave::Sine, 0.5, constant(2200.0),
             [](double t) { return 0.5 * perc(t, 0.0005, 0.006); });
    add_tone(b, 0.0, 0.03, Wave::Sine, 0.5, constant(4100.0),
             [](double t) { return 0.25 * perc(t, 0.0005, 0.003); });
    return finish_effect(b, 0.05);
}

Buffer pure_beep(double hz) {
    Buffer b;
    // A steady level makes the pitch plain; the ramps at the ends come from edge_window() and
    // finish_effect().
    add_tone(b, 0.0, 0.15, Wave::Sine, 0.5, constant(hz), constant(1.0));
    return finish_effect(b, 0.15);
}

Buffer beep(Rng&) {
    return pure_beep(880.0);
}
Buffer beep_low(Rng&) {
    return pure_beep(440.0);
}

Buffer death(Rng&) {
    Buffer b;
    const auto f = [](double t) {
        // Falls to a fifth in 0.6 s, from 520 Hz to 104 Hz, with a wobble of 3 percent nine times
        // a second.
        return 520.0 * std::pow(0.2, t / 0.6) * (1.0 + 0.03 * std::sin(kTwoPi * 9.0 * t));
    };
    const auto amp = [](double t) {
        const double a = std::min(1.0, t / 0.005);
        // Holds full level until 0.35 s, then falls in a straight line to zero at 0.62 s, which is
        // also the length of the effect.
        return a * (t < 0.35 ? 1.0 : std::max(0.0, 1.0 - (t - 0.35) / 0.27));
    };
    add_tone(
        b, 0.0, 0.62, Wave::Square, 0.5, f, [&](double t) { return 0.45 * amp(t); }, 2500.0);
    // Tuned 0.5 percent above the square, so the two drift in and out of step. At 520 Hz that is a
    // beat of about 2.6 Hz.
    add_tone(
        b, 0.0, 0.62, Wave::Saw, 0.5, [&](double t) { return f(t) * 1.005; },
        [&](double t) { return 0.3 * amp(t); }, 2500.0);
    return finish_effect(b, 0.62);
}

Buffer win(Rng&) {
    Buffer b;
    const int notes[] = {72, 76, 79, 84, 88};  // C major, climbing
    for (int i = 0; i < 5; ++i) {
        const double hz = midi_hz(notes[i]);
        // Notes start 0.09 s apart but last 0.3 s, so they overlap. The closing chord at 0.45 s
        // falls where a sixth note would start.
        const double at = 0.09 * i;
        add_tone(
            b, at, 0.3, Wave::Square, 0.25, constant(hz), [](double t) { return 0.3 * perc(t, 0.003, 0.12); },
            5000.0);
        add_tone(b, at, 0.3, Wave::Triangle, 0.5, constant(hz),
                 [](double t) { return 0.3 * perc(t, 0.003, 0.15); });
    }
    for (const int n : {79, 84, 88}) {
        add_tone(
            b, 0.45, 0.6, Wave::Square, 0.5, constant(midi_hz(n)),
            [](double t) {
                // Makes the chord's loudness swing by 15 percent, seven times a second.
                const double trem = 1.0 + 0.15 * std::sin(kTwoPi * 7.0 * t);
                return 0.16 * perc(t, 0.01, 0.22) * trem;
            },
            4000.0);
    }
    return finish_effect(b, 1.05);
}

Buffer key(Rng& rng) {
    Buffer b;
    const int notes[] = {88, 93, 97};  // E6 A6 C#7: a bright major jingle
    for (int i = 0; i < 3; ++i) {
        // Later bells are shortened by as much as they are delayed, so all three stop at 0.45 s.
        add_bell(b, 0.055 * i, 0.45 - 0.055 * i, midi_hz(notes[i]), 0.3, 0.1);
    }
    for (int i = 0; i < 2; ++i) {
        BandPass bp(6500.0, 3.0);
        add_noise(
            b, 0.06 * i, 0.04, rng, [bp](double x, double) mutable { return bp(x); },
            [](double t) { return 0.5 * perc(t, 0.001, 0.01); });
    }
    return finish_effect(b, 0.45);
}

Buffer lock(Rng& rng) {
    Buffer b;
    add_tone(
        b, 0.0, 0.25, Wave::Sine, 0.5, [](double t) { return 70.0 + 70.0 * std::exp(-t / 0.03); },
        [](double t) { return 0.7 * perc(t, 0.002, 0.05); });
    BandPass a(2500.0, 3.0);
    add_noise(
        b, 0.0, 0.04, rng, [a](double x, double) mutable { return a(x); },
        [](double t) { return 1.8 * perc(t, 0.0005, 0.006); });
    BandPass c(1800.0, 4.0);
    add_noise(
        b, 0.09, 0.06, rng, [c](double x, double) mutable { return c(x); },
        [](double t) { return 2.0 * perc(t, 0.0005, 0.01); });
    add_tone(b, 0.09, 0.1, Wave::Sine, 0.5, constant(1200.0),
             [](double t) { return 0.3 * perc(t, 0.0005, 0.02); });
    // The longest layer ends at 0.25 s, so the remaining 0.05 s is silence added by the resize.
    return finish_effect(b, 0.3);
}

// The trailing underscore avoids the C++ keyword. The recipe table supplies the plain name, which
// decides the file name and the seed.
Buffer switch_(Rng& rng) {
    Buffer b;
    BandPass a(3000.0, 4.0);
    add_noise(
        b, 0.0, 0.03, rng, [a](double x, double) mutable { return a(x); },
        [](double t) { return 2.0 * perc(t, 0.0005, 0.004); });
    add_tone(b, 0.0, 0.04, Wave::Sine, 0.5, constant(1500.0),
             [](double t) { return 0.4 * perc(t, 0.0005, 0.008); });
    BandPass c(1800.0, 4.0);
    add_noise(
        b, 0.06, 0.04, rng, [c](double x, double) mutable { return c(x); },
        [](double t) { return 2.0 * perc(t, 0.0005, 0.006); });
    add_tone(b, 0.06, 0.06, Wave::Sine, 0.5, constant(900.0),
             [](double t) { return 0.4 * perc(t, 0.0005, 0.015); });
    add_tone(
        b, 0.06, 0.12, Wave::Square, 0.5, constant(660.0),
        [](double t) { return 0.12 * perc(t, 0.002, 0.04); }, 3000.0);
    return finish_effect(b, 0.2);
}

Buffer bounce(Rng&) {
    Buffer b;
    const auto f = [](double t) {
        // Rises from 170 Hz towards 500 Hz and slows as it goes, reaching about 379 Hz after 0.12
        // s.
        const double rise = 170.0 + 330.0 * (1.0 - std::exp(-t / 0.12));
        // A 14 Hz wobble of up to 12 percent that dies away, like a spring settling.
        return rise * (1.0 + 0.12 * std::sin(kTwoPi * 14.0 * t) * std::exp(-t / 0.2));
    };
    add_tone(b, 0.0, 0.5, Wave::Triangle, 0.5, f, [](double t) { return 0.6 * perc(t, 0.003, 0.18); });
    add_tone(
        b, 0.0, 0.5, Wave::Sine, 0.5, [&](double t) { return f(t) * 0.5; },
        [](double t) { return 0.4 * perc(t, 0.003, 0.15); });
    return finish_effect(b, 0.5);
}

Buffer crumble(Rng& rng) {
    Buffer b;
    // Many tiny grains of filtered noise, thick at first and thinning out.
    for (int i = 0; i < 70; ++i) {
        // The power pulls start times towards 0: a draw of 0.5 gives about 0.18 s instead of 0.275
        // s. The order of the draws in this loop is part of the recipe, since swapping two of them
        // changes the sound.
        const double at = 0.55 * std::pow(rng.uniform(), 1.6);
        const double len = rng.range(0.01, 0.035);
        // Later grains are quieter. The latest start, 0.55 s, still leaves a factor of about 0.21,
        // so the gain can't turn negative.
        const double gain = rng.range(0.4, 1.0) * (1.0 - at / 0.7);
        LowPass lp(rng.range(800.0, 3200.0));
        add_noise(
            b, at, len, rng, [lp](double x, double) mutable { return lp(x); },
            [=](double t) { return gain * perc(t, 0.001, len * 0.35); });
    }
    LowPass rumble(250.0);
    add_noise(
        b, 0.0, 0.7, rng, [rumble](double x, double) mutable { return rumble(x); },
        [](double t) { return 2.0 * perc(t, 0.01, 0.22); });
    return finish_effect(b, 0.7);
}

Buffer shoot(Rng& rng) {
    Buffer b;
    // Drops from 1500 Hz to 225 Hz in 0.16 s and holds there.
    add_tone(
        b, 0.0, 0.2, Wave::Square, 0.5,
        [](double t) { return 1500.0 * std::pow(0.15, std::min(t, 0.16) / 0.16); },
        [](double t) { return 0.5 * perc(t, 0.002, 0.06); }, 5000.0);
    HighPass hp(4000.0);
    add_noise(
        b, 0.0, 0.03, rng, [hp](double x, double) mutable { return hp(x); },
        [](double t) { return 0.3 * perc(t, 0.0005, 0.008); });
    return finish_effect(b, 0.2);
}

Buffer hit(Rng& rng) {
    Buffer b;
    add_tone(
        b, 0.0, 0.22, Wave::Sine, 0.5, [](double t) { return 70.0 + 130.0 * std::exp(-t / 0.03); },
        [](double t) { return perc(t, 0.001, 0.06); });
    LowPass lp(2500.0);
    add_noise(
        b, 0.0, 0.1, rng, [lp](double x, double) mutable { return lp(x); },
        [](double t) { return 1.2 * perc(t, 0.0005, 0.025); });
    // A little saturation gives it punch.
    for (double& v : b) {
        // Squeezes peaks towards 1 and leaves quiet parts nearly proportional: an input of 1 gives
        // about 0.95. It runs before finish_effect(), so the final fades stay straight.
        v = std::tanh(1.8 * v);
    }
    return finish_effect(b, 0.22);
}

Buffer electric(Rng& rng) {
    const std::size_t loop = samples(1.0);
    Buffer b(loop, 0.0);
    // A band-limited 60 Hz saw hum: every partial is a whole number of hertz,
    // so it repeats exactly once a second. The flicker rates are whole hertz
    // for the same reason.
    for (std::size_t i = 0; i < loop; ++i) {
        const double t = seconds(i);
        double v = 0.0;
        // The highest partial is 40 x 60 = 2400 Hz, far below the 11025 Hz limit, so the plain sum
        // needs no smoothing.
        for (int k = 1; k <= 40; ++k) {
            const double weight = (k % 2 == 1 ? 1.0 : 0.6) / k;
            v += weight * std::sin(kTwoPi * 60.0 * k * t);
        }
        // The two swings add up to at most 0.25, so the factor stays between 0.5 and 1.
        const double flicker =
            0.75 + 0.18 * std::sin(kTwoPi * 7.0 * t) + 0.07 * std::sin(kTwoPi * 17.0 * t + 1.0);
        b[i] = 0.35 * v * flicker;
    }
    // Continuous hiss, crossfaded round the seam.
    const std::size_t fade = samples(0.05);
    // Rendered 0.02 s longer than needed so that add_noise() fades out in the part cut off below.
    // Without the surplus, that fade would leave a dip in the crossfade.
    Buffer hiss;
    BandPass bp(3500.0, 0.7);
    add_noise(
        hiss, 0.0, seconds(loop + fade) + 0.02, rng, [bp](double x, double) mutable { return bp(x); },
        constant(0.15));
    hiss.resize(loop + fade);
    crossfade_edges(hiss, loop, fade);
    // Sparks at random moments; any that overhang wrap round.
    Buffer sparks;
    for (int i = 0; i < 14; ++i) {
        // A spark may start just before the loop ends and last up to 0.02 s beyond it, so this
        // buffer can outgrow the loop.
        const double at = rng.uniform();
        const double len = rng.range(0.004, 0.02);
        const double gain = rng.range(0.3, 0.8);
        HighPass hp(2000.0);
        add_noise(
            sparks, at, len, rng, [hp](double x, double) mutable { return hp(x); },
            [=](double t) { return gain * perc(t, 0.0005, len * 0.4); });
    }
    mix_into(b, hiss);
    mix_into(b, sparks);
    // Folds the hiss overhang and late sparks back onto the start. finish_effect() is left out on
    // purpose, as its fades would put a gap in the loop.
    return fold_loop(b, loop);
}

Buffer scare(Rng& rng) {
    Buffer b;
    // D, D#, G# and a high D: seconds and a tritone, as unresolved as it gets.
    const double notes[] = {50, 51, 56, 62, 63};
    for (const double n : notes) {
        // Two saws per note, 8 cents either side, give a slow beating. Their random phases are
        // drawn before the noise below, so adding a note changes that noise as well.
        for (const double detune : {-0.08, 0.08}) {
            // Scattered phases, or all the saws line up into one spike at the start.
            add_tone(
                b, 0.0, 0.9, Wave::Saw, 0.5, constant(midi_hz(n + detune)),
                [](double t) { return 0.18 * perc(t, 0.004, 0.45); }, 3000.0, rng.uniform());
        }
    }
    // This sine and the next are a semitone apart, about 1976 and 2093 Hz, and grate against each
    // other at roughly 117 Hz.
    add_tone(b, 0.0, 0.6, Wave::Sine, 0.5, constant(midi_hz(95)),
             [](double t) { return 0.15 * perc(t, 0.004, 0.2); });
    add_tone(b, 0.0, 0.6, Wave::Sine, 0.5, constant(midi_hz(96)),
             [](double t) { return 0.15 * perc(t, 0.004, 0.2); });
    LowPass lp(4000.0);
    add_noise(
        b, 0.0, 0.2, rng, [lp](double x, double) mutable { return lp(x); },
        [](double t) { return 0.5 * perc(t, 0.001, 0.04); });
    return finish_effect(b, 0.9);
}

Buffer typing(Rng&) {
    Buffer b;
    add_tone(
        b, 0.0, 0.03, Wave::Square, 0.5, constant(1100.0), [](double t) { return perc(t, 0.001, 0.008); },
        3500.0);
    return finish_effect(b, 0.03);
}

// ---------------------------------------------------------------------------
// Music

struct Voice {
    // Voices are built with designated initialisers, which must follow the order of these fields.
    // Moving a field breaks the songs' definitions at compile time.
    Wave wave = Wave::Square;
    double duty = 0.5;
    double attack = 0.005;
    double decay = 0.2;  // time constant from peak towards the sustain level
    // A value of 0 gives a plucked note that dies away even while it is held.
    double sustain = 0.7;
    // A straight fade added after the held part, so a note sounds longer than its written length
    // times `gate`.
    double release = 0.06;
    double gain = 0.3;
    double gate = 0.9;     // fraction of the written length actually held
    double lowpass = 0.0;  // Hz; 0 leaves it unfiltered
    double vibrato_hz = 0.0;
    // Vibrato depth to either side of the note; 0 switches vibrato off whatever its rate.
    double vibrato_cents = 0.0;
    double vibrato_delay = 0.0;
};

void add_note(Buffer& b, double start, double held, double hz, const Voice& v) {
    const auto level = [&v](double t) {
        if (t < v.attack) {
            return t / v.attack;
        }
        // Starts at 1, where the attack ends, and settles towards the sustain level, so the two
        // parts join without a step.
        return v.sustain + (1.0 - v.sustain) * std::exp(-(t - v.attack) / v.decay);
    };
    // The release starts from the level actually reached. With an attack of 0.6 s and a note held
    // for 0.3 s it fades from 0.5; starting from the sustain level would make a jump.
    const double at_release = level(held);
    const auto env = [&](double t) {
        if (t < held) {
            return level(t);
        }
        return at_release * std::max(0.0, 1.0 - (t - held) / v.release);
    };
    const auto freq = [&v, hz](double t) {
        if (v.vibrato_cents <= 0.0 || t < v.vibrato_delay) {
            return hz;
        }
        const double ramp = std::min(1.0, (t - v.vibrato_delay) / 0.15);
        // The sine starts at zero when the delay is over and its depth grows over 0.15 s, so the
        // pitch eases into the vibrato.
        const double cents = v.vibrato_cents * ramp * std::sin(kTwoPi * v.vibrato_hz * (t - v.vibrato_delay));
        // There are 1200 cents to an octave, so 12 cents multiply the frequency by about 1.007.
        return hz * std::pow(2.0, cents / 1200.0);
    };
    // The lambdas refer to local variables, which is fine because add_tone() has finished with
    // them when it returns.
    add_tone(
        b, start, held + v.release, v.wave, v.duty, freq, [&](double t) { return v.gain * env(t); },
        v.lowpass);
}

// Scientific pitch name ("C4", "F#3", "Bb5") to frequency.
double note_hz(std::string_view name) {
    // Octave numbers change at C, not at A, which is why A is 9 and C is 0.
    static constexpr int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    // The length test comes first so that the two characters read next exist.
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        throw std::runtime_error("bad note: " + std::string(name));
    }
    int semi = kSemis[name[0] - 'A'];
    std::size_t pos = 1;
    if (name[pos] == '#') {
        ++semi;
        ++pos;
    } else if (name[pos] == 'b') {
        --semi;
        ++pos;
    }
    // Exactly one octave digit must be left. For "F#" the length test fails first, so nothing is
    // read past the end. Joined words such as "D5E5" are rejected as well.
    if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '8') {
        throw std::runtime_error("bad note: " + std::string(name));
    }
    const int octave = name[pos] - '0';
    // Checked by hand: "A4" is 12 x 5 + 9 = 69, and "Bb2" is 12 x 3 + 10 = 46.
    return midi_hz(12 * (octave + 1) + semi);
}

std::vector<std::string> split(std::string_view s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (const char c : s) {
        // Empty pieces are dropped, so any run of separators counts as one. A line break separates
        // words only when splitting at spaces.
        if (c == sep || (sep == ' ' && c == '\n')) {
            if (!cur.empty()) {
                out.push_back(cur);
            }
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) {
        out.push_back(cur);
    }
    return out;
}

// Plays a line written one step per word: a note ("C5"), a chord
// ("C4+E4+G4"), "-" to hold the previous step or "." to rest. "|" marks a
// bar for the reader and takes no time.
void play(Buffer& b, std::string_view line, double step, const Voice& v, double offset = 0.0) {
    std::string spaced(line);
    std::replace(spaced.begin(), spaced.end(), '|', ' ');
    const std::vector<std::string> steps = split(spaced, ' ');
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // A "-" after a note was already counted in that note's length. One that follows a rest or
        // opens the line is silent, yet it still takes up its step.
        if (steps[i] == "-" || steps[i] == ".") {
            continue;
        }
        std::size_t len = 1;
        while (i + len < steps.size() && steps[i + len] == "-") {
            ++len;
        }
        // For "C5 -" in the menu tune, two steps of about 0.395 s at gate 0.95 are held for 0.75
        // s. Start times come from the step index, so the gate doesn't shift later notes.
        const double held = step * static_cast<double>(len) * v.gate;
        for (const auto& n : split(steps[i], '+')) {
            add_note(b, offset + step * static_cast<double>(i), held, note_hz(n), v);
        }
    }
}

// Repeats a chord's tones in the given order, one per step.
void arpeggio(Buffer& b, std::string_view chord, const std::vector<int>& order, double start, double step,
              const Voice& v) {
    std::vector<double> hz;
    for (const auto& n : split(chord, '+')) {
        hz.push_back(note_hz(n));
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        // The remainder lets an order written for four tones work with a smaller chord. The chord
        // must have at least one tone and the order no negative numbers.
        const auto idx = static_cast<std::size_t>(order[i]) % hz.size();
        add_note(b, start + step * static_cast<double>(i), step * v.gate, hz[idx], v);
    }
}

void kick(Buffer& b, double at, double gain) {
    // The fast drop from 148 Hz to 48 Hz provides the knock, the slower fade the body.
    add_tone(
        b, at, 0.3, Wave::Sine, 0.5, [](double t) { return 48.0 + 100.0 * std::exp(-t / 0.025); },
        [gain](double t) { return gain * perc(t, 0.002, 0.1); });
}

void snare(Buffer& b, double at, double gain, Rng& rng) {
    HighPass hp(1200.0);
    add_noise(
        b, at, 0.22, rng, [hp](double x, double) mutable { return hp(x); },
        [gain](double t) { return gain * perc(t, 0.001, 0.06); });
    add_tone(
        b, at, 0.12, Wave::Sine, 0.5, [](double t) { return 170.0 + 40.0 * std::exp(-t / 0.02); },
        [gain](double t) { return 0.5 * gain * perc(t, 0.001, 0.04); });
}

void hat(Buffer& b, double at, double gain, double tc, Rng& rng) {
    HighPass a(7000.0);
    HighPass c(7000.0);
    // Five time constants bring the level under 1 percent, so stopping there is inaudible. A
    // closed hat with 0.025 s thus lasts 0.125 s.
    add_noise(
        b, at, tc * 5.0, rng, [a, c](double x, double) mutable { return c(a(x)); },
        [gain, tc](double t) { return gain * perc(t, 0.0005, tc); });
}

void rim(Buffer& b, double at, double gain, Rng& rng) {
    add_tone(b, at, 0.06, Wave::Sine, 0.5, constant(1700.0),
             [gain](double t) { return 0.6 * gain * perc(t, 0.0005, 0.01); });
    BandPass bp(2500.0, 2.0);
    add_noise(
        b, at, 0.04, rng, [bp](double x, double) mutable { return bp(x); },
        [gain](double t) { return 2.0 * gain * perc(t, 0.0005, 0.006); });
}

// One character per step: k kick, s snare, h hat, x soft hat, o open hat,
// r rim, '.' nothing. Spaces and '|' are for the reader.
void drums(Buffer& b, std::string_view line, double step, double gain, Rng& rng, double offset = 0.0) {
    // Counts steps separately from characters, so spaces and bars can be added for layout without
    // moving a drum.
    std::size_t i = 0;
    for (const char c : line) {
        if (c == ' ' || c == '|' || c == '\n') {
            continue;
        }
        const double at = offset + step * static_cast<double>(i++);
        switch (c) {
            case 'k':
                kick(b, at, gain);
                break;
            case 's':
                snare(b, at, 0.7 * gain, rng);
                break;
            case 'h':
                hat(b, at, 0.35 * gain, 0.025, rng);
                break;
            case 'x':
                hat(b, at, 0.18 * gain, 0.02, rng);
                break;
            case 'o':
                hat(b, at, 0.3 * gain, 0.12, rng);
                break;
            case 'r':
                rim(b, at, 0.5 * gain, rng);
                break;
            case '.':
                break;
            default:
                // An unknown letter stops the whole run through the handler in main(), so a typo
                // can't pass as a rest.
                throw std::runtime_error(std::string("bad drum step: ") + c);
        }
    }
}

// Feedback delay; the buffer grows to hold the dying repeats.
void echo(Buffer& b, double delay, double feedback, double wet) {
    const std::size_t d = samples(delay);
    // Counts the repeats until they fall to a thousandth, or -60 dB. Feedback 0.3 needs 6 and 0.35
    // needs 7. It must lie strictly between 0 and 1, or the logarithms give no usable count.
    const auto repeats = static_cast<std::size_t>(std::ceil(std::log(0.001) / std::log(feedback)));
    const std::size_t n = b.size();
    ensure(b, n + d * repeats);
    Buffer w(b.size(), 0.0);
    // Starts at d because nothing can echo earlier, which also keeps i - d from going below zero.
    for (std::size_t i = d; i < b.size(); ++i) {
        // Reading its own output from d samples back creates the repeats: one click gives 1, 0.3,
        // 0.09 and so on at feedback 0.3.
        w[i] = (i - d < n ? b[i - d] : 0.0) + feedback * w[i - d];
    }
    // The wet signal is added after the first loop is done. Adding it there would feed the echoes
    // back a second time.
    for (std::size_t i = 0; i < b.size(); ++i) {
        b[i] += wet * w[i];
    }
}

struct Tempo {
    double bpm;
    int beats_per_bar;
    int bars;
    double beat() const { return 60.0 / bpm; }
    double bar() const { return beat() * beats_per_bar; }
    // Rounds once for the whole loop, so no error builds up from bar to bar. 120 BPM with 3 beats
    // and 8 bars is 12 s, or 264600 samples.
    std::size_t loop() const { return samples(bar() * bars); }
};

// Calm: F major, 76 BPM, a slow triangle tune over a rippling arpeggio.
Buffer music_menu(Rng& rng) {
    const Tempo tempo{76.0, 4, 4};
    const double eighth = tempo.beat() / 2.0;
    const double sixteenth = tempo.beat() / 4.0;
    Buffer mix;

    Voice lead{.wave = Wave::Triangle,
               .attack = 0.03,
               .decay = 0.5,
               .sustain = 0.7,
               .release = 0.15,
               .gain = 0.34,
               .gate = 0.95,
               .vibrato_hz = 5.0,
               .vibrato_cents = 12.0,
               .vibrato_delay = 0.2};
    Buffer melody;
    play(melody, "C5 - A4 - C5 - F5 - | E5 - D5 - A4 - - - | D5 - C5 - Bb4 - D5 - | C5 - - - Bb4 - G4 -",
         eighth, lead);
    // The tune has its own buffer so that the echo repeats it alone, not the bass and drums. Three
    // eighths of delay keep the repeats on the beat grid.
    echo(melody, eighth * 3.0, 0.3, 0.25);
    mix_into(mix, melody);

    Voice arp{.wave = Wave::Square,
              .duty = 0.25,
              .attack = 0.006,
              .decay = 0.15,
              .sustain = 0.0,
              .release = 0.08,
              .gain = 0.07,
              .gate = 1.0,
              .lowpass = 2200.0};
    const char* chords[] = {"F3+A3+C4+F4", "D3+F3+A3+D4", "Bb2+D3+F3+Bb3", "C3+E3+G3+C4"};
    // Sixteen sixteenths fill one bar of four beats. The numbers pick tones of the chord, 0 being
    // the lowest.
    const std::vector<int> order = {0, 1, 2, 3, 2, 1, 2, 1, 0, 1, 2, 3, 2, 1, 2, 1};
    for (int bar = 0; bar < tempo.bars; ++bar) {
        arpeggio(mix, chords[bar], order, tempo.bar() * bar, sixteenth, arp);
    }

    Voice bass{.wave = Wave::Triangle,
               .attack = 0.01,
               .decay = 0.4,
               .sustain = 0.6,
               .release = 0.12,
               .gain = 0.4,
               .gate = 0.9};
    play(mix, "F2 - C3 - | D2 - A2 - | Bb1 - F2 - | C2 - G2 -", tempo.beat(), bass);

    // Layers are separate lines because one line can sound one drum per step. This also gives each
    // layer its own gain.
    for (int bar = 0; bar < tempo.bars; ++bar) {
        drums(mix, "k . . . . . k .", eighth, 0.35, rng, tempo.bar() * bar);
        drums(mix, ". x . h . x . h", eighth, 0.5, rng, tempo.bar() * bar);
        drums(mix, ". . . . . . . r", eighth, 0.3, rng, tempo.bar() * bar);
    }
    // Echoes, releases and drum tails that run past the last bar move to the first one, so they
    // are heard when the loop repeats.
    return fold_loop(mix, tempo.loop());
}

// Upbeat: C major, 140 BPM, pulse lead with chord stabs and a bouncing bass.
Buffer music_level1(Rng& rng) {
    const Tempo tempo{140.0, 4, 8};
    const double eighth = tempo.beat() / 2.0;
    const double sixteenth = tempo.beat() / 4.0;
    Buffer mix;

    Voice lead{.wave = Wave::Square,
               .duty = 0.5,
               .attack = 0.005,
               .decay = 0.15,
               .sustain = 0.55,
               .release = 0.05,
               .gain = 0.2,
               .gate = 0.85,
               .lowpass = 3500.0,
               .vibrato_hz = 6.0,
               .vibrato_cents = 10.0,
               .vibrato_delay = 0.15};
    Buffer melody;
    // The compiler joins these literals with nothing between them. The "|" at the end of the first
    // one keeps its last note apart from the next.
    play(melody,
         "E5 - G5 - C6 - B5 G5 | D5 - G5 - B5 - A5 G5 | C5 - E5 - A5 - G5 E5 | F5 - E5 - D5 - C5 D5 |"
         "E5 - G5 - C6 - D6 C6 | B5 - G5 - D5 - G5 A5 | C6 - A5 - F5 - A5 C6 | B5 - D6 - B5 - G5 -",
         eighth, lead);
    echo(melody, eighth * 3.0, 0.25, 0.2);
    mix_into(mix, melody);

    // One root and one chord per bar, so both lists need as many entries as the tempo has bars.
    // The octave digit is appended below.
    const char* roots[] = {"C", "G", "A", "F", "C", "G", "F", "G"};
    const char* stabs[] = {"C4+E4+G4", "B3+D4+G4", "C4+E4+A4", "C4+F4+A4",
                           "C4+E4+G4", "B3+D4+G4", "C4+F4+A4", "B3+D4+G4"};
    Voice stab{.wave = Wave::Square,
               .duty = 0.25,
               .attack = 0.003,
               .decay = 0.06,
               .sustain = 0.0,
               .release = 0.04,
               .gain = 0.06,
               .gate = 0.8,
               .lowpass = 3000.0};
    Voice bass{.wave = Wave::Triangle,
               .attack = 0.004,
               .decay = 0.1,
               .sustain = 0.7,
               .release = 0.03,
               .gain = 0.42,
               .gate = 0.8};
    for (int bar = 0; bar < tempo.bars; ++bar) {
        const std::string s = stabs[bar];
        // Rests on the beats put the chords on the off-beats, eight eighths in all.
        play(mix, ". " + s + " . " + s + " . " + s + " . " + s, eighth, stab, tempo.bar() * bar);
        const std::string lo = std::string(roots[bar]) + "2";
        const std::string hi = std::string(roots[bar]) + "3";
        std::string line;
        // Four low and high pairs fill the bar, for example "C2 C3 C2 C3" twice over. split()
        // ignores the trailing space.
        for (int i = 0; i < 4; ++i) {
            line += lo + " " + hi + " ";
        }
        play(mix, line, eighth, bass, tempo.bar() * bar);
    }

    for (int bar = 0; bar < tempo.bars; ++bar) {
        const double at = tempo.bar() * bar;
        // The last bar gets a busier snare and an open hat, which lead back into the loop's first
        // bar.
        const bool fill = bar == tempo.bars - 1;
        drums(mix, "k.......k.k.....", sixteenth, 0.5, rng, at);
        drums(mix, fill ? "....s.......s.ss" : "....s.......s...", sixteenth, 0.5, rng, at);
        drums(mix, fill ? "h.h.h.h.h.h.o..." : "h.h.h.h.h.h.h.hx", sixteenth, 0.5, rng, at);
    }
    return fold_loop(mix, tempo.loop());
}

// Playful: G major, a skipping 3/4 at 120 BPM, staccato lead and oom-pah bass.
Buffer music_level2(Rng& rng) {
    const Tempo tempo{120.0, 3, 8};
    const double eighth = tempo.beat() / 2.0;
    Buffer mix;

    Voice lead{.wave = Wave::Square,
               .duty = 0.25,
               .attack = 0.003,
               .decay = 0.12,
               .sustain = 0.3,
               .release = 0.04,
               .gain = 0.24,
               .gate = 0.6,
               .lowpass = 4000.0};
    Buffer melody;
    play(melody,
         "G5 . D5 . B4 D5 | E5 . C5 . E5 G5 | F#5 . A5 . F#5 D5 | G5 . B5 . G5 D5 |"
         "E5 . G5 . B5 G5 | C6 . B5 . A5 G5 | A5 . F#5 . E5 F#5 | G5 - . . D5 .",
         eighth, lead);
    echo(melody, eighth * 3.0, 0.3, 0.3);
    mix_into(mix, melody);

    // A xylophone-ish answer, an octave down, on the last beat of some bars.
    Voice marimba{.wave = Wave::Sine,
                  .attack = 0.002,
                  .decay = 0.1,
                  .sustain = 0.0,
                  .release = 0.05,
                  .gain = 0.25,
                  .gate = 1.0};
    play(mix,
         ". . . . . . | . . . . G4 A4 | . . . . . . | . . . . B4 C5 |"
         ". . . . . . | . . . . E4 F#4 | . . . . . . | . . B4 A4 G4 F#4",
         eighth, marimba);

    const char* roots[] = {"G2", "C3", "D3", "G2", "E2", "C3", "D3", "G2"};
    const char* chords[] = {"B3+D4+G4", "C4+E4+G4", "A3+D4+F#4", "B3+D4+G4",
                            "B3+E4+G4", "C4+E4+G4", "A3+D4+F#4", "B3+D4+G4"};
    Voice oom{.wave = Wave::Triangle,
              .attack = 0.004,
              .decay = 0.15,
              .sustain = 0.5,
              .release = 0.05,
              .gain = 0.35,
              .gate = 0.7};
    Voice pah{.wave = Wave::Square,
              .duty = 0.5,
              .attack = 0.003,
              .decay = 0.05,
              .sustain = 0.0,
              .release = 0.04,
              .gain = 0.05,
              .gate = 0.6,
              .lowpass = 2500.0};
    for (int bar = 0; bar < tempo.bars; ++bar) {
        const std::string c = chords[bar];
        // Two steps in a bar of three beats are enough, because the next bar has its own offset
        // and doesn't depend on the length of this line.
        play(mix, std::string(roots[bar]) + " .", tempo.beat(), oom, tempo.bar() * bar);
        play(mix, ". " + c + " " + c, tempo.beat(), pah, tempo.bar() * bar);
    }

    for (int bar = 0; bar < tempo.bars; ++bar) {
        const double at = tempo.bar() * bar;
        drums(mix, "k.....", eighth, 0.22, rng, at);
        // Counting from 0, odd bars swap the second hat for a rim click, so the pattern repeats
        // every two bars.
        drums(mix, bar % 2 == 1 ? "..h.r." : "..h.h.", eighth, 0.5, rng, at);
        drums(mix, ".x.x.x", eighth, 0.5, rng, at);
    }
    return fold_loop(mix, tempo.loop());
}

// Tense: D minor with a raised seventh, 88 BPM, a pulsing low ostinato, a
// lonely echoing tune and ticking percussion.
Buffer music_level3(Rng& rng) {
    const Tempo tempo{88.0, 4, 4};
    const double eighth = tempo.beat() / 2.0;
    const double sixteenth = tempo.beat() / 4.0;
    Buffer mix;

    Voice ostinato{.wave = Wave::Square,
                   .duty = 0.5,
                   .attack = 0.004,
                   .decay = 0.12,
                   .sustain = 0.3,
                   .release = 0.05,
                   .gain = 0.3,
                   .gate = 0.7,
                   .lowpass = 700.0};
    play(mix,
         "D2 D2 A2 D2 D2 D3 C3 A2 | Bb1 Bb1 F2 Bb1 Bb1 Bb2 A2 F2 |"
         "G1 G1 D2 G1 G1 G2 F2 D2 | A1 A1 E2 A1 C#2 E2 G2 C#3",
         eighth, ostinato);

    Voice pad{.wave = Wave::Triangle,
              .attack = 0.6,
              .decay = 1.0,
              .sustain = 0.8,
              .release = 0.8,
              .gain = 0.06,
              .gate = 0.6,
              .vibrato_hz = 4.0,
              .vibrato_cents = 8.0,
              .vibrato_delay = 0.0};
    // A chord is held for 4 beats x 0.6, about 1.64 s, plus 0.8 s of release. That ends before the
    // bar of 2.73 s does, so neighbouring chords don't blur.
    play(mix, "D4+F4+A4 - - - | D4+F4+Bb4 - - - | D4+G4+Bb4 - - - | C#4+E4+A4 - - -", tempo.beat(), pad);

    Voice lead{.wave = Wave::Triangle,
               .attack = 0.04,
               .decay = 0.6,
               .sustain = 0.8,
               .release = 0.25,
               .gain = 0.3,
               .gate = 0.95,
               .vibrato_hz = 5.5,
               .vibrato_cents = 15.0,
               .vibrato_delay = 0.25};
    Buffer melody;
    play(melody, "A4 - - - - - Bb4 A4 | F4 - - - - - D4 F4 | G4 - - - Bb4 - A4 G4 | E5 - - - C#5 - - .",
         eighth, lead);
    // Three sixteenths, about 0.51 s, place the repeats between the eighths of the tune.
    echo(melody, sixteenth * 3.0, 0.35, 0.4);
    mix_into(mix, melody);

    for (int bar = 0; bar < tempo.bars; ++bar) {
        const double at = tempo.bar() * bar;
        drums(mix, "k.....k...k.....", sixteenth, 0.45, rng, at);
        drums(mix, "..x...x...x...x.", sixteenth, 0.6, rng, at);
        drums(mix, "............r...", sixteenth, 0.35, rng, at);
    }
    return fold_loop(mix, tempo.loop());
}

struct Recipe {
    // The name does four jobs: file name, noise seed, Ogg serial, and the "music_" prefix that
    // selects the format.
    const char* name;
    Buffer (*make)(Rng&);
};

// Entries can be reordered freely, since main() gives each its own generator. Names must be
// unique, or a later sound overwrites an earlier file.
constexpr Recipe kRecipes[] = {
    {"jump", jump},
    {"footstep", footstep},
    {"land", land},
    {"coin", coin},
    {"door", door},
    {"click", click},
    {"tick", tick},
    {"beep", beep},
    {"death", death},
    {"win", win},
    {"key", key},
    {"lock", lock},
    {"switch", switch_},
    {"bounce", bounce},
    {"crumble", crumble},
    {"shoot", shoot},
    {"hit", hit},
    {"electric", electric},
    {"scare", scare},
    {"beep_low", beep_low},
    {"typing", typing},
    {"music_menu", music_menu},
    {"music_level1", music_level1},
    {"music_level2", music_level2},
    {"music_level3", music_level3},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: gen_sounds <outdir>\n";
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[1];
        std::filesystem::create_directories(dir);
        // Turns -3 dB into a factor of about 0.708.
        const double peak = std::pow(10.0, -3.0 / 20.0);
        for (const auto& r : kRecipes) {
            // A fresh generator per sound keeps the number of values one recipe draws from
            // affecting the next.
            Rng rng(seed_for(r.name));
            const Buffer b = r.make(rng);
            // Music is long and streamed, so it is compressed; effects stay PCM for
            // instant playback.
            const bool music = std::string_view(r.name).starts_with("music_");
            const auto path = dir / (std::string(r.name) + (music ? ".ogg" : ".wav"));
            // The mask keeps 31 bits, so the serial fits a signed int and isn't negative.
            const bool written =
                music ? write_ogg(path, b, peak, static_cast<int>(seed_for(r.name) & 0x7FFFFFFF))
                      : write_wav(path, b, peak);
            // Stops at the first failure with exit code 1; files finished before it stay in place.
            // Wrong usage returns 2 instead.
            if (!written) {
                std::cerr << "gen_sounds: cannot write " << path << "\n";
                return 1;
            }
            std::cout << path.filename().string() << "  " << seconds(b.size()) << " s\n";
        }
    } catch (const std::exception& e) {
        // Mistyped notes and drum letters end up here, as do failures to create the directory.
        std::cerr << "gen_sounds: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
