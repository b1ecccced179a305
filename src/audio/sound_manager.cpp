/*
 * Keeps the sound, music and vibration switches in the preference store as "ON" or "OFF" and gives
 * the game its sounds and haptic pulses. The CallBack methods all go through feedback, which reads
 * the switches afresh on each call, so a change takes effect at once. The click handlers flip a
 * switch and then call the matching Update method, which brings the icon, and for music the
 * source's mute, into line. Start claims the shared instance and applies the stored switches.
 */
#include "audio/sound_manager.h"

#include "audio/audio_source.h"
#include "engine/scene.h"
#include "platform/haptics.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "platform/prefs_keys.h"

namespace qw {

// Null until a manager's Start claims it, and again once that manager is destroyed.
SoundManager* SoundManager::instance = nullptr;

const FieldTable& SoundManager::Fields() {
    using S = SoundManager;
    static const FieldTable t({
        field("MusicSource", &S::MusicSource), field("ClickSoundSource", &S::ClickSoundSource),
        field("SelectSoundSource", &S::SelectSoundSource),
        field("DeselectSoundSource", &S::DeselectSoundSource), field("SmallWorkSoundSource", &S::SmallWorkSoundSource),
        field("ValueChangeSoundSource", &S::ValueChangeSoundSource), field("ClearSoundSource", &S::ClearSoundSource),
        field("SlideSoundSource", &S::SlideSoundSource), field("CompletionSoundSource", &S::CompletionSoundSource),
        field("FailureSoundSource", &S::FailureSoundSource), field("SoundIconContainer", &S::SoundIconContainer),
        field("MusicIconContainer", &S::MusicIconContainer), field("VibrationIconContainer", &S::VibrationIconContainer)});
    return t;
}

const MethodTable* SoundManager::methods() const {
    using S = SoundManager;
    // Only these five methods can be found by name through the table; the other CallBack methods
    // have to be called directly.
    static const MethodTable t({
        bind<&S::OnSoundClick>("OnSoundClick"), bind<&S::OnMusicClick>("OnMusicClick"),
        bind<&S::OnVibrationClick>("OnVibrationClick"), bind<&S::CallBackForClick>("CallBackForClick"),
        bind<&S::CallBackForHint>("CallBackForHint")});
    return &t;
}

// Requires a platform with a preference store. Haptics, by contrast, may be absent and are tested
// for before use.
static PreferenceStore& prefsOf(Scene& s) { return *s.platform().prefs; }

// A switch that was never stored reads as "ON".
std::string SoundManager::Sound() const { return prefsOf(scene()).getString(keys::kSoundIs, "ON"); }
void SoundManager::setSound(const std::string& v) { prefsOf(scene()).setString(keys::kSoundIs, v); }
std::string SoundManager::Music() const { return prefsOf(scene()).getString(keys::kMusicIs, "ON"); }
void SoundManager::setMusic(const std::string& v) { prefsOf(scene()).setString(keys::kMusicIs, v); }
std::string SoundManager::Vibration() const { return prefsOf(scene()).getString(keys::kVibrationIs, "ON"); }
void SoundManager::setVibration(const std::string& v) { prefsOf(scene()).setString(keys::kVibrationIs, v); }

// Sound and pulse are gated separately, each by its own switch, so with sound off and vibration on
// a click still pulses. A none id, or an id without an AudioSource, gives no sound.
void SoundManager::feedback(ObjectId source, bool hasPulse, HapticType pulse) {
    if (!source.isNone() && Sound() == "ON")
        if (auto* s = scene().getComponent<AudioSource>(source)) s->Play();
    if (hasPulse && Vibration() == "ON" && scene().platform().haptics) scene().platform().haptics->pulse(pulse);
}

void SoundManager::CallBackForClick() { feedback(ClickSoundSource, true, HapticType::MediumImpact); }
// The empty id means no sound, just the pulse.
void SoundManager::CallBackForSnap() { feedback({}, true, HapticType::MediumImpact); }
void SoundManager::CallBackForSelect() { feedback(SelectSoundSource, true, HapticType::Selection); }
void SoundManager::CallBackForDeSelect() { feedback(DeselectSoundSource, true, HapticType::MediumImpact); }
void SoundManager::CallBackForSmallWork() { feedback(SmallWorkSoundSource, true, HapticType::Selection); }
void SoundManager::CallBackForValueChange() { feedback(ValueChangeSoundSource, true, HapticType::MediumImpact); }
void SoundManager::CallBackForClear() { feedback(ClearSoundSource, true, HapticType::MediumImpact); }
// Sound only: with hasPulse false the haptic type passed here is ignored.
void SoundManager::CallBackForSlide() { feedback(SlideSoundSource, false, HapticType::Selection); }
void SoundManager::CallBackForCompletion() { feedback(CompletionSoundSource, true, HapticType::Success); }
void SoundManager::CallBackForFailure() { feedback(FailureSoundSource, true, HapticType::Failure); }
void SoundManager::CallBackForHint() { feedback(SmallWorkSoundSource, true, HapticType::Success); }

// Flips the stored switch. A value that is neither "ON" nor "OFF" is left as it is, and
// UpdateSound then leaves the icon alone too.
void SoundManager::OnSoundClick() {
    const std::string v = Sound();
    if (v == "ON") setSound("OFF");
    else if (v == "OFF") setSound("ON");
    UpdateSound();
}

void SoundManager::OnMusicClick() {
    const std::string v = Music();
    if (v == "ON") setMusic("OFF");
    else if (v == "OFF") setMusic("ON");
    UpdateMusic();
}

void SoundManager::OnVibrationClick() {
    const std::string v = Vibration();
    if (v == "ON") {
        setVibration("OFF");
    } else if (v == "OFF") {
        // Not gated by the switch: it is being turned on.
        if (scene().platform().haptics) scene().platform().haptics->vibrate();
        setVibration("ON");
    }
    UpdateVibration();
}

// The off mark is the container's first child, so the order of children in the template matters. A
// missing container or child is skipped.
void SoundManager::setOffMark(ObjectId container, bool visible) {
    if (GameObject* c = scene().get(container))
        if (GameObject* mark = c->child(0)) mark->setActive(visible);
}

void SoundManager::UpdateSound() {
    const std::string v = Sound();
    if (v == "ON") setOffMark(SoundIconContainer, false);
    else if (v == "OFF") setOffMark(SoundIconContainer, true);
}

void SoundManager::UpdateVibration() {
    const std::string v = Vibration();
    if (v == "ON") setOffMark(VibrationIconContainer, false);
    else if (v == "OFF") setOffMark(VibrationIconContainer, true);
}

// With "OFF" the mark is shown and the source muted; with "ON" both are undone. It also works
// while the music is still being made, because AudioSource remembers the mute and applies it to
// its source.
void SoundManager::UpdateMusic() {
    const std::string v = Music();
    auto* music = scene().getComponent<AudioSource>(MusicSource);
    if (v == "ON") {
        setOffMark(MusicIconContainer, false);
        if (music) music->setMute(false);
    } else if (v == "OFF") {
        setOffMark(MusicIconContainer, true);
        if (music) music->setMute(true);
    }
}

void SoundManager::Start() {
    if (!instance || instance == this) {
        instance = this;
    } else {
        // A second manager destroys its own object and leaves the first in place. The updates
        // below still run on it, so destroy must leave the object usable until Start returns.
        scene().destroy(gameObjectId());
    }
    UpdateMusic();
    UpdateSound();
    UpdateVibration();
}

void SoundManager::OnDestroy() {
    // Only the holder clears the pointer, so the end of a duplicate does not unset the manager in
    // use.
    if (instance == this) instance = nullptr;
}

}  // namespace qw
