// Desktop haptics: rumble on the first haptic device SDL finds (a gamepad,
// usually); without one, each pulse becomes a debug line such as
// "haptic: selection". Main thread only.
#pragma once

#include "engine/log.h"
#include "platform/haptics.h"

struct _SDL_Haptic;

namespace qw {

class SdlHaptics : public Haptics {
public:
    explicit SdlHaptics(Log& log);
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void pulse(HapticType type) override;
    void vibrate() override;

    bool hasRumble() const { return device_ != nullptr; }

private:
    void rumble(float strength, unsigned milliseconds);

    Log& log_;
    bool subsystem_ = false;
    _SDL_Haptic* device_ = nullptr;
};

}  // namespace qw
