// The single place that makes sound effects, fires haptic pulses and mutes the
// music. Eleven feedback operations, each a fixed source and pulse type, gated
// by the sound and vibration switches; three switch buttons with their icons.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/template/fields.h"
#include "platform/haptics.h"

namespace qw {

class AudioSource;

class SoundManager : public Component {
public:
    static constexpr const char* kTypeName = "SoundManager";
    std::string_view typeName() const override { return kTypeName; }
    static const FieldTable& Fields();
    const MethodTable* methods() const override;

    static SoundManager* instance;

    ObjectId MusicSource;
    ObjectId ClickSoundSource;
    ObjectId SelectSoundSource;
    ObjectId DeselectSoundSource;
    ObjectId SmallWorkSoundSource;
    ObjectId ValueChangeSoundSource;
    ObjectId ClearSoundSource;
    ObjectId SlideSoundSource;
    ObjectId CompletionSoundSource;
    ObjectId FailureSoundSource;
    ObjectId SoundIconContainer;
    ObjectId MusicIconContainer;
    ObjectId VibrationIconContainer;

    // Switches, read and written straight through the preference store.
    std::string Sound() const;
    void setSound(const std::string& v);
    std::string music() const;
    void setMusic(const std::string& v);
    std::string vibration() const;
    void setVibration(const std::string& v);

    void callBackForClick();
    void callBackForSnap();
    void callBackForSelect();
    void callBackForDeSelect();
    void callBackForSmallWork();
    void callBackForValueChange();
    void callBackForClear();
    void callBackForSlide();
    void callBackForCompletion();
    void callBackForFailure();
    void callBackForHint();

    void onSoundClick();
    void onMusicClick();
    void onVibrationClick();

    void Start() override;
    void OnDestroy() override;

private:
    void feedback(ObjectId source, bool hasPulse, HapticType pulse);
    void updateSound();
    void updateMusic();
    void updateVibration();
    void setOffMark(ObjectId container, bool visible);
};

}  // namespace qw
