/*
 * Gates sounds and haptic pulses on three stored text switches and keeps the switch icons in step
 * with them. The callBackFor methods all go through feedback(), which reads the preferences on
 * each call, so a flipped switch applies from the next event. A click handler writes the opposite
 * value and then calls its update method, which reads the store again to set the icon; for music
 * it also mutes or unmutes the source. Start() runs the same updates so that the scene matches
 * what was stored.
 */
#include "audio/sound_manager.h"

#include "audio/audio_source.h"
#include "engine/scene.h"
#include "platform/haptics.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "platform/prefs_keys.h"

namespace qw {

// Does not own the manager: it is null until the first Start() and again after that manager's
// OnDestroy().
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
    // Of the callBackFor methods only click and hint are bound to a name here; the other nine are
    // not reachable through this table.
    static const MethodTable t({
        bind<&S::onSoundClick>("OnSoundClick"), bind<&S::onMusicClick>("OnMusicClick"),
        bind<&S::onVibrationClick>("OnVibrationClick"), bind<&S::callBackForClick>("CallBackForClick"),
        bind<&S::callBackForHint>("CallBackForHint")});
    return &t;
}

// The store is dereferenced unchecked, so the platform must have one before any switch is read;
// haptics, by contrast, may be null.
static PreferenceStore& prefsOf(Scene& s) { return *s.platform().prefs; }

// The three getters fall back to "ON", so a switch that was never stored counts as on.
std::string SoundManager::Sound() const { return prefsOf(scene()).getString(keys::kSoundIs, "ON"); }
void SoundManager::setSound(const std::string& v) { prefsOf(scene()).setString(keys::kSoundIs, v); }
std::string SoundManager::music() const { return prefsOf(scene()).getString(keys::kMusicIs, "ON"); }
void SoundManager::setMusic(const std::string& v) { prefsOf(scene()).setString(keys::kMusicIs, v); }
std::string SoundManager::vibration() const { return prefsOf(scene()).getString(keys::kVibrationIs, "ON"); }
void SoundManager::setVibration(const std::string& v) { prefsOf(scene()).setString(keys::kVibrationIs, v); }

// Sound and pulse are decided separately: with sound off, or with a source that has no
// AudioSource, the pulse can still fire.
void SoundManager::feedback(ObjectId source, bool hasPulse, HapticType pulse) {
    if (!source.isNone() && Sound() == "ON")
        if (auto* s = scene().getComponent<AudioSource>(source)) s->play();
    if (hasPulse && vibration() == "ON" && scene().platform().haptics) scene().platform().haptics->pulse(pulse);
}

void SoundManager::callBackForClick() { feedback(ClickSoundSource, true, HapticType::MediumImpact); }
// Passes no source, so this one is felt but not heard.
void SoundManager::callBackForSnap() { feedback({}, true, HapticType::MediumImpact); }
void SoundManager::callBackForSelect() { feedback(SelectSoundSource, true, HapticType::Selection); }
void SoundManager::callBackForDeSelect() { feedback(DeselectSoundSource, true, HapticType::MediumImpact); }
void SoundManager::callBackForSmallWork() { feedback(SmallWorkSoundSource, true, HapticType::Selection); }
void SoundManager::callBackForValueChange() { feedback(ValueChangeSoundSource, true, HapticType::MediumImpact); }
void SoundManager::callBackForClear() { feedback(ClearSoundSource, true, HapticType::MediumImpact); }
// With hasPulse false the pulse type is never used; it only fills the parameter.
void SoundManager::callBackForSlide() { feedback(SlideSoundSource, false, HapticType::Selection); }
void SoundManager::callBackForCompletion() { feedback(CompletionSoundSource, true, HapticType::Success); }
void SoundManager::callBackForFailure() { feedback(FailureSoundSource, true, HapticType::Failure); }
// Shares the small-work sound and differs from it only in the pulse.
void SoundManager::callBackForHint() { feedback(SmallWorkSoundSource, true, HapticType::Success); }

// A stored text other than "ON" or "OFF" is left alone, and updateSound() then leaves the icon as
// it was too.
void SoundManager::onSoundClick() {
    const std::string v = Sound();
    if (v == "ON") setSound("OFF");
    else if (v == "OFF") setSound("ON");
    updateSound();
}

void SoundManager::onMusicClick() {
    const std::string v = music();
    if (v == "ON") setMusic("OFF");
    else if (v == "OFF") setMusic("ON");
    updateMusic();
}

void SoundManager::onVibrationClick() {
    const std::string v = vibration();
    if (v == "ON") {
        setVibration("OFF");
    } else if (v == "OFF") {
        // Not gated by the switch: it is being turned on.
        if (scene().platform().haptics) scene().platform().haptics->vibrate();
        setVibration("ON");
    }
    updateVibration();
}

// The mark is the container's first child, so the order of children in the scene matters. A
// missing container or child is skipped.
void SoundManager::setOffMark(ObjectId container, bool visible) {
    if (GameObject* c = scene().get(container))
        if (GameObject* mark = c->child(0)) mark->setActive(visible);
}

void SoundManager::updateSound() {
    const std::string v = Sound();
    if (v == "ON") setOffMark(SoundIconContainer, false);
    else if (v == "OFF") setOffMark(SoundIconContainer, true);
}

void SoundManager::updateVibration() {
    const std::string v = vibration();
    if (v == "ON") setOffMark(VibrationIconContainer, false);
    else if (v == "OFF") setOffMark(VibrationIconContainer, true);
}

void SoundManager::updateMusic() {
    const std::string v = music();
    // From here on the local hides the music() method, so the switch has to be read before this
    // line.
    auto* music = scene().getComponent<AudioSource>(MusicSource);
    if (v == "ON") {
        setOffMark(MusicIconContainer, false);
        if (music) music->setMute(false);
    } else if (v == "OFF") {
        setOffMark(MusicIconContainer, true);
        if (music) music->setMute(true);
    }
}

// The first manager to start claims instance. A later one asks the scene to destroy its whole game
// object and leaves the pointer as it is; the three updates run in both cases.
void SoundManager::Start() {
    if (!instance || instance == this) {
        instance = this;
    } else {
        scene().destroy(gameObjectId());
    }
    updateMusic();
    updateSound();
    updateVibration();
}

void SoundManager::OnDestroy() {
    // Without this check, a duplicate being destroyed would clear the pointer to the manager that
    // stays.
    if (instance == this) instance = nullptr;
}

}  // namespace qw
