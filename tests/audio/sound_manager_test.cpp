// The sound manager on a small scene of its own: the eleven feedback
// operations under every setting of the two switches, the three toggles, the
// off marks and the music's mute flag.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "audio/audio_source.h"
#include "audio/sound_manager.h"
#include "backends/headless/memory_store.h"
#include "backends/headless/recording_audio.h"
#include "backends/headless/recording_haptics.h"
#include "engine/scene.h"
#include "platform/platform.h"
#include "platform/prefs_keys.h"

namespace qw {
namespace {

// A sound manager with all its sources and the three icons, each with its
// off mark as first child. `marksShown` and `musicMuted` are how the scene
// sets them up before the manager starts.
struct SoundRig {
    // The platform's pointers are filled in before the scene is built with it. The rig is left
    // unstarted, so a test can still write switches to the store before it calls start().
    explicit SoundRig(bool marksShown = false, bool musicMuted = false) {
        platform.prefs = &prefs;
        platform.audio = &audio;
        platform.haptics = &haptics;
        scene = std::make_unique<Scene>(log, &platform);
        Scene& s = *scene;
        // Makes one object per clip, named for instance "ClickSource", and hands back a pointer to
        // a component that belongs to the scene. Only "Music" loops.
        auto source = [&](const char* clip) {
            GameObject& o = s.create(std::string(clip) + "Source");
            auto& a = o.add<AudioSource>();
            a.clip = clip;
            a.loop = std::string(clip) == "Music";
            return &a;
        };
        music = source("Music");  // the first source made: device source 1
        // Set before the start, so a test can tell whether the manager's start lifts the mute or
        // leaves it alone.
        if (musicMuted) music->setMute(true);
        // Gives the container's id as its result and the off mark's id through `mark`. The manager
        // is told only the container; the tests keep the mark's id to look at it directly.
        auto icon = [&](const char* name, ObjectId& mark) {
            GameObject& container = s.create(name);
            GameObject& m = s.create("OffMark", container.id());
            m.setActive(marksShown);
            mark = m.id();
            return container.id();
        };
        // The manager gets its sources and icons as object ids, not pointers. They all have to be
        // set by the time start() runs, because starting already touches the music and the marks.
        GameObject& host = s.create("SoundManager");
        sm = &host.add<SoundManager>();
        sm->MusicSource = music->gameObjectId();
        sm->ClickSoundSource = source("Click")->gameObjectId();
        sm->SelectSoundSource = source("Select")->gameObjectId();
        sm->DeselectSoundSource = source("Deselect")->gameObjectId();
        sm->SmallWorkSoundSource = source("SmallWork")->gameObjectId();
        sm->ValueChangeSoundSource = source("ValueChange")->gameObjectId();
        sm->ClearSoundSource = source("Clear")->gameObjectId();
        sm->SlideSoundSource = source("Slide")->gameObjectId();
        sm->CompletionSoundSource = source("Completion")->gameObjectId();
        sm->FailureSoundSource = source("Failure")->gameObjectId();
        sm->SoundIconContainer = icon("SoundIcon", soundMark);
        sm->MusicIconContainer = icon("MusicIcon", musicMark);
        sm->VibrationIconContainer = icon("VibrationIcon", vibrationMark);
    }
    void start() { scene->runStarts(); }
    // Reads the mark's own active flag. The id must belong to an object still in the scene, as the
    // result of get() is used unchecked.
    bool shown(ObjectId mark) const { return scene->get(mark)->activeSelf(); }
    // Asks the device rather than the AudioSource, so a mute that never got past the component
    // would be noticed.
    bool musicMuted() const { return audio.isMuted(kMusic); }
    bool musicPlaying() const { return audio.isPlaying(kMusic); }
    // Empties what was recorded but leaves the switches, the mute flag and the playing music as
    // they are, so a test can look at one call at a time.
    void clearRecords() {
        audio.plays.clear();
        haptics.pulses.clear();
        haptics.vibrations = 0;
    }

    // Holds only as long as the constructor makes the music's source before any other.
    static constexpr int kMusic = 1;
    // The scene is given the addresses of the log and the platform, and the platform points at the
    // store, the audio and the haptics. All five must therefore be declared ahead of the scene to
    // outlive it.
    Log log;
    MemoryPreferenceStore prefs;
    RecordingAudioDevice audio;
    RecordingHaptics haptics;
    Platform platform;
    std::unique_ptr<Scene> scene;  // last, so it goes first
    // Both point into the scene, which owns the components, and are valid only while it lives.
    SoundManager* sm = nullptr;
    AudioSource* music = nullptr;
    ObjectId soundMark, musicMark, vibrationMark;
};

// One row of the table below: the call to make and what it should cause when both switches are on.
// The name only labels failures.
struct Operation {
    const char* name;
    void (SoundManager::*call)();
    const char* clip;  // "" : no sound
    // Empty when the operation fires no pulse.
    std::optional<HapticType> pulse;
};

// Eleven operations share nine effect sources: the snap has no sound, and the hint plays the small
// work's clip with a different pulse. The slide is the one row without a pulse.
const Operation kOperations[] = {
    {"CallBackForClick", &SoundManager::callBackForClick, "Click", HapticType::MediumImpact},
    {"CallBackForSnap", &SoundManager::callBackForSnap, "", HapticType::MediumImpact},
    {"CallBackForSelect", &SoundManager::callBackForSelect, "Select", HapticType::Selection},
    {"CallBackForDeSelect", &SoundManager::callBackForDeSelect, "Deselect", HapticType::MediumImpact},
    {"CallBackForSmallWork", &SoundManager::callBackForSmallWork, "SmallWork", HapticType::Selection},
    {"CallBackForValueChange", &SoundManager::callBackForValueChange, "ValueChange", HapticType::MediumImpact},
    {"CallBackForClear", &SoundManager::callBackForClear, "Clear", HapticType::MediumImpact},
    {"CallBackForSlide", &SoundManager::callBackForSlide, "Slide", std::nullopt},
    {"CallBackForCompletion", &SoundManager::callBackForCompletion, "Completion", HapticType::Success},
    {"CallBackForFailure", &SoundManager::callBackForFailure, "Failure", HapticType::Failure},
    {"CallBackForHint", &SoundManager::callBackForHint, "SmallWork", HapticType::Success},
};

// The two stored texts and, beside them, whether each should count as on. Sound and vibration are
// judged apart, so one may be off while the other still works.
struct Switches {
    const char* sound;  // nullptr: the key is absent
    const char* vibration;
    bool soundOn;
    bool vibrationOn;
};

// A switch as the store holds it: absent, empty or its text.
std::string switchWord(const char* v) { return !v ? "Absent" : *v ? v : "Empty"; }
// GoogleTest finds this by its name and argument type, and prints these words for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const Switches& c, std::ostream* os) {
    *os << "sound " << switchWord(c.sound) << ", vibration " << switchWord(c.vibration);
}

class Feedback : public ::testing::TestWithParam<Switches> {};

TEST_P(Feedback, EachOperationPlaysItsSourceAndFiresItsPulse) {
    const Switches c = GetParam();
    SoundRig rig;
    // A null pointer leaves the key out of the store, while "" is stored as an empty value. The
    // two differ: an absent switch is on, an empty one off.
    if (c.sound) rig.prefs.setString(keys::kSoundIs, c.sound);
    if (c.vibration) rig.prefs.setString(keys::kVibrationIs, c.vibration);
    rig.start();
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.name);
        // Without this the lists would pile up from row to row and the exact comparisons below
        // would fail.
        rig.clearRecords();
        (rig.sm->*op.call)();
        std::vector<std::string> plays;
        // `*op.clip` is the first character, which is zero for "". With both switches on, the
        // slide thus expects the plays {"Slide"} and no pulses, and the snap no plays and one
        // MediumImpact.
        if (c.soundOn && *op.clip) plays.push_back(op.clip);
        std::vector<HapticType> pulses;
        if (c.vibrationOn && op.pulse) pulses.push_back(*op.pulse);
        EXPECT_EQ(rig.audio.plays, plays);
        EXPECT_EQ(rig.haptics.pulses, pulses);
        // Plain vibrations are counted apart from pulses, and no feedback operation may use one.
        EXPECT_EQ(rig.haptics.vibrations, 0);
    }
    EXPECT_FALSE(rig.musicMuted()) << "effects never touch the music";
}

// Apart from an absent key, only the exact text "ON" turns a switch on: "on", "On" and the empty
// text all count as off.
INSTANTIATE_TEST_SUITE_P(SoundManager, Feedback,
                         ::testing::Values(Switches{nullptr, nullptr, true, true}, Switches{"ON", "ON", true, true},
                                           Switches{"ON", "OFF", true, false}, Switches{"OFF", "ON", false, true},
                                           Switches{"OFF", "OFF", false, false}, Switches{"on", "on", false, false},
                                           Switches{"On", "", false, false}),
                         [](const auto& tp) {
                             // Test names may not be empty or hold odd characters, hence the words
                             // for absent and empty values. The last case becomes
                             // "SoundOnVibrationEmpty".
                             return "Sound" + switchWord(tp.param.sound) + "Vibration" + switchWord(tp.param.vibration);
                         });

// The scene begins with the marks shown and the music muted, the reverse of what is expected, so
// the start has to change them itself to pass.
TEST(SoundManager, EmptyStoreHidesTheOffMarksAndLeavesTheMusicOn) {
    SoundRig rig(/*marksShown=*/true, /*musicMuted=*/true);
    rig.start();
    EXPECT_EQ(SoundManager::instance, rig.sm);
    EXPECT_FALSE(rig.shown(rig.soundMark));
    EXPECT_FALSE(rig.shown(rig.musicMark));
    EXPECT_FALSE(rig.shown(rig.vibrationMark));
    EXPECT_FALSE(rig.musicMuted());
    EXPECT_TRUE(rig.musicPlaying());
    EXPECT_FALSE(rig.prefs.hasKey(keys::kSoundIs)) << "reading a switch writes nothing";
}

TEST(SoundManager, StoredOffShowsTheMarksAndMutesTheMusicFromTheStart) {
    SoundRig rig;
    // Written before the start, which is when the manager brings the marks and the mute into line
    // with the store.
    for (const char* key : {keys::kSoundIs, keys::kMusicIs, keys::kVibrationIs}) rig.prefs.setString(key, "OFF");
    rig.start();
    EXPECT_TRUE(rig.shown(rig.soundMark));
    EXPECT_TRUE(rig.shown(rig.musicMark));
    EXPECT_TRUE(rig.shown(rig.vibrationMark));
    EXPECT_TRUE(rig.musicMuted());
}

// The state the scene is given before the start, which an unknown switch value must leave alone.
struct UnknownCase {
    bool marksShown;
    bool musicMuted;
};

std::string caseName(const UnknownCase& c) {
    return std::string(c.marksShown ? "MarksShown" : "MarksHidden") + (c.musicMuted ? "MusicMuted" : "MusicPlaying");
}
void PrintTo(const UnknownCase& c, std::ostream* os) { *os << caseName(c); }

class UnknownSwitchValue : public ::testing::TestWithParam<UnknownCase> {};

// The stored "on" is neither "ON" nor "OFF". Start and toggles alike must then leave the store,
// the marks and the mute untouched.
TEST_P(UnknownSwitchValue, IsNeitherWrittenOverNorShown) {
    const UnknownCase c = GetParam();
    SoundRig rig(c.marksShown, c.musicMuted);
    for (const char* key : {keys::kSoundIs, keys::kMusicIs, keys::kVibrationIs}) rig.prefs.setString(key, "on");
    rig.start();
    // Checked twice, once after the start and again after the three presses.
    auto expectAsTheSceneSetThem = [&] {
        EXPECT_EQ(rig.shown(rig.soundMark), c.marksShown);
        EXPECT_EQ(rig.shown(rig.musicMark), c.marksShown);
        EXPECT_EQ(rig.shown(rig.vibrationMark), c.marksShown);
        EXPECT_EQ(rig.musicMuted(), c.musicMuted);
    };
    expectAsTheSceneSetThem();
    rig.sm->onSoundClick();
    rig.sm->onMusicClick();
    rig.sm->onVibrationClick();
    for (const char* key : {keys::kSoundIs, keys::kMusicIs, keys::kVibrationIs})
        EXPECT_EQ(rig.prefs.getString(key, ""), "on") << key;
    // A press that took "on" for off would have switched vibration on and fired one.
    EXPECT_EQ(rig.haptics.vibrations, 0);
    expectAsTheSceneSetThem();
}

// Each flag is tried both ways, so code that forces a mark or the mute to a fixed state fails in
// one of the two cases.
INSTANTIATE_TEST_SUITE_P(SoundManager, UnknownSwitchValue,
                         ::testing::Values(UnknownCase{false, false}, UnknownCase{true, true}),
                         [](const auto& tp) { return caseName(tp.param); });

TEST(SoundManager, TheTogglesFlipTheStoreAndTheOffMarksWithoutFeedback) {
    SoundRig rig;
    rig.start();
    struct Toggle {
        void (SoundManager::*press)();
        const char* key;
        // A pointer to the rig's member, so one loop can look up the right mark for each switch.
        ObjectId SoundRig::*mark;
    };
    for (const Toggle t : {Toggle{&SoundManager::onSoundClick, keys::kSoundIs, &SoundRig::soundMark},
                           Toggle{&SoundManager::onMusicClick, keys::kMusicIs, &SoundRig::musicMark},
                           Toggle{&SoundManager::onVibrationClick, keys::kVibrationIs, &SoundRig::vibrationMark}}) {
        SCOPED_TRACE(t.key);
        // The store starts empty and an absent switch counts as on, so the first press writes
        // "OFF". Four presses go through both directions twice.
        for (const char* expected : {"OFF", "ON", "OFF", "ON"}) {
            rig.clearRecords();
            (rig.sm->*t.press)();
            EXPECT_EQ(rig.prefs.getString(t.key, ""), expected);
            EXPECT_EQ(rig.shown(rig.*t.mark), std::string(expected) == "OFF");
            EXPECT_TRUE(rig.audio.plays.empty()) << "a toggle plays no click of its own";
            // Only pulses are ruled out here, since turning vibration on does fire a plain
            // vibration, which the next test counts.
            EXPECT_TRUE(rig.haptics.pulses.empty());
        }
    }
}

TEST(SoundManager, TurningVibrationOnFiresOnePlainVibrationAndOffNone) {
    SoundRig rig;
    rig.start();
    rig.sm->onVibrationClick();  // ON -> OFF
    EXPECT_EQ(rig.haptics.vibrations, 0);
    rig.sm->onVibrationClick();  // OFF -> ON
    EXPECT_EQ(rig.haptics.vibrations, 1);
    EXPECT_TRUE(rig.haptics.pulses.empty());
    rig.sm->onVibrationClick();
    // The count is never cleared in this test, so staying at 1 means the third press, back to off,
    // added nothing.
    EXPECT_EQ(rig.haptics.vibrations, 1);
}

TEST(SoundManager, MusicOffAndOnMutesInPlaceWithoutRestarting) {
    SoundRig rig;
    rig.start();
    ASSERT_TRUE(rig.musicPlaying());
    rig.audio.advance(3.0);  // some way into the track
    rig.sm->onMusicClick();
    EXPECT_TRUE(rig.musicMuted());
    EXPECT_TRUE(rig.musicPlaying());
    // The component and the device must agree on the mute.
    EXPECT_TRUE(rig.music->mute());
    rig.sm->onMusicClick();
    EXPECT_FALSE(rig.musicMuted());
    EXPECT_TRUE(rig.musicPlaying());
    EXPECT_TRUE(rig.audio.plays.empty()) << "the music is never asked to play again";
}

// Feedback calls look the switch up in the store each time, while a mark keeps its last state
// until a toggle or the start sets it.
TEST(SoundManager, SwitchesAreReadFreshAtEveryCallButIconsOnlyFollowAToggle) {
    SoundRig rig;
    rig.start();
    rig.prefs.setString(keys::kSoundIs, "OFF");  // written by someone else
    rig.sm->callBackForClick();
    EXPECT_TRUE(rig.audio.plays.empty());
    // The vibration switch was not touched, so the pulse still comes although the click is silent.
    EXPECT_EQ(rig.haptics.pulses, std::vector<HapticType>{HapticType::MediumImpact});
    EXPECT_FALSE(rig.shown(rig.soundMark));
    // The toggle goes by the stored "OFF" and writes "ON". Had it gone by the hidden mark or a
    // remembered value, it would have written "OFF".
    rig.sm->onSoundClick();  // OFF -> ON
    EXPECT_EQ(rig.prefs.getString(keys::kSoundIs, ""), "ON");
    EXPECT_FALSE(rig.shown(rig.soundMark));
    rig.sm->callBackForClick();
    EXPECT_EQ(rig.audio.plays, std::vector<std::string>{"Click"});
}

TEST(SoundManager, ASecondManagerRemovesItselfAndTheFirstStays) {
    SoundRig rig;
    rig.start();
    GameObject& other = rig.scene->create("SecondSoundManager");
    // The id is copied out first because the object is gone after the frame, and `other` may not
    // be used from then on.
    const ObjectId otherId = other.id();
    other.add<SoundManager>();
    rig.scene->frame(1.f / 120);
    EXPECT_EQ(SoundManager::instance, rig.sm);
    EXPECT_EQ(rig.scene->get(otherId), nullptr);
}

}  // namespace
}  // namespace qw
