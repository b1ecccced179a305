// [SECTION] Building blocks: tones with partials and glides, filtered noise,
//           finishing a float buffer into a clip
// [SECTION] The ten feedback effects
// [SECTION] The music loop
//
// Pitfalls: every effect must start and end at zero or the mixer clicks when
// it cuts in; the music instead wraps every note's tail round to the start so
// that the loop point is as smooth as any other sample. Peaks are set by
// normalising, never by clipping.
#include "audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace qw {

namespace {

// [SECTION] Building blocks

constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = kSynthSampleRate;

using Buffer = std::vector<float>;

Buffer silence(double seconds) { return Buffer(static_cast<size_t>(std::lround(seconds * kRate)), 0.0f); }

double midiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Small xorshift generator; each sound owns one with a fixed seed, so the
// noise is the same on every run. Values in [-1, 1).
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ / 2147483648.0 - 1.0);
    }

private:
    uint32_t state_;
};

struct Partial {
    double ratio;  // of the fundamental
    double amp;
};

// One note: a soft sine-squared rise over `attack`, then an exponential decay
// with time constant `decay` (large for held notes), and a raised-cosine fade
// over the last `release` seconds of `length` so a cut note never clicks.
// The pitch glides exponentially from f0 to f1 over `glide` seconds.
// sin(phase) for phase in [0, 2 pi], from a table with linear interpolation:
// well below audible error, and several times faster than std::sin, which
// matters because the music is built at every start.
double tableSin(double phase) {
    constexpr size_t kSize = 4096;
    static const std::array<double, kSize + 1> table = [] {
        std::array<double, kSize + 1> t{};
        for (size_t i = 0; i <= kSize; ++i) t[i] = std::sin(2 * kPi * static_cast<double>(i) / kSize);
        return t;
    }();
    const double x = phase * (kSize / (2 * kPi));
    const size_t i = std::min(static_cast<size_t>(x), kSize - 1);
    const double frac = x - static_cast<double>(i);
    return table[i] + (table[i + 1] - table[i]) * frac;
}

struct Tone {
    double start = 0;   // seconds into the buffer
    double length = 0.2;
    double f0 = 440, f1 = 440, glide = 0;
    double amp = 0.5;
    double attack = 0.003, decay = 0.05, release = 0.01;
    std::vector<Partial> partials{{1, 1}};

    double envelope(double t) const {
        double e;
        if (t < attack) {
            double s = tableSin(0.5 * kPi * t / attack);
            e = s * s;
        } else {
            e = std::exp(-(t - attack) / decay);
        }
        double left = length - t;
        if (left < release) e *= 0.5 - 0.5 * tableSin(kPi * std::max(0.0, left) / release + 0.5 * kPi);
        return e;
    }
    double frequency(double t) const {
        if (glide <= 0 || t >= glide) return glide > 0 ? f1 : f0;
        return f0 * std::pow(f1 / f0, t / glide);
    }
};

// Adds the tone into buf. With wrap, samples past the end land at the start,
// which is what a loop needs; otherwise they are dropped.
void addTone(Buffer& buf, const Tone& tone, bool wrap = false) {
    if (buf.empty()) return;
    const size_t first = static_cast<size_t>(std::lround(tone.start * kRate));
    const size_t count = static_cast<size_t>(std::lround(tone.length * kRate));
    std::vector<double> phase(tone.partials.size(), 0.0);
    for (size_t i = 0; i < count; ++i) {
        size_t at = first + i;
        if (at >= buf.size()) {
            if (!wrap) break;
            at %= buf.size();
        }
        const double t = static_cast<double>(i) / kRate;
        const double f = tone.frequency(t);
        double s = 0;
        for (size_t k = 0; k < tone.partials.size(); ++k) {
            const double fk = f * tone.partials[k].ratio;
            if (fk < 0.45 * kRate) s += tone.partials[k].amp * tableSin(phase[k]);
            phase[k] += 2 * kPi * fk / kRate;
            if (phase[k] > 2 * kPi) phase[k] -= 2 * kPi;
        }
        buf[at] += static_cast<float>(tone.amp * tone.envelope(t) * s);
    }
}

// Chamberlin state-variable filter; stable while the cutoff stays below about
// a sixth of the sample rate, which is all the noise shaping here needs.
class Svf {
public:
    // Returns the band-pass output; low() and high() hold the other two.
    float process(float x, double cutoffHz, double damping) {
        const double f = 2 * tableSin(kPi * std::min(cutoffHz, kRate / 6.5) / kRate);
        low_ += f * band_;
        high_ = x - low_ - damping * band_;
        band_ += f * high_;
        return static_cast<float>(band_);
    }
    float low() const { return static_cast<float>(low_); }
    float high() const { return static_cast<float>(high_); }

private:
    double low_ = 0, band_ = 0, high_ = 0;
};

// One-pole low-pass over the whole buffer, to take the edge off a buzz.
void lowPass(Buffer& buf, double cutoffHz) {
    const double a = 1 - std::exp(-2 * kPi * cutoffHz / kRate);
    double y = 0;
    for (float& x : buf) {
        y += a * (x - y);
        x = static_cast<float>(y);
    }
}

void normalise(Buffer& buf, double peak) {
    float most = 0;
    for (float x : buf) most = std::max(most, std::fabs(x));
    if (most <= 0) return;
    const float scale = static_cast<float>(peak / most);
    for (float& x : buf) x *= scale;
}

SoundClip toClip(std::string name, const Buffer& buf) {
    SoundClip clip;
    clip.name = std::move(name);
    clip.sampleRate = kRate;
    clip.samples.reserve(buf.size());
    for (float x : buf) {
        const long v = std::lround(static_cast<double>(x) * 32767.0);
        clip.samples.push_back(static_cast<int16_t>(std::clamp(v, -32767L, 32767L)));
    }
    return clip;
}

// Fades both ends to exactly zero (1 ms in, 8 ms out) and sets the peak.
SoundClip finishEffect(std::string name, Buffer buf, double peak) {
    const size_t in = std::min(buf.size(), static_cast<size_t>(kRate / 1000));
    const size_t out = std::min(buf.size(), static_cast<size_t>(kRate * 8 / 1000));
    for (size_t i = 0; i < in; ++i) buf[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / in));
    for (size_t i = 0; i < out; ++i)
        buf[buf.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / out));
    normalise(buf, peak);
    return toClip(std::move(name), buf);
}

// [SECTION] The ten feedback effects

// A soft, short tap: a damped body, a brighter inharmonic ping and a puff of
// dark noise for the attack.
SoundClip click() {
    Buffer buf = silence(0.05);
    addTone(buf, {.length = 0.05, .f0 = 420, .amp = 0.6, .attack = 0.001, .decay = 0.012});
    addTone(buf, {.length = 0.05, .f0 = 1700, .amp = 0.45, .attack = 0.0008, .decay = 0.006,
                  .partials = {{1, 1}, {2.3, 0.3}}});
    Noise noise(0x0C11C4u);
    double dark = 0;
    for (size_t i = 0; i < buf.size(); ++i) {
        dark += 0.25 * (noise.next() - dark);
        const double t = static_cast<double>(i) / kRate;
        buf[i] += static_cast<float>(0.5 * dark * std::exp(-t / 0.003));
    }
    return finishEffect("Click", std::move(buf), 0.35);
}

// Picking a piece up: a quick falling "tock".
SoundClip snap() {
    Buffer buf = silence(0.09);
    addTone(buf, {.length = 0.09, .f0 = 1100, .f1 = 650, .glide = 0.03, .amp = 0.8, .attack = 0.001,
                  .decay = 0.018, .partials = {{1, 1}, {2, 0.25}}});
    Noise noise(0x5AA9u);
    Svf hiss;
    for (size_t i = 0; i < buf.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        hiss.process(noise.next(), 2500, 1.0);
        buf[i] += static_cast<float>(0.25 * hiss.high() * std::exp(-t / 0.002));
    }
    return finishEffect("Snap", std::move(buf), 0.4);
}

// A bright rising pair of bell notes, A5 then E6.
SoundClip select() {
    const std::vector<Partial> bell{{1, 1}, {2, 0.3}, {3, 0.08}};
    Buffer buf = silence(0.34);
    addTone(buf, {.start = 0, .length = 0.26, .f0 = midiToHz(81), .amp = 0.8, .decay = 0.07, .release = 0.05,
                  .partials = bell});
    addTone(buf, {.start = 0.065, .length = 0.27, .f0 = midiToHz(88), .amp = 0.8, .decay = 0.09,
                  .release = 0.05, .partials = bell});
    return finishEffect("Select", std::move(buf), 0.4);
}

// The falling answer to Select, rounder and a little quieter: E5 then B4.
SoundClip deselect() {
    const std::vector<Partial> soft{{1, 1}, {2, 0.15}};
    Buffer buf = silence(0.3);
    addTone(buf, {.start = 0, .length = 0.22, .f0 = midiToHz(76), .amp = 0.7, .attack = 0.004, .decay = 0.06,
                  .release = 0.05, .partials = soft});
    addTone(buf, {.start = 0.07, .length = 0.23, .f0 = midiToHz(71), .amp = 0.7, .attack = 0.004,
                  .decay = 0.08, .release = 0.05, .partials = soft});
    return finishEffect("Deselect", std::move(buf), 0.33);
}

// A water-drop "plop": a sine that sweeps quickly upwards as it dies away.
SoundClip smallWork() {
    Buffer buf = silence(0.16);
    addTone(buf, {.length = 0.16, .f0 = 320, .f1 = 900, .glide = 0.05, .amp = 1.0, .attack = 0.002,
                  .decay = 0.035});
    return finishEffect("SmallWork", std::move(buf), 0.42);
}

// A tiny high tick, like one notch of a dial.
SoundClip valueChange() {
    Buffer buf = silence(0.035);
    addTone(buf, {.length = 0.035, .f0 = 2900, .amp = 0.6, .attack = 0.0005, .decay = 0.0035,
                  .partials = {{1, 1}, {1.5, 0.4}}});
    Noise noise(0x71C4u);
    Svf hiss;
    for (size_t i = 0; i < buf.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        hiss.process(noise.next(), 3000, 1.0);
        buf[i] += static_cast<float>(0.3 * hiss.high() * std::exp(-t / 0.0015));
    }
    return finishEffect("ValueChange", std::move(buf), 0.3);
}

// Wiping an input: a downward swish of noise over a faint falling tone.
SoundClip clear() {
    const double length = 0.3;
    Buffer buf = silence(length);
    Noise noise(0xC1EAu);
    Svf band;
    for (size_t i = 0; i < buf.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double cutoff = 3200 * std::pow(700.0 / 3200.0, t / length);
        const double env = Tone{.length = length, .attack = 0.02, .decay = 0.09, .release = 0.05}.envelope(t);
        buf[i] += static_cast<float>(0.9 * env * band.process(noise.next(), cutoff, 0.6));
    }
    addTone(buf, {.length = length, .f0 = 900, .f1 = 350, .glide = 0.2, .amp = 0.25, .attack = 0.01,
                  .decay = 0.08, .release = 0.05});
    return finishEffect("Clear", std::move(buf), 0.33);
}

// A whoosh: noise through a band-pass that opens and closes as the panel
// passes, swelling and fading with it.
SoundClip slide() {
    const double length = 0.42;
    Buffer buf = silence(length);
    Noise noise(0x511DEu);
    Svf band;
    for (size_t i = 0; i < buf.size(); ++i) {
        const double u = static_cast<double>(i) / buf.size();
        const double swell = tableSin(kPi * std::clamp(u, 0.0, 1.0));
        const double cutoff = 500 + 2500 * swell * swell;
        buf[i] = static_cast<float>(std::pow(swell, 1.5) * band.process(noise.next(), cutoff, 0.8));
    }
    return finishEffect("Slide", std::move(buf), 0.38);
}

// A rising bell arpeggio, C5 E5 G5 C6, ringing on, with two soft sparkles on top.
SoundClip completion() {
    const std::vector<Partial> bell{{1, 1}, {2, 0.35}, {3, 0.12}};
    Buffer buf = silence(1.4);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const double start = 0.085 * i;
        addTone(buf, {.start = start, .length = 1.4 - start, .f0 = midiToHz(notes[i]), .amp = 0.55,
                      .attack = 0.004, .decay = i == 3 ? 0.55 : 0.35, .release = 0.2, .partials = bell});
    }
    addTone(buf, {.start = 0.34, .length = 0.8, .f0 = midiToHz(88), .amp = 0.2, .decay = 0.25, .release = 0.2});
    addTone(buf, {.start = 0.40, .length = 0.8, .f0 = midiToHz(91), .amp = 0.2, .decay = 0.25, .release = 0.2});
    return finishEffect("Completion", std::move(buf), 0.5);
}

// Two low, falling buzzes ("bwom-bwom"), softened by a low-pass.
SoundClip failure() {
    std::vector<Partial> buzz;
    for (int k = 1; k <= 7; ++k) buzz.push_back({static_cast<double>(k), 1.0 / k});
    Buffer buf = silence(0.6);
    addTone(buf, {.start = 0, .length = 0.26, .f0 = 233, .f1 = 220, .glide = 0.15, .amp = 0.6, .attack = 0.01,
                  .decay = 0.12, .release = 0.06, .partials = buzz});
    addTone(buf, {.start = 0.22, .length = 0.38, .f0 = 175, .f1 = 147, .glide = 0.25, .amp = 0.6, .attack = 0.01,
                  .decay = 0.18, .release = 0.1, .partials = buzz});
    lowPass(buf, 1500);
    return finishEffect("Failure", std::move(buf), 0.45);
}

// [SECTION] The music loop

constexpr double kBeat = 0.6;  // seconds: 100 beats a minute
constexpr int kBars = 8;

struct Note {
    double beat;
    double beats;
    int midi;
};

// I-vi-IV-V, then I-iii-IV-V; the last G leads straight back into the first C.
struct Bar {
    int pad[3];
    int bass;
};
constexpr Bar kChords[kBars] = {
    {{60, 64, 67}, 48}, {{57, 60, 64}, 45}, {{57, 60, 65}, 41}, {{55, 59, 62}, 43},
    {{60, 64, 67}, 48}, {{55, 59, 64}, 40}, {{57, 60, 65}, 41}, {{55, 59, 62}, 43},
};

// A pentatonic tune over the chords, ending on the D that resolves to the
// opening E.
const Note kMelody[] = {
    {0, 1, 76},    {1, 1, 79},    {2, 0.5, 81},  {2.5, 0.5, 79}, {3, 1, 76},
    {4, 1, 72},    {5, 1, 76},    {6, 2, 74},
    {8, 1, 69},    {9, 1, 72},    {10, 1, 74},   {11, 1, 72},
    {12, 1.5, 74}, {13.5, 0.5, 76}, {14, 2, 74},
    {16, 1, 76},   {17, 1, 79},   {18, 1, 84},   {19, 0.5, 81}, {19.5, 0.5, 79},
    {20, 1.5, 79}, {21.5, 0.5, 76}, {22, 1, 74}, {23, 1, 76},
    {24, 1, 81},   {25, 0.5, 79}, {25.5, 0.5, 76}, {26, 1, 74}, {27, 1, 72},
    {28, 2, 74},   {30, 1, 71},   {31, 1, 74},
};

// A feedback echo computed round the loop: a few passes let the echoes of
// the last bars settle into the first ones.
void loopEcho(Buffer& buf, double delaySeconds, float feedback) {
    const size_t n = buf.size();
    const size_t delay = static_cast<size_t>(std::lround(delaySeconds * kRate)) % n;
    const Buffer dry = buf;
    for (int pass = 0; pass < 4; ++pass)
        for (size_t i = 0; i < n; ++i) buf[i] = dry[i] + feedback * buf[(i + n - delay) % n];
}

// In the order makeSoundEffects hands them out.
// Each with the length its maker gives it (a test holds the two together).
struct Effect {
    const char* name;
    SoundClip (*make)();
    double seconds;
};
constexpr Effect kEffects[] = {
    {"Click", click, 0.05},         {"Snap", snap, 0.09},
    {"Select", select, 0.34},       {"Deselect", deselect, 0.3},
    {"SmallWork", smallWork, 0.16}, {"ValueChange", valueChange, 0.035},
    {"Clear", clear, 0.3},          {"Slide", slide, 0.42},
    {"Completion", completion, 1.4}, {"Failure", failure, 0.6},
};

}  // namespace

std::vector<SoundClip> makeSoundEffects() {
    std::vector<SoundClip> clips;
    for (const Effect& e : kEffects) clips.push_back(e.make());
    return clips;
}

std::optional<SoundClip> makeSoundEffect(const std::string& name) {
    for (const Effect& e : kEffects)
        if (name == e.name) return e.make();
    return std::nullopt;
}

std::optional<SoundClip> silentSoundEffect(const std::string& name) {
    for (const Effect& e : kEffects)
        if (name == e.name) return SoundClip{e.name, kRate, std::vector<int16_t>(silence(e.seconds).size())};
    return std::nullopt;
}

SoundClip makeMusic() {
    const double barSeconds = 4 * kBeat;
    Buffer mix = silence(kBars * barSeconds);

    // Pads: warm held chords, two slightly detuned voices per note, each bar
    // fading out under the next one.
    const std::vector<Partial> warm{{1, 1}, {2, 0.12}};
    for (int bar = 0; bar < kBars; ++bar)
        for (int note : kChords[bar].pad)
            for (double detune : {0.9985, 1.0015})
                addTone(mix, {.start = bar * barSeconds, .length = barSeconds + 0.6,
                              .f0 = midiToHz(note) * detune, .amp = 0.045, .attack = 0.35, .decay = 8.0,
                              .release = 0.6, .partials = warm},
                        true);

    // Bass: a plucked root on beat one and its fifth on beat three.
    const std::vector<Partial> round{{1, 1}, {2, 0.45}, {3, 0.15}};
    for (int bar = 0; bar < kBars; ++bar)
        for (int half = 0; half < 2; ++half)
            addTone(mix, {.start = (bar * 4 + half * 2) * kBeat, .length = 1.1,
                          .f0 = midiToHz(kChords[bar].bass + half * 7), .amp = 0.2, .attack = 0.01,
                          .decay = 0.5, .release = 0.2, .partials = round},
                    true);

    // A quiet music-box figure on the off-beats, an octave above the pad.
    for (int bar = 0; bar < kBars; ++bar)
        for (int beat = 0; beat < 4; ++beat)
            addTone(mix, {.start = (bar * 4 + beat + 0.5) * kBeat, .length = 0.5,
                          .f0 = midiToHz(kChords[bar].pad[beat % 3] + 12), .amp = 0.035, .attack = 0.004,
                          .decay = 0.15, .release = 0.1},
                    true);

    // Melody with its own echo, so the echo does not smear the bass.
    Buffer melody = silence(kBars * barSeconds);
    const std::vector<Partial> bell{{1, 1}, {2, 0.25}, {3, 0.06}};
    for (const Note& n : kMelody)
        addTone(melody, {.start = n.beat * kBeat, .length = n.beats * kBeat + 0.5, .f0 = midiToHz(n.midi),
                         .amp = 0.16, .attack = 0.012, .decay = 0.45, .release = 0.15, .partials = bell},
                true);
    loopEcho(melody, 0.75 * kBeat, 0.3f);
    for (size_t i = 0; i < mix.size(); ++i) mix[i] += melody[i];

    normalise(mix, 0.32);
    return toClip("Music", mix);
}

}  // namespace qw
