/*
 * Measures the generated sounds instead of listening to them: length, peak, loudness, zero
 * crossings and the difference between two clips. The small helpers at the top each turn samples
 * into one number, and the tests hold those numbers to limits. Most tests read the clips that
 * effects() and music() make on first use and then keep; the test for repeatability makes them
 * anew to compare with the kept ones. The limits are rough on purpose in pitch and loudness, but
 * names, sample rates and repeated samples must match exactly.
 */
#include "audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qw {
namespace {

// The largest positive 16-bit sample. Limits are given as fractions of it: 0.01 is about 328 and
// 0.6 about 19,660.
constexpr double kFullScale = 32767.0;

// The cast keeps the division from dropping the fraction, which matters for effects well under a
// second long.
double seconds(const SoundClip& c) { return static_cast<double>(c.samples.size()) / c.sampleRate; }

// Samples are widened to int first, so even -32768 has a positive counterpart. An empty clip gives
// 0.
int peak(const SoundClip& c) {
    int most = 0;
    for (int16_t s : c.samples) most = std::max(most, std::abs(static_cast<int>(s)));
    return most;
}

// Root mean square as a fraction of full scale: a steady sine that peaks at 0.1 gives about 0.07.
// An empty clip gives 0 instead of dividing by zero.
double rms(const SoundClip& c) {
    double sum = 0;
    for (int16_t s : c.samples) sum += (s / kFullScale) * (s / kFullScale);
    return c.samples.empty() ? 0 : std::sqrt(sum / c.samples.size());
}

// Zero crossings a second between two times: a rough pitch for a tone, and
// high for noise.
double crossingsPerSecond(const SoundClip& c, double from, double to) {
    // Times become sample indexes, and the end is cut to the clip's length, so a `to` far past the
    // end simply means the whole clip.
    const size_t a = static_cast<size_t>(from * c.sampleRate);
    const size_t b = std::min(c.samples.size(), static_cast<size_t>(to * c.sampleRate));
    int crossings = 0;
    for (size_t i = a + 1; i < b; ++i)
        if ((c.samples[i] >= 0) != (c.samples[i - 1] >= 0)) ++crossings;
    // A tone crosses zero twice in each period, so 440 Hz gives about 880. A window that starts at
    // or past the clip's end gives 0, and the unsigned `b - a` is never taken the wrong way round.
    return b > a ? crossings * c.sampleRate / static_cast<double>(b - a) : 0;
}

// 0 for identical clips, about 1 for unrelated ones, 2 for one the negative of the other.
double difference(const SoundClip& a, const SoundClip& b) {
    // The shorter clip is treated as going on in silence. {100} against {100, 100} gives 10,000 /
    // 30,000, or about 0.33.
    const size_t n = std::max(a.samples.size(), b.samples.size());
    double diff = 0, energy = 0;
    for (size_t i = 0; i < n; ++i) {
        const double x = i < a.samples.size() ? a.samples[i] : 0;
        const double y = i < b.samples.size() ? b.samples[i] : 0;
        diff += (x - y) * (x - y);
        energy += x * x + y * y;
    }
    // Two silent clips have no energy and count as identical.
    return energy > 0 ? diff / energy : 0;
}

// The result refers into `clips`, so the vector has to outlive it; the one from effects() lasts
// for the whole run. A missing name throws, which fails the test and says which clip was wanted.
const SoundClip& byName(const std::vector<SoundClip>& clips, const std::string& name) {
    auto it = std::find_if(clips.begin(), clips.end(), [&](const SoundClip& c) { return c.name == name; });
    if (it == clips.end()) throw std::runtime_error("no clip " + name);
    return *it;
}

// Made once for the whole file; they take a moment and never change.
const std::vector<SoundClip>& effects() {
    static const std::vector<SoundClip> clips = makeSoundEffects();
    return clips;
}
const SoundClip& music() {
    static const SoundClip clip = makeMusic();
    return clip;
}

TEST(Synth, TheTenEffectsAreNamedAfterTheirSources) {
    std::vector<std::string> names;
    for (const SoundClip& c : effects()) names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Click", "Snap", "Select", "Deselect", "SmallWork", "ValueChange",
                                               "Clear", "Slide", "Completion", "Failure"}));
}

TEST(Synth, EveryEffectIsShortAudibleUnclippedAndStartsAndEndsInSilence) {
    for (const SoundClip& c : effects()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.sampleRate, kSynthSampleRate);
        // Stops this test here if a clip is empty, because front() and back() below need at least
        // one sample.
        ASSERT_FALSE(c.samples.empty());
        EXPECT_GT(seconds(c), 0.02);
        EXPECT_LT(seconds(c), 1.5);
        EXPECT_GT(rms(c), 0.02);
        EXPECT_LT(peak(c), 0.6 * kFullScale);
        // Quiet ends keep the mixer from clicking when it cuts a sound in or off.
        EXPECT_LE(std::abs(c.samples.front()), 0.01 * kFullScale);
        EXPECT_LE(std::abs(c.samples.back()), 0.01 * kFullScale);
    }
}

// Compares each pair once, 45 pairs for the ten effects.
TEST(Synth, EffectsDifferFromEachOther) {
    for (size_t i = 0; i < effects().size(); ++i)
        for (size_t j = i + 1; j < effects().size(); ++j)
            EXPECT_GT(difference(effects()[i], effects()[j]), 0.5) << effects()[i].name << " vs " << effects()[j].name;
}

TEST(Synth, SoundsAreTheSameOnEveryRun) {
    // Calls the maker again, since effects() would only hand back the same kept clips.
    const std::vector<SoundClip> again = makeSoundEffects();
    ASSERT_EQ(again.size(), effects().size());
    for (size_t i = 0; i < again.size(); ++i) EXPECT_TRUE(again[i].samples == effects()[i].samples) << again[i].name;
    EXPECT_TRUE(makeMusic().samples == music().samples);
}

TEST(Synth, OneEffectByNameIsTheSameAsInTheSet) {
    for (const SoundClip& c : effects()) {
        const std::optional<SoundClip> alone = makeSoundEffect(c.name);
        ASSERT_TRUE(alone.has_value()) << c.name;
        EXPECT_EQ(alone->name, c.name);
        EXPECT_TRUE(alone->samples == c.samples) << c.name;
    }
    // The music is not among the effects, and names are matched with their case.
    EXPECT_FALSE(makeSoundEffect("Music").has_value());
    EXPECT_FALSE(makeSoundEffect("click").has_value());
}

// For a device nobody hears an effect is silence exactly as long as the
// effect itself, so it plays out when the real one would.
TEST(Synth, EachSilentEffectIsAsLongAsTheEffect) {
    for (const SoundClip& c : effects()) {
        const std::optional<SoundClip> silent = silentSoundEffect(c.name);
        ASSERT_TRUE(silent.has_value()) << c.name;
        EXPECT_EQ(silent->name, c.name);
        EXPECT_EQ(silent->sampleRate, c.sampleRate) << c.name;
        EXPECT_EQ(silent->samples.size(), c.samples.size()) << c.name;
        EXPECT_TRUE(std::all_of(silent->samples.begin(), silent->samples.end(), [](int16_t v) { return v == 0; }));
    }
    EXPECT_FALSE(silentSoundEffect("Music").has_value());
}

// The direction of each effect's pitch: rising for the positive ones,
// falling for the negative ones.
struct Contour {
    // Two time windows in seconds, one early and one late in the clip, and whether the pitch
    // should climb between them.
    const char* name;
    double earlyFrom, earlyTo, lateFrom, lateTo;
    bool rises;
};

TEST(Synth, PitchMovesTheWayTheEventFeels) {
    const Contour contours[] = {
        {"Select", 0, 0.06, 0.1, 0.25, true},     {"Deselect", 0, 0.06, 0.1, 0.25, false},
        {"SmallWork", 0, 0.02, 0.05, 0.12, true}, {"Completion", 0, 0.08, 0.4, 0.9, true},
        {"Failure", 0, 0.2, 0.3, 0.55, false},
    };
    for (const Contour& c : contours) {
        const SoundClip& clip = byName(effects(), c.name);
        const double early = crossingsPerSecond(clip, c.earlyFrom, c.earlyTo);
        const double late = crossingsPerSecond(clip, c.lateFrom, c.lateTo);
        if (c.rises) {
            // The change must be clear, not just measurable: from 1,000 crossings early on, a
            // rising sound has to pass 1,200 and a falling one drop below about 833.
            EXPECT_GT(late, early * 1.2) << c.name;
        } else {
            EXPECT_LT(late, early / 1.2) << c.name;
        }
    }
}

TEST(Synth, SweepsAreNoiseAndTheFailureIsLow) {
    // Nine seconds is far longer than any effect, so the whole clip is counted. 3,000 crossings
    // would be a tone of 1,500 Hz, and the 800 for the failure one of 400 Hz.
    for (const char* name : {"Clear", "Slide"}) EXPECT_GT(crossingsPerSecond(byName(effects(), name), 0, 9), 3000) << name;
    EXPECT_LT(crossingsPerSecond(byName(effects(), "Failure"), 0, 9), 800);
    for (const char* name : {"Click", "Snap", "ValueChange"}) EXPECT_LT(seconds(byName(effects(), name)), 0.1) << name;
}

TEST(Synth, MusicIsAQuietLoopOfAboutTwentySeconds) {
    const SoundClip& m = music();
    EXPECT_EQ(m.name, "Music");
    EXPECT_EQ(m.sampleRate, kSynthSampleRate);
    EXPECT_GE(seconds(m), 16.0);
    EXPECT_LE(seconds(m), 24.0);
    EXPECT_GT(rms(m), 0.02);
    int loudestEffect = 0;
    for (const SoundClip& c : effects()) loudestEffect = std::max(loudestEffect, peak(c));
    // The music must peak below the loudest effect, though not below every effect.
    EXPECT_LT(peak(m), loudestEffect);
    EXPECT_LT(peak(m), 0.6 * kFullScale);
}

TEST(Synth, MusicLoopSeamIsNoBiggerThanAnOrdinaryStep) {
    const std::vector<int16_t>& s = music().samples;
    ASSERT_GT(s.size(), 2u);
    std::vector<int> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    // Puts the step that 99.9% of the others do not exceed in its sorted place without sorting the
    // rest. With 1,000 steps that is index 999, and the index stays in range for any list that is
    // not empty.
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
    const int usualLargeStep = steps[steps.size() * 999 / 1000];
    // A loop plays the first sample right after the last, so this is the jump heard at each turn.
    const int seam = std::abs(s.front() - s.back());
    EXPECT_LE(seam, usualLargeStep);
    // A fixed limit as well, about 655, in case the music's own large steps are so big that the
    // comparison above would let a click through.
    EXPECT_LE(seam, 0.02 * kFullScale);
    // The music is sounding at the seam: the loop does not hide it in silence.
    EXPECT_GT(std::abs(s.front()), 0.01 * kFullScale);
}

}  // namespace
}  // namespace qw
